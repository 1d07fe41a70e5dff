// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "cell_label.h"

#include "caption_fit.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>

namespace pimarok {

namespace {

// One axis of the cell's device pixels, `first` to `last`, as whole logical
// pixels: where the widget begins and where it ends (exclusive). Which logical
// pixels cover them, and what a pointer position along the axis stands for,
// follow how Qt hands pointer positions over to widgets.
struct LogicalSpan
{
    int begin;
    int end;
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4 (measured 6.4.2, Debian 12) rounds a pointer position to the nearest
// logical pixel, picks the widget under that whole point and hands it over so:
// the position stands for every device pixel that rounds to it. The span
// reaches far enough that every device pixel of it, so rounded, lands inside.
LogicalSpan logicalSpan(int first, int last, qreal ratio)
{
    constexpr qreal slack = 1e-9;
    return {int(std::floor(first / ratio + slack)),
            std::max(int(std::ceil((last + 1) / ratio - slack)), qRound(last / ratio) + 1)};
}

// The gaps between cells are wider than one logical pixel, so the pixels a
// position stands for never lie on two cells.
bool pointerOn(qreal logical, qreal ratio, int first, int last)
{
    const int from = int(std::ceil((logical - 0.5) * ratio - 1e-9));
    const int to = int(std::ceil((logical + 0.5) * ratio - 1e-9)) - 1;
    return from <= last && to >= first;
}
#else
// Qt 6.8 (measured 6.8.2, Debian 13) hands the position over unrounded: the
// point of the device pixel the pointer is on, that pixel times the inverse of
// the ratio, as Qt makes it.
bool pointerOn(qreal logical, qreal ratio, int first, int last)
{
    const int device = int(std::floor(logical * ratio + 1e-6));
    return first <= device && device <= last;
}

// Workaround of a Qt 6.8 fault (measured 6.8.2, Debian 13): QWidget::childAt(
// QPointF), which routes the mouse to a widget, ends a widget at the left and
// top edge of its last logical pixel column and row, so a point further into
// them reaches the widget beneath: at a fractional scale, the cell's last
// device pixels. The span reaches one logical pixel past the point of the last
// device pixel. (tst_window's qtChildAtEndsAtTheLastPixelsEdge shows the fault.)
LogicalSpan qtChildAtSpan(int first, int last, qreal ratio)
{
    const qreal inverse = 1 / ratio;
    return {int(std::floor(first * inverse)), int(std::ceil(last * inverse)) + 1};
}
#endif

// The logical pixels that cover `device` at `ratio`, each device pixel's
// pointer position landing inside; the gaps between cells are wide enough
// that neighbours' covers never overlap.
QRect logicalCover(QRect device, qreal ratio)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    const LogicalSpan x = logicalSpan(device.left(), device.right(), ratio);
    const LogicalSpan y = logicalSpan(device.top(), device.bottom(), ratio);
#else
    const LogicalSpan x = qtChildAtSpan(device.left(), device.right(), ratio);
    const LogicalSpan y = qtChildAtSpan(device.top(), device.bottom(), ratio);
#endif
    return {QPoint(x.begin, y.begin), QPoint(x.end - 1, y.end - 1)};
}

} // namespace

CellLabel::CellLabel(qint16 index, QWidget *parent)
    : QLabel(parent)
    , m_index(index)
{
    setObjectName(QStringLiteral("Label2_%1").arg(index));
    setTextFormat(Qt::PlainText);
    m_background = palette().color(QPalette::Window);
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
    m_deviceRect = pimarok::deviceRect(m_place, m_ratio);
    const QRect cover = logicalCover(m_deviceRect, m_ratio);
    // Where the cell's own pixels do not fill the widget, the window's
    // background must show in the margin, so the window paints beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, QRectF(cover.topLeft() * m_ratio, cover.size() * m_ratio) == m_deviceRect);
    setGeometry(cover);
    fitCaption();
    update();
}

// A move to a screen of another scale places the cell anew. The window's
// screen is followed from the first show on, when the window exists.
bool CellLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (QWindow *shown = window()->windowHandle(); shown && !m_followsScreen) {
            m_followsScreen = true;
            connect(shown, &QWindow::screenChanged, this, &CellLabel::followScale);
        }
        followScale();
        break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
        followScale();
        break;
#endif
    case QEvent::FontChange:
    case QEvent::ContentsRectChange:
    case QEvent::StyleChange:
        fitCaption();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void CellLabel::followScale()
{
    if (devicePixelRatioF() != m_ratio) {
        m_ratio = devicePixelRatioF();
        place();
    }
}

// A label repaints only its contents rectangle for new text; a narrowed or
// moved caption may reach beyond it at a fractional scale, so all is repainted.
void CellLabel::setCaption(const QString &caption)
{
    setText(caption);
    fitCaption();
    update();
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
    if (!text().isEmpty()) {
        painter.setPen(palette().color(foregroundRole()));
        painter.translate(toLocal(inner).topLeft());
        drawCaption(painter, text(), m_fit);
    }
}

// The fit is worked out again whenever the caption, the font, the frame or the
// scale changes.
void CellLabel::fitCaption() { m_fit = pimarok::fitCaption(font(), text(), innerDeviceRect(), m_ratio); }

// Whether a pointer position falls on one of the cell's own device pixels,
// border included, rather than on the margin the widget rounds out to.
bool CellLabel::hits(QPointF position) const
{
    const QPointF logical = position + QPointF(pos());
    return pointerOn(logical.x(), m_ratio, m_deviceRect.left(), m_deviceRect.right())
        && pointerOn(logical.y(), m_ratio, m_deviceRect.top(), m_deviceRect.bottom());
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

} // namespace pimarok
