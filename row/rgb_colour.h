// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A colour of three components, each 0..255.
struct RgbColour
{
    int red = 0;
    int green = 0;
    int blue = 0;

    friend constexpr bool operator==(RgbColour, RgbColour) = default;
};

// The colour of every empty cell.
inline constexpr RgbColour IdleColour{0, 255, 0};
