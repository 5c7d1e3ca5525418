/*
 * Samples a path through nodes: linear mode, or fewer than three nodes, gives the nodes unchanged.
 * Otherwise each segment between neighbouring nodes becomes `division` Catmull-Rom points, with
 * neighbours wrapped for closed paths or clamped at the ends.
 */
#include "platform/scene3d/spline.h"

#include <algorithm>

namespace orlanda::scene3d {

namespace {

QVector3D catmullRom(const QVector3D& p0, const QVector3D& p1, const QVector3D& p2,
                     const QVector3D& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

} // namespace

std::vector<QVector3D> pathPoints(const std::vector<QVector3D>& nodes, SplineMode mode,
                                  int division, bool closed)
{
    const size_t n = nodes.size();
    if (mode == SplineMode::Linear || n < 3)
        return nodes;
    const int steps = std::clamp(division, 1, kMaxSplineDivision);
    auto node = [&](long i) {
        if (closed)
            return nodes[size_t(((i % long(n)) + long(n)) % long(n))];
        // An open path repeats its end nodes as their own outer neighbours.
        return nodes[size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    const long segments = closed ? long(n) : long(n) - 1;
    std::vector<QVector3D> points;
    points.reserve(size_t(segments * steps + 1));
    for (long s = 0; s < segments; ++s) {
        for (int k = 0; k < steps; ++k) {
            const float t = float(k) / float(steps);
            points.push_back(catmullRom(node(s - 1), node(s), node(s + 1), node(s + 2), t));
        }
    }
    // t stops short of 1, so the open path's last node is added here.
    if (!closed)
        points.push_back(nodes.back());
    return points;
}

} // namespace orlanda::scene3d
