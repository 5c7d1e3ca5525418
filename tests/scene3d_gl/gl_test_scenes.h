#pragma once

// Small hand-made meshes and cameras for the renderer tests.

#include "platform/scene3d/gl/render_list.h"

#include <QImage>

#include <memory>

namespace orlanda::scene3d::testing {

std::shared_ptr<Mesh> cubeMesh(float size);
std::shared_ptr<Mesh> sphereMesh(float radius, int slices, int stacks);
// A square in the z = 0 plane facing +z, from (-half, -half) to (half, half), texture
// coordinates 0..1 across it.
std::shared_ptr<Mesh> squareMesh(float half);
std::shared_ptr<Mesh> segmentMesh(QVector3D from, QVector3D to);

// Looks from `eye` at the origin with a vertical field of view of 30 degrees.
RenderCamera perspectiveCamera(QVector3D eye, const QSize& size);
// Looks down -z; the view spans x and y from -half to half (scaled by the aspect in x).
RenderCamera orthoCamera(float half, const QSize& size);

RenderItem unlitItem(std::shared_ptr<Mesh> mesh, QVector4D color);

// Pixels whose colour equals `rgb` exactly.
int countColor(const QImage& image, QRgb rgb);
// Luminance 0..255 of one pixel.
int luminance(QRgb pixel);

} // namespace orlanda::scene3d::testing
