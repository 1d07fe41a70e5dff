#pragma once

#include <cstdint>

// A colour of three components, each 0..255.
struct RgbColour
{
    int red = 0;
    int green = 0;
    int blue = 0;

    // The packed form 0x00BBGGRR: red in the lowest byte.
    constexpr std::uint32_t packed() const
    {
        return std::uint32_t(red) | (std::uint32_t(green) << 8) | (std::uint32_t(blue) << 16);
    }

    friend constexpr bool operator==(RgbColour, RgbColour) = default;
};

// The colour of every empty cell.
inline constexpr RgbColour IdleColour{0, 255, 0};
