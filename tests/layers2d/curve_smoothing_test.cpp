#include "layers2d/curve_smoothing.h"
#include "layers2d/path_flattening.h"

#include "tests/support/fixed_contours.h"

#include <gtest/gtest.h>

#include <QPointF>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

double Distance(FixedPoint p, double cx, double cy)
{
    return std::hypot(FixedToReal(p.X) - cx, FixedToReal(p.Y) - cy);
}

const FixedContour Square = Pixels({{0, 0}, {100, 0}, {100, 100}, {0, 100}});

TEST(RoundedPath, ShortContours)
{
    EXPECT_TRUE(RoundedPath({}, Fixed(10.0)).empty());
    EXPECT_TRUE(RoundedPath(Pixels({{1, 1}}), Fixed(10.0)).empty());
    EXPECT_EQ(RoundedPath(Pixels({{1, 1}, {5, 5}}), Fixed(10.0)),
              Pixels({{1, 1}, {1, 1}, {5, 5}, {5, 5}}));
}

TEST(RoundedPath, RoundnessZeroGivesStraightSegmentsThroughTheVertices)
{
    const BezierPath path = RoundedPath(Square, 0);
    // Each corner contributes its vertex as a doubled tangent point: no arcs at all.
    EXPECT_EQ(path, Pixels({{100, 0},
                            {100, 0},
                            {100, 100},
                            {100, 100},
                            {100, 100},
                            {0, 100},
                            {0, 100},
                            {0, 100},
                            {0, 0},
                            {0, 0}}));
}

TEST(RoundedPath, CornersBecomeArcsBetweenTangentPoints)
{
    const BezierPath path = RoundedPath(Square, Fixed(10.0));
    ASSERT_EQ((path.size() - 1) % 3, 0u);
    // Starts on the top edge, 10 pixels before the top-right corner; the first arc ends on
    // the right edge 10 pixels below it, every arc point 10 pixels from the corner's centre.
    EXPECT_EQ(path[0], Fixed(90, 0));
    EXPECT_EQ(path[3], Fixed(100, 10));
    for (int i = 0; i <= 3; ++i) {
        EXPECT_NEAR(Distance(path[static_cast<std::size_t>(i)], 90, 10),
                    i == 0 || i == 3 ? 10.0 : 10.0 * std::hypot(1.0, 0.5523), 0.01)
            << i;
    }
    // A closing point equal to the first is not rounded twice.
    FixedContour closedSquare = Square;
    closedSquare.push_back(Square.front());
    EXPECT_EQ((RoundedPath(closedSquare, Fixed(10.0)).size() - 1) % 3, 0u);
}

// Every corner's arc leaves its first tangent point along the side from A and reaches the
// second along the side to C, whichever way the corner turns and however sharp it is.
TEST(RoundedPath, ArcsRunAlongTheSidesAtBothEnds)
{
    struct Corner {
        const char* what;
        QPointF a, b, c;
    };
    const Corner corners[] = {
        {"right angle to the left", {0, 0}, {100, 0}, {100, 100}},
        {"right angle to the right", {0, 0}, {100, 0}, {100, -100}},
        {"acute", {0, 0}, {100, 0}, {20, 30}},
        {"obtuse", {0, 0}, {100, 0}, {180, 60}},
        {"sides across the x axis", {50, 100}, {0, 0}, {100, -20}},
        {"slanted both ways", {-30, -80}, {40, 10}, {-60, 50}},
        {"nearly straight", {0, 0}, {100, 0}, {200, 3}},
    };
    const double r = 10;
    auto point = [](FixedPoint p) { return QPointF(FixedToReal(p.X), FixedToReal(p.Y)); };
    auto cross = [](QPointF u, QPointF v) { return u.x() * v.y() - u.y() * v.x(); };
    auto dot = [](QPointF u, QPointF v) { return u.x() * v.x() + u.y() * v.y(); };
    auto length = [](QPointF u) { return std::hypot(u.x(), u.y()); };
    for (const Corner& corner : corners) {
        SCOPED_TRACE(corner.what);
        const BezierPath path = RoundedPath(
            Pixels({{corner.a.x(), corner.a.y()}, {corner.b.x(), corner.b.y()},
                    {corner.c.x(), corner.c.y()}}),
            Fixed(r));
        ASSERT_GE(path.size(), 5u);
        const QPointF tangentA = point(path[0]), first = point(path[1]), second = point(path[2]);
        const QPointF end = point(path[3]), tangentC = point(path[4]);
        const QPointF toB = corner.b - tangentA, fromB = tangentC - corner.b;
        EXPECT_NEAR(cross(corner.b - corner.a, tangentA - corner.a), 0, length(toB) * 0.01);
        EXPECT_NEAR(length(toB), length(fromB), 0.01) << "tangent points as far from B";
        EXPECT_NEAR(length(end - tangentC), 0, 0.01);
        EXPECT_NEAR(cross(toB, first - tangentA) / length(toB), 0, 0.01);
        EXPECT_GT(dot(toB, first - tangentA), 0) << "leaves towards B";
        EXPECT_NEAR(cross(fromB, tangentC - second) / length(fromB), 0, 0.01);
        EXPECT_GT(dot(fromB, tangentC - second), 0) << "arrives from B";
        // The arc's middle is as far from both sides.
        const QPointF middle = (tangentA + 3 * first + 3 * second + tangentC) / 8;
        EXPECT_NEAR(std::abs(cross(toB, middle - tangentA)) / length(toB),
                    std::abs(cross(fromB, middle - tangentC)) / length(fromB), 0.01);
    }
}

