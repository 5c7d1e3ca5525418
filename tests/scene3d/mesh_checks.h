#pragma once

// Geometric checks on meshes shared by the scene tests.

#include "platform/scene3d/mesh.h"

#include <QVector3D>

#include <string>

namespace orlanda::scene3d::testing {

// Every triangle edge (corners matched by position) is used exactly twice, in opposite
// directions: a closed, consistently wound surface. Returns an empty string or what is
// wrong.
std::string closedSurfaceProblem(const Mesh& mesh);

// Volume enclosed by the triangles (positive when they face outwards).
double signedVolume(const Mesh& mesh);

// Triangles whose winding disagrees with any of their vertex normals (degenerate ones
// skipped).
int trianglesAgainstNormals(const Mesh& mesh);

// Triangles of positive area whose face normal points towards `center` (for convex
// shapes).
int trianglesFacingInwards(const Mesh& mesh, const QVector3D& center);

// How many of `rays` directions spread over the sphere, cast from `origin`, miss every
// triangle: 0 when the surface encloses the point.
int raysEscaping(const Mesh& mesh, const QVector3D& origin, int rays);

// Normals that are not of unit length.
int badNormals(const Mesh& mesh);

} // namespace orlanda::scene3d::testing
