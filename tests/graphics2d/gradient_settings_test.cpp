/*
 * Checks a fresh GradientGenerator's defaults and that shift and rotation are clamped to
 * −100..100, with values inside passing unchanged.
 */
#include "platform/graphics2d/gradient_generator.h"

#include <gtest/gtest.h>

namespace {

TEST(GradientSettings, DefaultsAreWhiteToBlackRadial)
{
    const GradientGenerator g;
    EXPECT_EQ(g.colorbegin(), clWhite);
    EXPECT_EQ(g.colorend(), clBlack);
    EXPECT_EQ(g.style(), gsRadialC);
    EXPECT_EQ(g.rotation(), 0);
    EXPECT_EQ(g.shift(), 0);
    EXPECT_FALSE(g.reverse());
    EXPECT_EQ(g.width(), 0);
    EXPECT_EQ(g.height(), 0);
}

TEST(GradientSettings, RotationAndShiftAreClamped)
{
    // Each pair is the value set and the value expected back.
    const int cases[][2] = {{150, 100}, {-150, -100}, {100, 100}, {-7, -7}, {0, 0}};
    for (const auto& c : cases) {
        GradientGenerator g;
        g.setShift(c[0]);
        g.setRotation(c[0]);
        EXPECT_EQ(g.shift(), c[1]) << c[0];
        EXPECT_EQ(g.rotation(), c[1]) << c[0];
    }
}

} // namespace
