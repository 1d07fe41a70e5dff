// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace pimarok {

// Qt 6.4 takes QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI from
// the environment when the application object is made, and takes any number
// it can read: with 0, nan or inf the program runs with no window and says
// nothing, with -1 it builds a window of 65376 × 65376 pixels, with 1000 it
// cannot get the memory for one. Before the application object exists, this
// check reads the same variables as Qt does and, if one is set to something
// that is not a sane scale, prints one line that says which and what to set,
// and ends the program with status 1, as a missing display does.
//
// Sane: a scale factor from 0.25 to 8 (Qt's own forms of the list of screens,
// "1;2" in the order of the screens or "name=2" by screen name, each entry so),
// and a font resolution from 24 to 768 dots per inch, both a quarter to eight
// times the usual; and so together, as Qt multiplies them: the scale times
// each screen's factor for the window, and times the font resolution's share
// of 96 for its text. A value that holds a control character is no number;
// it is printed with its controls escaped, so that it can forge no line. An
// empty variable counts as unset, as for Qt.
namespace ScaleSettingsCheck {

inline constexpr double SmallestScale = 0.25;
inline constexpr double LargestScale = 8;
inline constexpr int SmallestFontDpi = 24;
inline constexpr int LargestFontDpi = 768;

// Returns when every setting is sane; otherwise prints why and exits with status 1.
void run();

// The same, once the display is reached, with the X server's Xft.dpi
// resource, which Qt's X11 plugin reads as the screens' resolution, judged
// with the rest: 1 leaves no visible text, 100000 asks for a window as large
// as X allows. Nothing to do on other platforms.
void runWithX11Resources();

} // namespace ScaleSettingsCheck

} // namespace pimarok
