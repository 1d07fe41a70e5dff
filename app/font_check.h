// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace pimarok {

// With no font that draws Cyrillic (an empty or broken font configuration),
// Qt draws every letter of the window as a box and says nothing. The program still starts, since
// its window works by mouse and keyboard alike, but says in one line why its
// text cannot be read. Call once the application object exists.
void sayWhenNoFonts();

} // namespace pimarok
