#include "cell_label.h"

#include <QCache>
#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The logical pixels that cover `device` at `ratio`: rounded out, and far
// enough right and down that every device pixel of it, turned into the
// logical point Qt rounds a pointer position to, lands inside.
QRect logicalCover(QRect device, qreal ratio)
{
    constexpr qreal slack = 1e-9;
    const int left = int(std::floor(device.left() / ratio + slack));
    const int top = int(std::floor(device.top() / ratio + slack));
    const int right
        = std::max(int(std::ceil((device.right() + 1) / ratio - slack)), qRound(device.right() / ratio) + 1);
    const int bottom
        = std::max(int(std::ceil((device.bottom() + 1) / ratio - slack)), qRound(device.bottom() / ratio) + 1);
    return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
}

// The bounding box of every pixel that is not fully transparent.
QRect inkBounds(const QImage &image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

CellLabel::CellLabel(qint16 index, QWidget *parent)
    : QLabel(parent)
    , m_index(index)
{
    setObjectName(QStringLiteral("Label2_%1").arg(index));
    setTextFormat(Qt::PlainText);
    m_background = palette().color(QPalette::Window);
    setAccessibleDescription(
        QStringLiteral("Поле %1 от 25 на въртележката; щракване го прави начало на следващата бележка").arg(index + 1));
    describe();
}

CellLabel *CellLabel::createCopy(qint16 index) const
{
    auto *copy = new CellLabel(index, parentWidget());
    copy->setVisible(false);
    copy->setPlaceTwips(m_place);
    copy->setAlignment(alignment());
    copy->setFrameStyle(frameStyle());
    copy->setLineWidth(lineWidth());
    copy->setMargin(margin());
    copy->setIndent(indent());
    if (testAttribute(Qt::WA_SetFont))
        copy->setFont(font());
    copy->setPalette(palette());
    copy->setBackground(m_background);
    copy->setEnabled(isEnabled());
    copy->setCaption(text());
    return copy;
}

void CellLabel::setPlaceTwips(TwipsRect place)
{
    m_place = place;
    m_ratio = devicePixelRatioF();
    this->place();
}

void CellLabel::setLeftTwips(int left) { setPlaceTwips({left, m_place.top, m_place.width, m_place.height}); }

void CellLabel::setSizeTwips(int width, int height) { setPlaceTwips({m_place.left, m_place.top, width, height}); }

// The border is as many device pixels as the frame's logical width at this
// scale, rounded, and never less than one.
int CellLabel::borderDevicePixels() const
{
    if (frameShape() == QFrame::NoFrame)
        return 0;
    return std::max(1, int(std::lround(lineWidth() * m_ratio)));
}

QRect CellLabel::innerDeviceRect() const
{
    const int border = borderDevicePixels();
    return m_deviceRect.adjusted(border, border, -border, -border);
}

void CellLabel::place()
{
    m_deviceRect = ::deviceRect(m_place, m_ratio);
    const QRect cover = logicalCover(m_deviceRect, m_ratio);
    // Where the cell's own pixels do not fill the widget, the window's
    // background must show in the margin, so the window paints beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, QRectF(cover.topLeft() * m_ratio, cover.size() * m_ratio) == m_deviceRect);
    setGeometry(cover);
    m_fitCircumstances.clear();
    fitCaption();
    update();
}

// A move to a screen of another scale places the cell anew.
bool CellLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
    case QEvent::Show:
        if (devicePixelRatioF() != m_ratio) {
            m_ratio = devicePixelRatioF();
            place();
        }
        break;
    case QEvent::FontChange:
    case QEvent::ContentsRectChange:
    case QEvent::StyleChange:
        m_fitCircumstances.clear();
        fitCaption();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

// A label repaints only its contents rectangle for new text; a narrowed or
// moved caption may reach beyond it at a fractional scale, so all is repainted.
void CellLabel::setCaption(const QString &caption)
{
    setText(caption);
    fitCaption();
    update();
    describe();
}

void CellLabel::setBackground(const QColor &colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    update();
}

// A device pixel rectangle of the window in this widget's logical
// coordinates: painted through Qt's scaling, its edges fall exactly on it.
QRectF CellLabel::toLocal(QRect device) const
{
    const QPointF origin = QPointF(pos()) * m_ratio;
    return {(device.left() - origin.x()) / m_ratio, (device.top() - origin.y()) / m_ratio, device.width() / m_ratio,
            device.height() / m_ratio};
}

void CellLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inner = innerDeviceRect();
    painter.fillRect(toLocal(inner), m_background);
    if (const int border = borderDevicePixels(); border > 0) {
        const QColor ink = palette().color(QPalette::WindowText);
        const QRect &outer = m_deviceRect;
        painter.fillRect(toLocal({outer.left(), outer.top(), outer.width(), border}), ink);
        painter.fillRect(toLocal({outer.left(), inner.bottom() + 1, outer.width(), border}), ink);
        painter.fillRect(toLocal({outer.left(), inner.top(), border, inner.height()}), ink);
        painter.fillRect(toLocal({inner.right() + 1, inner.top(), border, inner.height()}), ink);
    }
    drawCaption(painter, m_captionTransform);
}

