// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "faced_button.h"

#include <QPainter>
#include <QPolygon>

namespace pimarok {

namespace {

constexpr int EdgeWidth = 2;

// The four edges of `r` as trapezoids that meet on the corners' diagonals.
void paintEdge(QPainter &painter, QRect r, const QColor &topLeft, const QColor &bottomRight)
{
    const int left = r.left();
    const int top = r.top();
    const int right = r.right() + 1;
    const int bottom = r.bottom() + 1;
    constexpr int w = EdgeWidth;
    painter.save();
    // The corners' diagonals are smoothed, as Qt smooths a style sheet's border.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Bottom and right first: where two edges meet on a corner, the top and
    // the left edge lie over them.
    painter.setBrush(bottomRight);
    painter.drawPolygon(QPolygon(
        {QPoint(left, bottom), QPoint(left + w, bottom - w), QPoint(right - w, bottom - w), QPoint(right, bottom)}));
    painter.drawPolygon(QPolygon(
        {QPoint(right, top), QPoint(right, bottom), QPoint(right - w, bottom - w), QPoint(right - w, top + w)}));
    painter.setBrush(topLeft);
    painter.drawPolygon(
        QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right - w, top + w), QPoint(left + w, top + w)}));
    painter.drawPolygon(
        QPolygon({QPoint(left, top), QPoint(left + w, top + w), QPoint(left + w, bottom - w), QPoint(left, bottom)}));
    painter.restore();
}

} // namespace

FacedButton::FacedButton(const QString &text, const QColor &face, QWidget *parent)
    : QPushButton(text, parent)
    , m_face(face)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FacedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_face);
    const QColor lit = m_face.lighter();
    if (isDown())
        paintEdge(painter, rect(), m_face, lit);
    else
        paintEdge(painter, rect(), lit, m_face);

    // Text and focus outline in one ink, the button text colour, so that
    // whoever chooses the face chooses the colour that reads on it; no style
    // draws any part of the button.
    const QColor ink = palette().color(QPalette::ButtonText);
    const QRect inside = rect().adjusted(EdgeWidth, EdgeWidth, -EdgeWidth, -EdgeWidth);
    painter.setPen(ink);
    painter.drawText(inside, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        // On the inner rim of the edge, smoothed, as a style sheet's outline.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, 1, Qt::DotLine, Qt::FlatCap));
        // Each side is dotted from its top or left end, as Qt draws an outline.
        const QRectF rim = QRectF(inside).adjusted(0, 0, -1, -1);
        painter.drawLine(rim.topLeft(), rim.topRight());
        painter.drawLine(rim.bottomLeft(), rim.bottomRight());
        painter.drawLine(rim.topLeft(), rim.bottomLeft());
        painter.drawLine(rim.topRight(), rim.bottomRight());
    }
}

} // namespace pimarok
