// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "close_button.h"

#include <QPainter>

namespace pimarok {

namespace {

// Paints a flat round button from one stored colour and the live button state: setCrossColour
// stores the colour and schedules a repaint, and paintEvent reads it together with isDown and
// underMouse. Click handling stays with QAbstractButton, so the owner connects to its clicked
// signal.
constexpr qreal CrossSize = 8.0;
constexpr qreal PenWidth = 1.5;

} // namespace

CloseButton::CloseButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("CloseButton"));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(Size, Size);
    // Makes Qt repaint on pointer enter and leave; paintEvent relies on that to add and remove the
    // shade.
    setAttribute(Qt::WA_Hover);
    setToolTip(QStringLiteral("Затвори"));
    setAccessibleName(QStringLiteral("Затвори"));
}

CloseButton::~CloseButton() = default;

void CloseButton::setCrossColour(const QColor &cross)
{
    crossColour = cross;
    update();
}

QSize CloseButton::sizeHint() const { return {Size, Size}; }

void CloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) {
        QColor shade = crossColour;
        shade.setAlphaF(isDown() ? 0.25f : 0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(QRectF(rect()));
    }
    const QPointF centre = QRectF(rect()).center();
    // In the 24-pixel square the centre is (12, 12), so the cross spans 8 to 16 both ways.
    const QRectF cross(centre.x() - CrossSize / 2, centre.y() - CrossSize / 2, CrossSize, CrossSize);
    painter.setPen(QPen(crossColour, PenWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
}

} // namespace pimarok