// The caption as a label shows it: the widget's font, centred horizontally
// from the top of the inside; `narrowing` squeezes it about the inside's centre.
void CellLabel::drawCaption(QPainter &painter, const QTransform &narrowing) const
{
    if (text().isEmpty())
        return;
    painter.setPen(palette().color(foregroundRole()));
    painter.setTransform(narrowing, true);
    // Unclipped: Qt would cut a caption wider than the rectangle at its edges.
    painter.drawText(m_captionRect, int(alignment()) | Qt::TextDontClip, text());
}

// Where a label lays out its text: the inside less the margin, and less the
// indent on the sides the text is aligned to. A framed label with no indent
// of its own is indented by half the width of an "x".
QRectF CellLabel::layoutRect() const
{
    QRectF rect = toLocal(innerDeviceRect()).adjusted(margin(), margin(), -margin(), -margin());
    int inset = indent();
    if (inset < 0 && frameWidth() > 0)
        inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (inset <= 0)
        return rect;
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignLeft)
        rect.setLeft(rect.left() + inset);
    if (align & Qt::AlignRight)
        rect.setRight(rect.right() - inset);
    if (align & Qt::AlignTop)
        rect.setTop(rect.top() + inset);
    if (align & Qt::AlignBottom)
        rect.setBottom(rect.bottom() - inset);
    return rect;
}

// The caption's ink drawn with `narrowing`, in the window's device pixels:
// drawn unclipped into an image far wider than the cell, with this widget's
// transform moved by whole device pixels, so that every glyph falls on the
// same fractions of a pixel as on the screen.
QRect CellLabel::captionInk(const QTransform &narrowing) const
{
    const QRect inner = innerDeviceRect();
    const int marginX = 2 * inner.width() + 8;
    const int marginY = inner.height();
    const QRect area = inner.adjusted(-marginX, -marginY, marginX, marginY);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(m_ratio);
    {
        QPainter painter(&image);
        painter.setFont(font());
        painter.translate((QPointF(pos()) * m_ratio - QPointF(area.topLeft())) / m_ratio);
        drawCaption(painter, narrowing);
    }
    const QRect ink = inkBounds(image);
    return ink.isNull() ? ink : ink.translated(area.topLeft());
}

// The font's own glyph box, cheap to ask for: a caption of one plain
// character whose box keeps two device pixels more than needed from the
// border needs no drawing to know that it fits, whatever hinting and
// antialiasing add. Qt's box of several glyphs leaves out where a combining
// mark is moved to, so those are always drawn to be measured.
bool CellLabel::captionFitsForSure(QRect room) const
{
    if (text().size() != 1)
        return false;
    const QFontMetricsF metrics(font(), this);
    const QRectF box = metrics.tightBoundingRect(text());
    const QRectF &inside = m_captionRect;
    const QPointF start(inside.left() + (inside.width() - metrics.horizontalAdvance(text())) / 2,
                        inside.top() + metrics.ascent());
    const QRectF ink((box.translated(start).topLeft() + QPointF(pos())) * m_ratio, box.size() * m_ratio);
    constexpr qreal reserve = 2;
    return ink.left() - reserve >= room.left() && ink.right() + reserve <= room.right() + 1
        && ink.top() - reserve >= room.top() && ink.bottom() + reserve <= room.bottom() + 1;
}

// A caption whose ink comes within a device pixel of the border is drawn
// narrower, its ink centred in the inside, until it keeps clear; one that
// reaches too high or too low is moved down or up, and squeezed only if it is
// taller than the inside. What a character needs is kept for the next cell
// that shows it in the same circumstances: the same font, scale, inside and
// fraction of a device pixel at which the widget lies. (The cells' alignment,
// margin and indent are set before their first caption and never change.)
void CellLabel::fitCaption()
{
    m_captionTransform = QTransform();
    if (text().isEmpty() || m_deviceRect.isEmpty())
        return;
    if (m_fitCircumstances.isEmpty())
        describeCircumstances();
    static QCache<QString, QTransform> fitted(4096);
    const QString key = text() + m_fitCircumstances;
    if (const QTransform *known = fitted.object(key)) {
        m_captionTransform = *known;
        return;
    }
    const QRect inner = innerDeviceRect();
    const QRect room = inner.adjusted(1, 1, -1, -1);
    if (!captionFitsForSure(room))
        m_captionTransform = measureFit(inner, room);
    fitted.insert(key, new QTransform(m_captionTransform));
}

