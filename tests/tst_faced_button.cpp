// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The buttons paint their faces themselves; the picture must stay the one
// Qt's style sheet style gives a button with the same face, edge, text colour
// and focus outline, in every state a user can bring about, and the same
// under every style installed.

#include "faced_button.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

using namespace pimarok;

namespace {

QString styleSheet(const QColor &face, const QColor &ink)
{
    return QStringLiteral("QPushButton { background-color: %1; border: 2px outset %1; color: %2; }"
                          "QPushButton:pressed { border-style: inset; }"
                          "QPushButton:focus { border-color: %1; outline: 1px dotted %2; }")
        .arg(face.name(), ink.name());
}

// A button of `face` in a window of its own with the design's font, and one
// beside it to take the focus away.
struct ButtonWindow
{
    explicit ButtonWindow(const QString &text, const QColor &face)
        : ours(text, face, &window)
        , elsewhere(QStringLiteral("…"), &window)
    {
        window.setFont(QFont(QStringLiteral("Times New Roman"), 12));
        window.resize(300, 100);
        ours.resize(105, 25);
        elsewhere.move(200, 0);
    }

    QWidget window;
    FacedButton ours;
    QPushButton elsewhere;
};

// The focus goes where it should before a button is held down: a button that
// loses the focus is let go.
QImage picture(QPushButton *button, QPushButton *elsewhere, bool down, bool focused)
{
    (focused ? button : elsewhere)->setFocus();
    button->setDown(down);
    QCoreApplication::processEvents();
    return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool sameOrSaved(const QImage &actual, const QImage &expected)
{
    if (actual == expected)
        return true;
    const QString stem = QDir::temp().filePath(QStringLiteral("faced_button_%1").arg(QTest::currentDataTag()));
    expected.save(stem + QStringLiteral("_expected.png"));
    actual.save(stem + QStringLiteral("_actual.png"));
    qWarning("the pictures differ; both are in %s_*.png", qPrintable(stem));
    return false;
}

} // namespace

class FacedButtonTest : public QObject
{
    Q_OBJECT

public:
    explicit FacedButtonTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void sameAsStyleSheet_data();
    void sameAsStyleSheet();
    void sameUnderEveryStyle_data();
    void sameUnderEveryStyle();
};

void FacedButtonTest::sameAsStyleSheet_data()
{
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("focused");
    // Black, the default palette's button text; and another colour, to show
    // that text and outline are drawn in the palette's button text colour.
    for (const auto &[face, text] : {std::pair{QColor(128, 255, 128), QStringLiteral("Въведи")},
                                     std::pair{QColor(255, 0, 0), QStringLiteral("Чисти")}}) {
        for (const QColor &ink : {QColor(Qt::black), QColor(0, 0, 160)}) {
            for (const bool down : {false, true}) {
                for (const bool focused : {false, true}) {
                    QTest::addRow("%s %s%s%s", qPrintable(face.name()), qPrintable(ink.name()), down ? " down" : "",
                                  focused ? " focused" : "")
                        << face << text << ink << down << focused;
                }
            }
        }
    }
}

void FacedButtonTest::sameAsStyleSheet()
{
    QFETCH(QColor, face);
    QFETCH(QString, text);
    QFETCH(QColor, ink);
    QFETCH(bool, down);
    QFETCH(bool, focused);

    ButtonWindow buttons(text, face);
    QPalette colours = buttons.ours.palette();
    colours.setColor(QPalette::ButtonText, ink);
    buttons.ours.setPalette(colours);
    QPushButton styled(text, &buttons.window);
    styled.setStyleSheet(styleSheet(face, ink));
    styled.resize(105, 25);
    styled.move(0, 50);
    buttons.window.show();
    buttons.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&buttons.window));

    const QImage expected = picture(&styled, &buttons.elsewhere, down, focused);
    QVERIFY(sameOrSaved(picture(&buttons.ours, &buttons.elsewhere, down, focused), expected));
}

void FacedButtonTest::sameUnderEveryStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("focused");
    // The styles the tests install besides Qt's own: the face, edge, text and
    // focus outline are the button's own under each of them.
    QStringList styles = QStyleFactory::keys();
    for (const QString &needed :
         {QStringLiteral("Windows"), QStringLiteral("Adwaita"), QStringLiteral("Adwaita-Dark")}) {
        if (!styles.contains(needed, Qt::CaseInsensitive))
            QTest::addRow("%s missing", qPrintable(needed)) << needed << false << false;
    }
    styles.removeAll(QStringLiteral("Fusion"));
    for (const QString &style : std::as_const(styles)) {
        for (const bool down : {false, true}) {
            for (const bool focused : {false, true})
                QTest::addRow("%s%s%s", qPrintable(style), down ? " down" : "", focused ? " focused" : "")
                    << style << down << focused;
        }
    }
}

void FacedButtonTest::sameUnderEveryStyle()
{
    QFETCH(QString, style);
    QFETCH(bool, down);
    QFETCH(bool, focused);
    QVERIFY2(QStyleFactory::keys().contains(style, Qt::CaseInsensitive),
             qPrintable(style + QStringLiteral(" is not installed")));

    // The application's palette goes with its style, as it does when a
    // desktop chooses the style; the button's text colour is the window's choice.
    const auto pictureUnder = [down, focused](const QString &name) {
        QApplication::setStyle(QStyleFactory::create(name));
        ButtonWindow buttons(QStringLiteral("Чисти"), QColor(255, 0, 0));
        QPalette colours = buttons.ours.palette();
        colours.setColor(QPalette::ButtonText, Qt::black);
        buttons.ours.setPalette(colours);
        buttons.window.show();
        buttons.window.activateWindow();
        if (!QTest::qWaitForWindowActive(&buttons.window))
            return QImage();
        return picture(&buttons.ours, &buttons.elsewhere, down, focused);
    };
    const QImage expected = pictureUnder(QStringLiteral("Fusion"));
    const QImage actual = pictureUnder(style);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(!expected.isNull() && !actual.isNull());
    QVERIFY(sameOrSaved(actual, expected));
}

QTEST_MAIN(FacedButtonTest)
#include "tst_faced_button.moc"
