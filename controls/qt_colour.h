// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "rgb_colour.h"

#include <QColor>

namespace pimarok {

// The one conversion of the row's colours into Qt's.
inline QColor toQColor(RgbColour c) { return QColor(c.red, c.green, c.blue); }

} // namespace pimarok
