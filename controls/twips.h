// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The design's unit: twips, 1/1440 inch, 15 to a pixel at 96 dpi. Controls are
// placed in twips and brought to Qt's logical or device pixels here, in one
// rule for the whole program.

#include <QRect>

#include <cmath>

namespace pimarok {

struct TwipsRect
{
    int left;
    int top;
    int width;
    int height;
};

// Twips become Qt's logical pixels at 15 twips a pixel; Qt's high-DPI scaling
// takes them on to device pixels. A position that is not a whole pixel (the
// cells' Left of 240 + 295 x i) is rounded to the nearest pixel, each on its
// own, so no error builds up along the row; sizes are never rounded, as every
// designed size is a whole number of pixels.
inline constexpr double TwipsPerPixel = 15.0;

inline int twipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

inline QRect pixelRect(TwipsRect r)
{
    return {twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height)};
}

// Where a twips position falls on a screen of `ratio` device pixels to a
// logical pixel: the nearest device pixel edge, a half going right or down.
// Every edge of a rectangle is mapped on its own, so a width or a gap is off
// by less than a pixel wherever it lies, and equal gaps differ by at most one.
// The small allowance keeps a ratio that is not exact in binary (1.1) from
// turning an exact half into a round-down.
inline int twipsToDevicePixels(int twips, double ratio)
{
    return int(std::floor(twips * ratio / TwipsPerPixel + 0.5 + 1e-9));
}

inline QRect deviceRect(TwipsRect r, double ratio)
{
    const int left = twipsToDevicePixels(r.left, ratio);
    const int top = twipsToDevicePixels(r.top, ratio);
    return {left, top, twipsToDevicePixels(r.left + r.width, ratio) - left,
            twipsToDevicePixels(r.top + r.height, ratio) - top};
}

} // namespace pimarok
