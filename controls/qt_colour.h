#pragma once

#include "rgb_colour.h"

#include <QColor>

// The one conversion of the row's colours into Qt's.
inline QColor toQColor(RgbColour c) { return QColor(c.red, c.green, c.blue); }
