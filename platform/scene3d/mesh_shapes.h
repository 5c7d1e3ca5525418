#pragma once

// Building blocks shared by the object kinds' mesh generators. Every surface is wound
// counter-clockwise seen from its front, with unit normals pointing to the front.

#include "platform/scene3d/mesh.h"

#include <QMatrix4x4>

namespace orlanda::scene3d {

// sin and cos of step `step` of `steps` around a full circle; the last step lands exactly
// on the first, so seams close without cracks.
struct CircleStep {
    float sin, cos;
};
CircleStep circleStep(int step, int steps);

// An axis-aligned box with flat faces (24 vertices, 12 triangles).
void addBox(MeshBuilder& builder, const QVector3D& center, const QVector3D& size);

// A sphere around the Y axis: (stacks + 1) * (slices + 1) vertices,
// 2 * slices * (stacks - 1) triangles (one per slice at each pole).
void addUvSphere(MeshBuilder& builder, const QVector3D& center, float radius, int slices,
                 int stacks);

// A regular dodecahedron with flat faces (60 vertices, 36 triangles).
void addDodecahedron(MeshBuilder& builder, const QVector3D& center, float circumradius);

// The side of a cone frustum around the Y axis, from radius r0 at height y0 to radius r1
// at height y1, facing away from the axis (or towards it when `inward`):
// (stacks + 1) * (slices + 1) vertices, 2 * slices * stacks triangles, less one per slice
// at an end of radius 0 (the apex of a cone).
void addLatheSide(MeshBuilder& builder, float r0, float y0, float r1, float y1, int slices,
                  int stacks, bool inward);

// A flat ring (a disk when inner is 0) across the Y axis at height y, facing +Y or -Y.
void addRingCap(MeshBuilder& builder, float y, float innerRadius, float outerRadius, int slices,
                bool facingUp);

// Moves the vertices from `firstVertex` on by a rigid transformation (normals turn along).
void transformVertices(Mesh& mesh, size_t firstVertex, const QMatrix4x4& rigid);

} // namespace orlanda::scene3d