TEST(RoundedPath, RepeatedPointsStillGiveAPath)
{
    const FixedContour doubled =
        Pixels({{0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 100}});
    EXPECT_EQ(RoundedPath(doubled, Fixed(10.0)), RoundedPath(Square, Fixed(10.0)));
    // A spline would otherwise tie a small loop at the repeated point.
    EXPECT_EQ(TensionPath(doubled, 0.1), TensionPath(Square, 0.1));
    EXPECT_EQ(AdvancedPath(doubled, 0.1, 0.5, 0.2), AdvancedPath(Square, 0.1, 0.5, 0.2));
}

TEST(RoundedPath, SpikeBackOnItselfIsNotRounded)
{
    // The corner at the second point goes back along the same ray; slanted, the two sides'
    // unit vectors may differ in their last bits.
    const FixedContour spikes[] = {
        Pixels({{0, 0}, {100, 0}, {50, 0}, {50, 50}}),
        Pixels({{0, 0}, {90, 180}, {60, 120}, {50, 50}}),
        Pixels({{7, 3}, {7 + 3 * 37, 3 - 7 * 37}, {7 + 3 * 11, 3 - 7 * 11}, {50, 50}}),
        Pixels({{-190, 10}, {-190 + 1.5 * 123, 10 + 0.5 * 123}, {-190 + 1.5 * 7, 10 + 0.5 * 7}}),
    };
    for (const FixedContour& spike : spikes) {
        SCOPED_TRACE(FixedToReal(spike[1].X));
        const BezierPath path = RoundedPath(spike, Fixed(10.0));
        ASSERT_FALSE(path.empty());
        for (const FixedPoint& p : path) {
            EXPECT_LE(std::abs(FixedToReal(p.X)), 400.0);
            EXPECT_LE(std::abs(FixedToReal(p.Y)), 400.0);
        }
    }
}

TEST(Arc, SweepsOfPiOrMoreAreSplitInHalves)
{
    BezierPath path;
    const TFixed r = Fixed(10.0);
    AppendArc(path, Fixed(0, 0), r, r, 0, 3 * Pi / 2);
    ASSERT_EQ(path.size(), 7u) << "start and two arcs of 3 pi / 4";
    const double half = 3 * Pi / 4;
    EXPECT_EQ(path[0], Fixed(10, 0));
    EXPECT_EQ(path[3], Fixed(10 * std::cos(half), -10 * std::sin(half)));
    EXPECT_EQ(path[6], Fixed(0, 10)) << "3 pi / 2 in y-up is straight down on screen";

    // Past a whole turn: four pieces, each end a quarter of the sweep on from the last.
    BezierPath turn;
    AppendArc(turn, Fixed(0, 0), Fixed(100.0), Fixed(100.0), Pi / 3, Pi / 3 + 2.5 * Pi);
    ASSERT_EQ(turn.size(), 13u);
    for (int j = 0; j <= 4; ++j) {
        const double angle = Pi / 3 + j * 2.5 * Pi / 4;
        EXPECT_EQ(turn[static_cast<std::size_t>(3 * j)],
                  Fixed(100 * std::cos(angle), -100 * std::sin(angle)))
            << j;
    }

    BezierPath small;
    AppendArc(small, Fixed(0, 0), 10, 10, 0, 4.9); // 4.9 * 20 < 100 fixed units
    EXPECT_TRUE(small.empty());
    AppendArc(small, Fixed(0, 0), r, r, 0, INFINITY);
    EXPECT_TRUE(small.empty());

    BezierPath nonEmpty{Fixed(1, 1)};
    AppendArc(nonEmpty, Fixed(0, 0), r, r, 0, Pi / 2);
    EXPECT_EQ(nonEmpty.size(), 4u) << "a path with points gets no separate start";
}

TEST(SplinePaths, TwoPointsGiveNoPath)
{
    const FixedContour two = Pixels({{0, 0}, {10, 10}});
    EXPECT_TRUE(TensionPath(two, 0.1).empty());
    EXPECT_TRUE(AdvancedPath(two, 0.1, 1.0, 0.0).empty());
}

TEST(SplinePaths, TensionControlPointsFollowTheNeighbours)
{
    const BezierPath q = TensionPath(Square, 0.4); // k = 0.1
    ASSERT_EQ(q.size(), 13u);
    EXPECT_EQ(q[0], Fixed(0, 0));
    EXPECT_EQ(q[12], Fixed(0, 0));
    EXPECT_EQ(q[3], Fixed(100, 0));
    // Q1 = P0 + k (P1 - P3); Q2 = P1 - k (P2 - P0).
    EXPECT_EQ(q[1], Fixed(10, -10));
    EXPECT_EQ(q[2], Fixed(90, -10));
}

