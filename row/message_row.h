// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "cell_row_controls.h"
#include "random_source.h"

namespace pimarok {

// The longest message the row takes, in characters.
inline constexpr qint16 MaxMessageLength = CellRow::Size;

// One colour component 50..150 from a value r in [0, 1): r x 100 in double,
// rounded half to even, plus 50.
int messageColourComponent(float r);

} // namespace pimarok

// A message colour: three values from `source`, in the order red, green, blue.
RgbColour DrawMessageColour(RandomSource &source);

// Empties and repaints every cell, empties the entry text and selects cell 0.
void ClearAll(pimarok::CellRowControls &controls, qint16 &nextStart);

// Writes the entry text into the row from the selected cell on, around the ring,
// in one freshly drawn colour, and moves the selection past the message.
void PlaceMessage(pimarok::CellRowControls &controls, RandomSource &source, qint16 &nextStart);
