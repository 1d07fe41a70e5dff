// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "title_bar_colours.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace pimarok {

namespace {

// Derives the bar's background, text and border from two palette colours, Window and WindowText,
// of the group matching the window's state. The background is mixed first, because legible then
// tests text candidates against it through contrast, which compares luminance values.
constexpr double LeastContrast = 4.5;

// `from` moved towards `to` by `share` (0 to 1).
QColor mixed(const QColor &from, const QColor &to, double share)
{
    const auto channel = [share](float a, float b) {
        return static_cast<float>(a + (b - a) * share);
    };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()));
}

// Undoes the sRGB transfer curve per channel, then weights the channels; the weights add up to 1,
// so black gives 0 and white 1.
double luminance(const QColor &colour)
{
    const auto linear = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// `wanted` faded towards `background` as far as it stays legible, or, where
// the theme's own text is not legible on it, black or white.
QColor legible(const QColor &wanted, const QColor &background, double fade)
{
    // Tries the strongest fade first: 0.45, then 0.40 and so on, keeping the first that passes. A
    // fade of 0 skips the loop.
    for (double share = fade; share > 0.0; share -= 0.05) {
        const QColor faded = mixed(wanted, background, share);
        if (TitleBarColours::contrast(faded, background) >= LeastContrast)
            return faded;
    }
    if (TitleBarColours::contrast(wanted, background) >= LeastContrast)
        return wanted;
    // The two ratios multiply to 21, so the larger is at least about 4.58 and passes LeastContrast
    // on every opaque background.
    const QColor black(Qt::black), white(Qt::white);
    return TitleBarColours::contrast(black, background) >= TitleBarColours::contrast(white, background) ? black : white;
}

} // namespace

double TitleBarColours::contrast(const QColor &first, const QColor &second)
{
    const double a = luminance(first), b = luminance(second);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21, in either
    // argument order.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TitleBarColours TitleBarColours::of(const QPalette &palette, bool active)
{
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    const QColor window = palette.color(group, QPalette::Window);
    const QColor text = palette.color(group, QPalette::WindowText);
    TitleBarColours colours;
    colours.background = active ? mixed(window, text, 0.08) : window;
    colours.text = legible(text, colours.background, active ? 0.0 : 0.45);
    colours.border = mixed(window, text, active ? 0.35 : 0.2);
    return colours;
}

} // namespace pimarok
