// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The caption fitting on its own, at the scales desktops use: for each scale
// the inside of a cell as the window places cell 0, each caption fitted and
// drawn as the cell draws it, and its ink measured against the border.

#include "caption_fit.h"
#include "cell_label.h"
#include "twips.h"
#include "window_design.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace pimarok;

class CaptionFitTest : public QObject
{
    Q_OBJECT

public:
    explicit CaptionFitTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void inkKeepsClearOfTheBorder_data();
    void inkKeepsClearOfTheBorder();
    void largerFontIsFittedAgain();
    void cellRefitsWhenItsFontChanges();
};

namespace {

QFont designFont() { return QFont(WindowDesign::FontFamily, WindowDesign::FontPointSize, QFont::Normal, false); }

// The inside of cell `index` at `ratio`: its device rectangle less a border of
// one logical pixel, rounded, as the cell draws it.
QRect cellInside(int index, qreal ratio)
{
    TwipsRect place = WindowDesign::FirstCell;
    place.left += (place.width + WindowDesign::CellGap) * index;
    const int border = std::max(1, int(std::lround(ratio)));
    return deviceRect(place, ratio).adjusted(border, border, -border, -border);
}

// The device pixels that `text` inks when drawn as `fit` says, from the
// inside's top left, in an image with room on every side.
QRect inkOf(const QFont &font, const QString &text, const CaptionFit &fit, QRect inside, qreal ratio)
{
    const int margin = 3 * inside.width();
    QImage image(inside.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.translate(QPointF(margin, margin) / ratio);
        drawCaption(painter, text, fit);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                ink |= QRect(x - margin, y - margin, 1, 1);
    return ink;
}

} // namespace

void CaptionFitTest::inkKeepsClearOfTheBorder_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("narrowed");

    const struct
    {
        const char *name;
        QString text;
        bool wide;
    } captions[] = {
        {"и", QStringLiteral("и"), false},
        {"1", QStringLiteral("1"), false},
        {"Щ", QStringLiteral("Щ"), true},
        {"Ю", QStringLiteral("Ю"), true},
        {"— (em dash)", QStringLiteral("—"), true},
        {"Ю with an accent", QStringLiteral("Ю\u0301"), true},
        {"й decomposed", QStringLiteral("и\u0306"), false},
        {"Å with ring and acute", QStringLiteral("A\u030a\u0301"), false},
    };
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5})
        for (const auto &caption : captions)
            QTest::addRow("%s at %g", caption.name, ratio) << ratio << caption.text << caption.wide;
}

// No ink on the border nor on the pixel next to it; what fits at 1 is drawn
// as the font draws it, and what does not is narrowed at every scale.
void CaptionFitTest::inkKeepsClearOfTheBorder()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, caption);
    QFETCH(bool, narrowed);
    const QFont font = designFont();
    for (const int index : {0, 1, 2, 24}) {
        const QRect inside = cellInside(index, ratio);
        const CaptionFit fit = fitCaption(font, caption, inside, ratio);
        const QRect room = QRect(QPoint(0, 0), inside.size()).adjusted(1, 1, -1, -1);
        const QRect ink = inkOf(font, caption, fit, inside, ratio);
        QVERIFY2(!ink.isNull(), "the caption draws nothing");
        QVERIFY2(room.contains(ink),
                 qPrintable(QStringLiteral("cell %1: ink %2,%3 %4x%5 outside %6x%7")
                                .arg(index)
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(room.width())
                                .arg(room.height())));
        if (ratio == 1.0)
            QCOMPARE(fit.horizontalScale() < 1, narrowed);
        if (!narrowed)
            QCOMPARE(fit.horizontalScale(), 1.0);
    }
}

// A font that no longer fits is measured anew, not taken from what the
// design's font needed.
void CaptionFitTest::largerFontIsFittedAgain()
{
    const QRect inside = cellInside(3, 1.0);
    QFont large = designFont();
    large.setPointSize(20);
    const QString caption = QStringLiteral("и");
    QCOMPARE(fitCaption(designFont(), caption, inside, 1.0).horizontalScale(), 1.0);
    const CaptionFit fit = fitCaption(large, caption, inside, 1.0);
    QVERIFY(fit.horizontalScale() < 1);
    const QRect room = QRect(QPoint(0, 0), inside.size()).adjusted(1, 1, -1, -1);
    QVERIFY(room.contains(inkOf(large, caption, fit, inside, 1.0)));
}

// The cell itself: a new font reaches it as an event, and its caption is
// fitted again at once.
void CaptionFitTest::cellRefitsWhenItsFontChanges()
{
    QWidget window;
    window.setFont(designFont());
    auto *cell = new CellLabel(3, &window);
    cell->setPlaceTwips(WindowDesign::FirstCell);
    cell->setFrameStyle(QFrame::Box | QFrame::Plain);
    cell->setCaption(QStringLiteral("и"));
    QCOMPARE(cell->captionScale(), 1.0);
    QFont large = designFont();
    large.setPointSize(20);
    window.setFont(large);
    QVERIFY(cell->captionScale() < 1);
    window.setFont(designFont());
    QCOMPARE(cell->captionScale(), 1.0);
}

QTEST_MAIN(CaptionFitTest)
#include "tst_caption_fit.moc"
