// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "random_source.h"

#include <chrono>

namespace pimarok {

// Scales the engine's 32-bit outputs to floats below 1; until seedFromClock() has run, next()
// follows the engine's default seed and repeats the same sequence in each run.
float unitFloatFromBits(std::uint32_t bits)
{
    constexpr float twoToMinus24 = 1.0f / 16777216.0f;
    // 24 bits fit a float exactly, so nothing rounds: 0xFFFFFFFF gives 16777215 / 16777216.
    return float(bits >> 8) * twoToMinus24;
}

void ClockSeededRandomSource::seedFromClock()
{
    const auto ticks = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    std::seed_seq seed{std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
    m_engine.seed(seed);
}

float ClockSeededRandomSource::next() { return unitFloatFromBits(std::uint32_t(m_engine())); }

} // namespace pimarok
