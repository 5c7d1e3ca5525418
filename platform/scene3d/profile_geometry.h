#pragma once

// Geometry shared by the solids built from 2D outlines: extrusions and 3D text (walls
// between two copies of the outline, flat caps), and the smoothing rule of their normals.

#include "platform/scene3d/mesh.h"
#include "platform/scene3d/tessellator.h"

#include <vector>

namespace orlanda::scene3d {

using Contour2D = std::vector<QVector2D>;

// Drops repeated points (and a last point equal to the first, since contours close
// implicitly).
Contour2D cleanContour(const Contour2D& points, bool closed);

// Unit normals of the segments of a 2D path, turned to the right of its direction (or to
// the left when `left`). Zero-length segments get a null normal.
std::vector<QVector2D> segmentNormals(const Contour2D& path, bool closed, bool left);

// Normals at both ends of each segment: the segment's own, or the average with the
// neighbouring segment's where the two bend by at most `smoothDegrees` (when `smooth`).
struct SegmentEndNormals {
    QVector2D start, end;
};
std::vector<SegmentEndNormals> smoothedEndNormals(const std::vector<QVector2D>& normals,
                                                  bool closed, bool smooth, float smoothDegrees);

// The walls of outlines pushed from z0 to z1, facing away from the filled region.
void addExtrudedWalls(MeshBuilder& builder, const std::vector<Contour2D>& contours, FillRule rule,
                      float z0, float z1, bool smooth, float smoothDegrees);

// A flat cap of the tessellated outlines at height z, facing +Z or -Z.
void addFlatCap(MeshBuilder& builder, const Tessellation& fill, float z, bool facingPlusZ);

} // namespace orlanda::scene3d
