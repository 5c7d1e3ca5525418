/*
 * Checks FixedPolygon, a list of fixed-point contours with a closed flag, fill mode and antialias
 * setting: building contours with Add and NewLine, flattening them with Merged, pairing each
 * contour with its reverse in Outline, and offsetting every contour by a distance in Grow, whose
 * second argument decides which corners are mitred and which bevelled.
 */
#include "platform/graphics2d/fixed_polygon.h"

#include "tests/support/fixed_contours.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Corners go left-top, right-top, right-bottom, left-bottom, clockwise on screen where y grows
// downward.
FixedPolygon Rectangle(double l, double t, double r, double b)
{
    FixedPolygon p;
    p.contours.front() = Pixels({{l, t}, {r, t}, {r, b}, {l, b}});
    return p;
}

TEST(FixedPolygon, NewPolygonHasOneEmptyClosedContour)
{
    FixedPolygon p;
    EXPECT_EQ(p.contours.size(), 1u);
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_TRUE(p.closed);
    // Fixed(1, 2) is the point (1, 2); the bounds come back as left, top, right, bottom.
    p.Add(Fixed(1, 2));
    p.NewLine();
    p.Add(Fixed(3, 4));
    EXPECT_EQ(p.contours.size(), 2u);
    EXPECT_EQ(p.PointCount(), 2);
    EXPECT_EQ(p.BoundsRect(), (FixedRect{Fixed(1.0), Fixed(2.0), Fixed(3.0), Fixed(4.0)}));
    p.Clear();
    EXPECT_EQ(p.contours.size(), 1u);
    EXPECT_TRUE(p.IsEmpty());
}

TEST(FixedPolygon, MergedKeepsSettingsAndPointOrder)
{
    FixedPolygon p = Rectangle(0, 0, 4, 4);
    p.NewLine();
    p.Add(Fixed(9, 9));
    p.fillMode = FillMode::Winding;
    p.antialiased = true;
    // The four rectangle corners then the point from the second contour make five points, in that
    // order, and the fill mode and antialias flag carry over.
    const FixedPolygon m = p.Merged();
    ASSERT_EQ(m.contours.size(), 1u);
    EXPECT_EQ(m.contours[0].size(), 5u);
    EXPECT_EQ(m.contours[0].back(), Fixed(9, 9));
    EXPECT_EQ(m.fillMode, FillMode::Winding);
    EXPECT_TRUE(m.antialiased);
}

TEST(FixedPolygon, OutlineFollowsEachContourWithItsReverse)
{
    FixedPolygon p = Rectangle(0, 0, 4, 4);
    const FixedPolygon o = p.Outline();
    ASSERT_EQ(o.contours.size(), 2u);
    EXPECT_EQ(o.contours[0], p.contours[0]);
    EXPECT_EQ(o.contours[1], FixedContour(p.contours[0].rbegin(), p.contours[0].rend()));
}

// A clockwise-on-screen rectangle grows outward with mitred right angles; its reversed copy
// shrinks, so the outline grows into a band centred on the edge.
TEST(FixedPolygon, GrowingAnOutlineGivesABandWithMitredCorners)
{
    // Growing by 2 moves the rectangle 2..18 × 2..8 out to 0..20 × 0..10 and the reversed copy in
    // to 4..16 × 4..6, its points still in reversed order.
    const FixedPolygon band = Rectangle(2, 2, 18, 8).Outline().Grow(Fixed(2.0), 0.5);
    ASSERT_EQ(band.contours.size(), 2u);
    EXPECT_EQ(band.contours[0], Pixels({{0, 0}, {20, 0}, {20, 10}, {0, 10}}));
    EXPECT_EQ(band.contours[1], Pixels({{4, 6}, {16, 6}, {16, 4}, {4, 4}}));
}

TEST(FixedPolygon, CornersTurningBeyond120DegreesAreBevelled)
{
    // A thin spike: the tip turns by about 174 degrees, the two blunt corners by about 93.
    FixedPolygon spike;
    spike.contours.front() = Pixels({{0, -1}, {20, 0}, {0, 1}});
    const FixedPolygon grown = spike.Grow(Fixed(1.0), 0.5);
    ASSERT_EQ(grown.contours.size(), 1u);
    EXPECT_EQ(grown.contours[0].size(), 4u) << "tip bevelled (two points), the others mitred";
    // The tip's first bevel point lies one pixel off its incoming edge.
    EXPECT_NEAR(FixedToReal(grown.contours[0][1].X), 20.0 + 1 / 20.025, 1e-4);
    EXPECT_NEAR(FixedToReal(grown.contours[0][1].Y), -20 / 20.025, 1e-4);

    // Sharpness 0 mitres only corners turning less than 90 degrees.
    EXPECT_EQ(spike.Grow(Fixed(1.0), 0.0).contours[0].size(), 6u);
    // At sharpness 0 all three spike corners are bevelled, giving six points; a right angle does
    // not count as less than 90 degrees, so the square keeps four points at 0.5 but gets eight at
    // 0.
    EXPECT_EQ(Rectangle(0, 0, 10, 10).Grow(Fixed(1.0), 0.5).contours[0].size(), 4u);
    EXPECT_EQ(Rectangle(0, 0, 10, 10).Grow(Fixed(1.0), 0.0).contours[0].size(), 8u);
}

TEST(FixedPolygon, GrowSkipsDegenerateContoursAndKeepsZeroLengthEdgesSafe)
{
    FixedPolygon p;
    // The repeated point (10, 0) makes an edge of zero length; every grown X must still stay
    // within one pixel of the 0..10 square.
    p.contours.front() = Pixels({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}});
    const FixedPolygon grown = p.Grow(Fixed(1.0), 0.5);
    ASSERT_EQ(grown.contours.size(), 1u);
    for (const FixedPoint& q : grown.contours[0]) {
        EXPECT_GE(q.X, Fixed(-1.0));
        EXPECT_LE(q.X, Fixed(11.0));
    }

    // A contour of two equal points and a contour of one point have no edges to offset, so growing
    // leaves nothing at all.
    FixedPolygon dot;
    dot.contours.front() = Pixels({{5, 5}, {5, 5}});
    dot.NewLine();
    dot.Add(Fixed(1, 1));
    EXPECT_TRUE(dot.Grow(Fixed(1.0), 0.5).IsEmpty());
    EXPECT_EQ(Rectangle(0, 0, 4, 4).Grow(0, 0.5).contours[0], Rectangle(0, 0, 4, 4).contours[0])
        << "zero distance: each corner's bevel collapses onto the corner itself";
}

} // namespace