TEST(SplinePaths, AdvancedWithZeroRadiusAndBiasMatchesTension)
{
    EXPECT_EQ(AdvancedPath(Square, 0.4, 0.0, 0.0), TensionPath(Square, 0.4));
    // Radius 1: the outgoing tangent only looks ahead, the incoming one only back.
    const BezierPath q = AdvancedPath(Square, 0.4, 1.0, 0.0);
    EXPECT_EQ(q[1], Fixed(20, 0)); // P0 + 2k (P1 - P0)
    EXPECT_EQ(q[2], Fixed(80, 0)); // P1 - 2k (P1 - P0)
}

TEST(FlattenPath, MalformedPathsGiveNoPolyline)
{
    const FixedRect clip{0, 0, Fixed(200.0), Fixed(200.0)};
    EXPECT_TRUE(FlattenPath({}, clip).polyline.empty());
    EXPECT_TRUE(FlattenPath(Pixels({{1, 1}}), clip).polyline.empty());
    EXPECT_TRUE(FlattenPath(Pixels({{1, 1}, {2, 2}, {3, 3}}), clip).polyline.empty());
}

TEST(FlattenPath, StraightSegmentsStayOnePiece)
{
    const FixedRect clip{0, 0, Fixed(200.0), Fixed(200.0)};
    const FlattenResult r = FlattenPath(RoundedPath(Square, 0), clip);
    EXPECT_EQ(r.polyline, Pixels({{100, 0}, {100, 100}, {0, 100}, {0, 0}}));
}

TEST(FlattenPath, CurvesAreSplitUntilWithinTolerance)
{
    const FixedRect clip{0, 0, Fixed(1000.0), Fixed(1000.0)};
    BezierPath circle; // quarter arcs, so the curves themselves stay close to the circle
    for (int quarter = 0; quarter < 4; ++quarter) {
        AppendArc(circle, Fixed(500, 500), Fixed(400.0), Fixed(400.0), quarter * Pi / 2,
                  (quarter + 1) * Pi / 2);
    }
    const FlattenResult r = FlattenPath(circle, clip);
    EXPECT_GT(r.polyline.size(), 16u);
    for (const FixedPoint& p : r.polyline) {
        EXPECT_NEAR(Distance(p, 500, 500), 400.0, 1.0);
    }
    // Pieces are only split while longer than the tolerance: none is much shorter.
    EXPECT_LT(r.polyline.size(), 2 * Pi * 400 / 4);
}

TEST(FlattenPath, PathsWhollyOutsideOneSideAreMarked)
{
    const FixedRect clip{0, 0, Fixed(100.0), Fixed(100.0)};
    BezierPath left;
    AppendArc(left, Fixed(-500, 50), Fixed(100.0), Fixed(100.0), 0, Pi);
    EXPECT_TRUE(FlattenPath(left, clip).outsideClip);
    EXPECT_TRUE(FlattenPath(left, clip).polyline.empty());

    // Straddling: flattened, but pieces wholly left of the clip are not split.
    BezierPath straddling;
    AppendArc(straddling, Fixed(0, 50), Fixed(300.0), Fixed(300.0), Pi / 2, 3 * Pi / 2 - 0.01);
    const FlattenResult clipped = FlattenPath(straddling, clip);
    EXPECT_FALSE(clipped.outsideClip);
    const FlattenResult unclipped = FlattenPath(straddling, FixedRect{});
    EXPECT_LT(clipped.polyline.size(), unclipped.polyline.size());
}

TEST(FlattenPath, PiecesWhollyOutsideTheClipAreNotSplit)
{
    // Above the picture, from far left of it to far right of it: the points fall into
    // different classes, but nothing of the curve can show.
    const FixedRect clip{0, 0, Fixed(100.0), Fixed(100.0)};
    const BezierPath above = Pixels({{-9000, -50}, {-3000, -400}, {3000, -400}, {9000, -50}});
    EXPECT_EQ(FlattenPath(above, clip).polyline, Pixels({{-9000, -50}, {9000, -50}}));
    EXPECT_GT(FlattenPath(above, FixedRect{}).polyline.size(), 100u) << "without a clip";
}

TEST(FlattenPath, HugeCoordinatesNeitherOverflowNorRunAway)
{
    const TFixed big = std::numeric_limits<TFixed>::max();
    const TFixed small = std::numeric_limits<TFixed>::min();
    const BezierPath wild{{small, small}, {big, small}, {big, big}, {small, big}};
    const FlattenResult r = FlattenPath(wild, FixedRect{});
    EXPECT_GT(r.polyline.size(), 2u);
    EXPECT_EQ(r.polyline.back(), (FixedPoint{small, big}));
}

} // namespace
