#pragma once

// Paths through nodes, for line objects, pipes, extrusion contours and revolved profiles.

#include "platform/scene3d/object_enums.h"

#include <QVector3D>

#include <vector>

namespace orlanda::scene3d {

constexpr int kMaxSplineDivision = 64;

// Linear: the nodes themselves. CubicSpline: a Catmull-Rom curve through every node with
// `division` steps per segment (clamped to 1..kMaxSplineDivision). A closed path's curve
// also runs from the last node back to the first; the result does not repeat the first
// point at its end.
std::vector<QVector3D> pathPoints(const std::vector<QVector3D>& nodes, SplineMode mode,
                                  int division, bool closed);

} // namespace orlanda::scene3d
