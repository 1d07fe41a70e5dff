// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "font_check.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdio>

namespace pimarok {

void sayWhenNoFonts()
{
    // Qt lists its generic families (Sans Serif, Serif, Monospace) even when
    // no font stands behind them; a font that draws Cyrillic is what counts.
    if (!QFontDatabase::families(QFontDatabase::Cyrillic).isEmpty())
        return;
    std::fputs("pimarok: no font with Cyrillic letters was found, so every letter shows as a box: install a font "
               "(on Debian, fonts-dejavu-core), or point FONTCONFIG_FILE to a configuration that has one.\n",
               stderr);
    std::fflush(stderr);
}

} // namespace pimarok
