// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <cstdint>
#include <random>

// A uniform source of single-precision values r with 0 <= r < 1.
class RandomSource
{
public:
    RandomSource() = default;
    virtual ~RandomSource() = default;
    Q_DISABLE_COPY_MOVE(RandomSource)
    virtual float next() = 0;
};

namespace pimarok {

// Maps 32 random bits to a float in [0, 1). Only the top 24 bits are used, so
// every result is a multiple of 2^-24 and the largest is 1 - 2^-24: converting
// all 32 bits (or using std::generate_canonical) can round up to exactly 1.0f.
float unitFloatFromBits(std::uint32_t bits);

// The program's generator: a Mersenne Twister, seeded once from the clock.
class ClockSeededRandomSource final : public RandomSource
{
public:
    void seedFromClock();
    float next() override;

private:
    std::mt19937 m_engine;
};

} // namespace pimarok
