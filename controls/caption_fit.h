// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QRectF>
#include <QTransform>

class QFont;
class QPainter;
class QString;

namespace pimarok {

// How a cell's caption is drawn so that its ink keeps clear of the border.
//
// A caption is laid out as a framed label lays out centred text: centred
// horizontally, from the top of the inside less half the width of an "x".
// A caption whose ink would come within a device pixel of the border is drawn
// narrower, its ink centred in the inside, until it keeps clear; one that
// reaches too high or too low is moved down or up, and squeezed only if it is
// taller than the inside. Both are in logical pixels measured from the top
// left corner of the inside.
struct CaptionFit
{
    QRectF textRect;
    QTransform narrowing;

    // 1, or less for a caption drawn narrower than the font draws it.
    qreal horizontalScale() const { return narrowing.m11(); }
};

// The fit of `text` in `font` inside a cell whose inside, within its border,
// covers the device pixels `inside` on a screen of `ratio` device pixels to a
// logical one. The ink is measured by drawing, as the screen draws it; what a
// text needs is remembered for the next cell of the same font, scale and size.
CaptionFit fitCaption(const QFont &font, const QString &text, QRect inside, qreal ratio);

// Draws `text` as `fit` says, on a painter whose origin is the inside's top
// left corner, in logical pixels, with `font` already set.
void drawCaption(QPainter &painter, const QString &text, const CaptionFit &fit);

} // namespace pimarok
