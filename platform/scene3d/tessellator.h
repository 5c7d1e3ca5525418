#pragma once

// Fills planar outlines with triangles (the caps of extrusions and revolved solids, the
// faces of 3D text) using the GLU tessellator, which handles holes, self-intersections and
// any number of contours. It needs no OpenGL context.

#include <QVector2D>

#include <vector>

namespace orlanda::scene3d {

enum class FillRule { OddEvenFill, NonZeroFill };

struct Tessellation {
    std::vector<QVector2D> points;  // the input points, then any made at crossings
    std::vector<quint32> triangles; // counter-clockwise (positive area), three per triangle
};

// Contours are closed implicitly. Points that are not finite make the result empty.
Tessellation tessellate(const std::vector<std::vector<QVector2D>>& contours, FillRule rule);

// Winding number of a point against closed contours, and whether the rule fills it.
int windingNumber(const std::vector<std::vector<QVector2D>>& contours, const QVector2D& point);
bool isFilled(const std::vector<std::vector<QVector2D>>& contours, const QVector2D& point,
              FillRule rule);

// For each contour, whether the filled region lies on the left of its direction (as for a
// counter-clockwise outer contour). Judged at the contour's longest edge.
std::vector<bool> filledOnLeft(const std::vector<std::vector<QVector2D>>& contours, FillRule rule);

} // namespace orlanda::scene3d
