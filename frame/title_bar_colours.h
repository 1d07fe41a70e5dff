// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>

class QPalette;

namespace pimarok {

// The colours of the program's own title bar, taken from the palette, so
// that the bar follows the desktop's theme and shows whether its window is
// active, as desktops' bars do: the active bar a shade darker than the
// window with the theme's text on it, the inactive one the window's colour
// with the text faded, never below a contrast of 4.5:1.
struct TitleBarColours
{
    QColor background;
    QColor text;
    QColor border;

    static TitleBarColours of(const QPalette &palette, bool active);
    // The contrast ratio of two colours, from 1 to 21, as accessibility
    // guidelines measure it.
    static double contrast(const QColor &first, const QColor &second);
};

} // namespace pimarok
