#pragma once
// Smoothing a closed contour into a cubic bezier path: rounded corners ("rndpoly"), a tension
// spline ("tenpoly") and a tension-continuity-bias spline ("advpoly").
//
// A bezier path is P0 followed by three points (first control, second control, end) per
// segment, so a well-formed path has 3k + 1 points. All coordinates are 16.16 fixed point;
// angles are in a y-up sense, so with view coordinates (y down) a positive sweep turns
// counter-clockwise on screen.

#include "platform/graphics2d/fixed_point.h"
#include "platform/graphics2d/fixed_polygon.h"

#include <vector>

using BezierPath = std::vector<FixedPoint>;

// Arcs with |sweep| * (rx + ry) below this (fixed units) are dropped.
inline constexpr double SmallestArc = 100.0;

// Rounds every corner of the contour with an arc of the given radius (fixed units) between
// the corner's tangent points. Fewer than 2 points give an empty path; 2 points give
// P0, P0, P1, P1. Repeated consecutive points count once.
BezierPath RoundedPath(const FixedContour& contour, TFixed radius);

// Appends the arc around centre with radii rx, ry (fixed units) from angle `from` to `to`
// (radians): sweeps of pi or more are split in halves; an empty path first gets the start.
void AppendArc(BezierPath& path, FixedPoint centre, TFixed rx, TFixed ry, double from, double to);

// The closed tension spline through the contour's points: 3n + 1 points, none for n <= 2.
// Repeated consecutive points count once (in both splines).
BezierPath TensionPath(const FixedContour& contour, double tension);

// The closed tension-continuity-bias spline (continuity = -radius): none for n <= 2.
BezierPath AdvancedPath(const FixedContour& contour, double tension, double radius, double bias);