// Everything besides the caption that decides how it falls on the device
// pixels, worked out once for each place, scale, font and frame.
void CellLabel::describeCircumstances()
{
    m_captionRect = layoutRect();
    const QPointF origin = QPointF(pos()) * m_ratio;
    const QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
    const QRect placed = innerDeviceRect().translated(-whole);
    m_fitCircumstances = QChar(0x1f) + font().key()
        + QString::asprintf("|%d|%.17g|%.17g|%.17g|%d|%d|%d|%d|%d|%d", int(alignment()), m_ratio,
                            origin.x() - whole.x(), origin.y() - whole.y(), placed.x(), placed.y(), placed.width(),
                            placed.height(), margin(), indent());
}

QTransform CellLabel::measureFit(QRect inner, QRect room) const
{
    const QRect ink = captionInk(QTransform());
    if (ink.isNull() || room.contains(ink))
        return {};

    // In this widget's logical pixels: the inside's and the ink's centres.
    const QPointF origin = QPointF(pos()) * m_ratio;
    const QPointF centre = (QRectF(inner).center() - origin) / m_ratio;
    const QPointF inkCentre = (QRectF(ink).center() - origin) / m_ratio;
    const bool narrow = ink.left() < room.left() || ink.right() > room.right();
    const bool squeeze = ink.height() > room.height();
    // From the scale that would just fit the ink as measured, down in small
    // steps, as antialiasing may spread a narrowed glyph over a pixel more.
    qreal scaleX = narrow ? std::min(1.0, qreal(room.width()) / ink.width()) : 1.0;
    qreal scaleY = squeeze ? qreal(room.height()) / ink.height() : 1.0;
    qreal shiftY = 0;
    if (!squeeze && ink.top() < room.top())
        shiftY = room.top() - ink.top();
    else if (!squeeze && ink.bottom() > room.bottom())
        shiftY = room.bottom() - ink.bottom();
    QTransform fit;
    for (int attempt = 0; attempt < 10; ++attempt) {
        fit.reset();
        fit.translate(narrow ? centre.x() : 0, squeeze ? centre.y() : shiftY / m_ratio);
        fit.scale(scaleX, scaleY);
        fit.translate(narrow ? -inkCentre.x() : 0, squeeze ? -inkCentre.y() : 0);
        const QRect drawn = captionInk(fit);
        if (room.contains(drawn))
            return fit;
        if (drawn.left() < room.left() || drawn.right() > room.right())
            scaleX *= std::min(0.97, qreal(room.width()) / drawn.width());
        if (squeeze && (drawn.top() < room.top() || drawn.bottom() > room.bottom()))
            scaleY *= std::min(0.97, qreal(room.height()) / drawn.height());
        else if (drawn.top() < room.top())
            shiftY += room.top() - drawn.top();
        else if (drawn.bottom() > room.bottom())
            shiftY += room.bottom() - drawn.bottom();
    }
    return fit;
}

// A screen reader reads the name, so it carries the cell's position and letter.
void CellLabel::describe()
{
    const int position = m_index + 1;
    const QString name = text().isEmpty() ? QStringLiteral("Поле %1: празно").arg(position)
                                          : QStringLiteral("Поле %1: %2").arg(position).arg(text());
    // Qt announces every call as a change of name, also with the same name.
    if (name != accessibleName())
        setAccessibleName(name);
}

// Whether a pointer position falls on one of the cell's own device pixels,
// border included, rather than on the margin the widget rounds out to. Qt
// hands the position over rounded to the nearest logical pixel, so it stands
// for every device pixel that rounds to it; the gaps between cells are wider
// than one logical pixel, so those pixels never lie on two cells.
bool CellLabel::hits(QPointF position) const
{
    const QPointF logical = position + QPointF(pos());
    const auto covers = [this](qreal at, int first, int last) {
        const int from = int(std::ceil((at - 0.5) * m_ratio - 1e-9));
        const int to = int(std::ceil((at + 0.5) * m_ratio - 1e-9)) - 1;
        return from <= last && to >= first;
    };
    return covers(logical.x(), m_deviceRect.left(), m_deviceRect.right())
        && covers(logical.y(), m_deviceRect.top(), m_deviceRect.bottom());
}

// A click is a press and a release of the left button over the cell.
void CellLabel::mousePressEvent(QMouseEvent *event)
{
    if (!hits(event->position())) {
        m_pressed = false;
        event->ignore();
        return;
    }
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void CellLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && event->button() == Qt::LeftButton && hits(event->position()))
        click();
}

void CellLabel::click()
{
    if (isEnabled())
        emit clicked();
}
