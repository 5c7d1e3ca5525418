/*
 * Checks 16.16 fixed-point values, where 1.0 is 65536: conversion from double rounds to the
 * nearest raw value with ties to even, saturates at the TFixed limits and takes NaN to 0, and
 * multiplication and conversion to whole pixels are checked against the same values.
 */
#include "platform/graphics2d/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FixedCase {
    double real;
    TFixed expected;
};

TEST(FixedPoint, ConversionRoundsToNearestTiesToEvenAndSaturates)
{
    const FixedCase cases[] = {
        {1.0, 65536},
        {-3.0, -3 * 65536},
        {0.5, 32768},
        {2.5 / 65536, 2},   // tie: to even
        {3.5 / 65536, 4},   // tie: to even
        {-2.5 / 65536, -2}, // tie: to even, symmetric
        {2.6 / 65536, 3},
        {1e12, std::numeric_limits<TFixed>::max()},
        {-1e12, std::numeric_limits<TFixed>::min()},
        {std::nan(""), 0},
        {INFINITY, std::numeric_limits<TFixed>::max()},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(Fixed(c.real), c.expected) << c.real;
    }
}

TEST(FixedPoint, MultiplyShiftsTheWideProduct)
{
    struct Case {
        TFixed a, b, expected;
    };
    const Case cases[] = {
        {Fixed(1.5), Fixed(2.0), Fixed(3.0)},
        {Fixed(-1.5), Fixed(2.0), Fixed(-3.0)},
        {Fixed(30000.0), Fixed(0.5), Fixed(15000.0)}, // the product needs 64 bits
        {-1, 1, -1},                                  // the shift floors
    };
    for (const Case& c : cases) {
        // Raw 1966080000 times raw 32768 is about 6.4 × 10^13, beyond 32 bits; raw −1 times raw 1,
        // shifted right by 16, floors to −1 rather than 0.
        EXPECT_EQ(FixedMul(c.a, c.b), c.expected) << c.a << " * " << c.b;
    }
}

TEST(FixedPoint, PixelsRoundTiesToEven)
{
    EXPECT_EQ(FixedToPixel(Fixed(2.5)), 2);
    EXPECT_EQ(FixedToPixel(Fixed(3.5)), 4);
    // −0.75 lies nearer −1 than 0, so no tie arises there.
    EXPECT_EQ(FixedToPixel(Fixed(-0.75)), -1);
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
}

} // namespace
