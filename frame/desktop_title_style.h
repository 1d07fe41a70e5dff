// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

namespace pimarok {

// The font and least height of the title bars of the desktop the program
// runs on, for the bar it draws itself. On GNOME, the desktop's title-bar
// font (org.gnome.desktop.wm.preferences: a font of its own, or by default
// the interface font in bold, as GTK's header bars show titles) and the
// height of GTK's header bars, which every window beside it has; elsewhere
// the toolkit's title font, bold, and the toolkit's own client-side bar's
// height.
struct DesktopTitleStyle
{
    QFont font;
    int leastHeight = 0;

    static DesktopTitleStyle current();
};

// A font as GNOME's settings write it (Pango's form): families, then style
// words, then the size in points, as "Cantarell Bold 11".
QFont fontFromPangoDescription(const QString &description, const QFont &fallback);

} // namespace pimarok
