/*
 * Builds small meshes (a cube, a UV sphere, a square, a line segment), cameras aimed at the
 * origin, unlit render items and pixel checks for renderer tests. Each mesh comes back as a shared
 * pointer whose vertices hold position, normal and texture coordinate, with triangle or line index
 * lists pointing into them; only the cube also gets wire edges from computeWireEdges. Both cameras
 * fill the view and projection matrices with near 0.1 and far 100 and take the aspect from the
 * output size. countColor and luminance read the rendered pictures back.
 */
#include "tests/scene3d_gl/gl_test_scenes.h"

#include <cmath>
#include <numbers>

namespace orlanda::scene3d::testing {

std::shared_ptr<Mesh> cubeMesh(float size)
{
    auto mesh = std::make_shared<Mesh>();
    // h is half the edge, so each face lies at distance h from the centre and its corners are (n ±
    // u ± v) * h; size 1 puts the +x face at x = 0.5 with corners at ±0.5 in y and z.
    const float h = size / 2;
    // Each face: normal, and two axes spanning it so that (u x v) = normal (counter-clockwise).
    const QVector3D normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const QVector3D& n : normals) {
        // For the ±y faces a cross product with the y axis would be zero, so u is set to ±z
        // directly; for the other faces u = y x n, e.g. n = (1, 0, 0) gives u = (0, 0, -1) and
        // then v = n x u = (0, 1, 0).
        const QVector3D u = std::abs(n.y()) > 0.5f ? QVector3D(0, 0, n.y() > 0 ? 1 : -1)
                                                    : QVector3D::crossProduct(QVector3D(0, 1, 0), n);
        const QVector3D v = QVector3D::crossProduct(n, u);
        // Each face appends four vertices of its own, so faces share no vertices and each keeps a
        // flat normal; the cube ends with 24 vertices and 12 triangles.
        const auto base = quint32(mesh->vertices.size());
        // The corners run counter-clockwise in (u, v), and the texture coordinate maps -1..1 on
        // each axis to 0..1.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
            mesh->vertices.push_back({(n + u * c[0] + v * c[1]) * h, n,
                QVector2D((c[0] + 1) / 2, (c[1] + 1) / 2)});
        // Two triangles, 0-1-2 and 0-2-3, wound the same way as the corners and sharing the
        // diagonal from corner 0 to corner 2.
        for (quint32 i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh->triangles.push_back(base + i);
    }
    computeWireEdges(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> sphereMesh(float radius, int slices, int stacks)
{
    auto mesh = std::make_shared<Mesh>();
    // The grid has stacks + 1 rows of slices + 1 vertices each; the last column repeats the first
    // one's position with u = 1, so the texture does not wrap back across a single quad, and the
    // first and last rows collapse onto the poles.
    for (int j = 0; j <= stacks; ++j) {
        const double phi = std::numbers::pi * j / stacks; // from the top
        for (int i = 0; i <= slices; ++i) {
            const double theta = 2 * std::numbers::pi * i / slices;
            // n is a unit vector: theta 0 points to +x, theta 90 degrees to -z, and phi 0 to +y;
            // the position is n scaled by the radius.
            const QVector3D n(float(std::sin(phi) * std::cos(theta)), float(std::cos(phi)),
                float(-std::sin(phi) * std::sin(theta)));
            // v is 1 on the top row (j = 0) and 0 on the bottom row.
            mesh->vertices.push_back({n * radius, n, QVector2D(float(i) / slices, 1.0f - float(j) / stacks)});
        }
    }
    const auto row = quint32(slices + 1);
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            // a is vertex (j, i) and b the one below it in the next row; with slices 4 a row holds
            // 5 vertices, so j = 1, i = 2 gives a = 7, b = 12, and the quad is split into
            // a-b-(b+1) and a-(b+1)-(a+1).
            const quint32 a = quint32(j) * row + quint32(i);
            const quint32 b = a + row;
            for (quint32 index : {a, b, b + 1, a, b + 1, a + 1})
                mesh->triangles.push_back(index);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> squareMesh(float half)
{
    auto mesh = std::make_shared<Mesh>();
    const QVector3D n(0, 0, 1);
    mesh->vertices = {{{-half, -half, 0}, n, {0, 0}}, {{half, -half, 0}, n, {1, 0}},
        {{half, half, 0}, n, {1, 1}}, {{-half, half, 0}, n, {0, 1}}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

std::shared_ptr<Mesh> segmentMesh(QVector3D from, QVector3D to)
{
    auto mesh = std::make_shared<Mesh>();
    // Two vertices joined only by a line index pair; the mesh has no triangles, and the second
    // vertex gets texture coordinate u = 1.
    mesh->vertices = {{from, {0, 0, 1}, {0, 0}}, {to, {0, 0, 1}, {1, 0}}};
    mesh->lines = {0, 1};
    return mesh;
}

RenderCamera perspectiveCamera(QVector3D eye, const QSize& size)
{
    RenderCamera camera;
    camera.view.lookAt(eye, QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    // The aspect is width over height, so 96x96 gives 1 and 64x48 gives 1.333.
    camera.projection.perspective(30.0f, float(size.width()) / float(size.height()), 0.1f, 100.0f);
    return camera;
}

RenderCamera orthoCamera(float half, const QSize& size)
{
    RenderCamera camera;
    camera.view.lookAt(QVector3D(0, 0, 10), QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    const float aspect = float(size.width()) / float(size.height());
    // The x range is widened by the aspect so pixels stay square: half 1 at 64x48 spans x from
    // -1.333 to 1.333 and y from -1 to 1; with the eye at z = 10, near and far keep z from 9.9
    // down to -90 in view.
    camera.projection.ortho(-half * aspect, half * aspect, -half, half, 0.1f, 100.0f);
    return camera;
}

RenderItem unlitItem(std::shared_ptr<Mesh> mesh, QVector4D color)
{
    RenderItem item;
    item.mesh = std::move(mesh);
    // Lighting is switched off and the same colour goes to front, back and lines, so triangles on
    // either side and line segments all draw in exactly that colour.
    item.material.material.noLighting = true;
    item.material.material.front.diffuse = color;
    item.material.material.back.diffuse = color;
    item.lineLook.color = color;
    return item;
}

int countColor(const QImage& image, QRgb rgb)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (rgb & 0xffffff);
    return count;
}

int luminance(QRgb pixel)
{
    // Integer weighted sum with weights that add up to 1000, so white gives 255000 / 1000 = 255
    // and black gives 0.
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

} // namespace orlanda::scene3d::testing
