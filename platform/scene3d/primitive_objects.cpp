/*
 * Holds the setters and mesh builders of the primitive solids. Each setter limits its input, by
 * raising negative sizes to zero or clamping counts and angles, before passing the result to
 * setShapeParam. Each buildMesh wraps the given Mesh in a MeshBuilder. Cube, sphere and
 * dodecahedron use shared shape helpers, the plane emits a single textured quad, and the disk and
 * torus build their own vertex grids. In those grids each row holds count+1 vertices, so the last
 * column repeats the first position with its own texture coordinate, and quads join neighbouring
 * rows.
 */
#include "platform/scene3d/primitive_objects.h"

#include "platform/scene3d/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orlanda::scene3d {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Negative sizes become 0, so a mesh never turns inside out from a negative width or radius.
float nonNegative(float v)
{
    return std::max(v, 0.0f);
}

} // namespace

void Cube::setCubeWidth(float width)
{
    // Only one axis changes. The copy keeps the other two, and the whole vector goes through
    // setShapeParam.
    QVector3D size = m_size;
    size.setX(nonNegative(width));
    setShapeParam(m_size, size);
}

void Cube::setCubeHeight(float height)
{
    QVector3D size = m_size;
    size.setY(nonNegative(height));
    setShapeParam(m_size, size);
}

void Cube::setCubeDepth(float depth)
{
    QVector3D size = m_size;
    size.setZ(nonNegative(depth));
    setShapeParam(m_size, size);
}

void Cube::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    addBox(builder, QVector3D(), m_size);
}

void Sphere::setRadius(float radius)
{
    setShapeParam(m_radius, nonNegative(radius));
}

void Sphere::setSlices(int slices)
{
    // A sphere needs at least 3 slices to have volume, so 1 becomes 3 and 1000 becomes kMaxSlices
    // (256).
    setShapeParam(m_slices, std::clamp(slices, 3, kMaxSlices));
}

void Sphere::setStacks(int stacks)
{
    setShapeParam(m_stacks, std::clamp(stacks, 2, kMaxStacks));
}

void Sphere::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    addUvSphere(builder, QVector3D(), m_radius, m_slices, m_stacks);
}

void Plane::setWidth(float width)
{
    setShapeParam(m_width, nonNegative(width));
}

void Plane::setHeight(float height)
{
    setShapeParam(m_height, nonNegative(height));
}

void Plane::setXTiles(int tiles)
{
    // At least one tile, so the texture always spans the plane once.
    setShapeParam(m_xTiles, std::clamp(tiles, 1, kMaxTiles));
}

void Plane::setYTiles(int tiles)
{
    setShapeParam(m_yTiles, std::clamp(tiles, 1, kMaxTiles));
}

void Plane::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    // These are half extents, so the rectangle is centred on the origin: a width of 2 runs x from
    // -1 to 1.
    const float x = m_width * 0.5f, y = m_height * 0.5f;
    // Texture coordinates run from 0 to the tile count, so with xTiles 3 the texture repeats three
    // times across.
    const float u = float(m_xTiles), v = float(m_yTiles);
    builder.addFlatPolygon({{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}}, {0, 0, 1},
                           {{0, 0}, {u, 0}, {u, v}, {0, v}});
}

void Disk::setInnerRadius(float radius)
{
    setShapeParam(m_innerRadius, nonNegative(radius));
}

void Disk::setOuterRadius(float radius)
{
    setShapeParam(m_outerRadius, nonNegative(radius));
}

void Disk::setSlices(int slices)
{
    setShapeParam(m_slices, std::clamp(slices, 3, kMaxSlices));
}

void Disk::setLoops(int loops)
{
    setShapeParam(m_loops, std::clamp(loops, 1, kMaxStacks));
}

void Disk::setSweepAngle(float degrees)
{
    setShapeParam(m_sweepAngle, std::clamp(degrees, -360.0f, 360.0f));
}

void Disk::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    // The radii are reordered, so an inner radius larger than the outer one still gives a ring.
    const float inner = std::min(m_innerRadius, m_outerRadius);
    const float outer = std::max(m_innerRadius, m_outerRadius);
    const quint32 first = builder.vertexCount();
    const QVector3D normal(0.0f, 0.0f, 1.0f);
    // The outer edge maps to 0.5 from the texture centre: with outer 2 the scale is 0.25 and x = 2
    // gives u = 1. A zero outer radius uses scale 0 instead of dividing by zero.
    const float texScale = outer > 0.0f ? 0.5f / outer : 0.0f;
    for (int k = 0; k <= m_loops; ++k) {
        // Rings are evenly spaced: inner 0, outer 1 and 2 loops give r = 0, 0.5 and 1.
        const float r = inner + (outer - inner) * float(k) / float(m_loops);
        for (int j = 0; j <= m_slices; ++j) {
            const float a =
                (m_startAngle + m_sweepAngle * float(j) / float(m_slices)) * kPi / 180.0f;
            // A full turn closes exactly on its first corner.
            const bool seam = j == m_slices && std::abs(m_sweepAngle) == 360.0f;
            // Reusing the start angle avoids float drift, so the last column lands exactly on the
            // first.
            const float x = r * std::cos(seam ? m_startAngle * kPi / 180.0f : a);
            const float y = r * std::sin(seam ? m_startAngle * kPi / 180.0f : a);
            builder.addVertex({x, y, 0.0f}, normal, {0.5f + x * texScale, 0.5f + y * texScale});
        }
    }
    // Stride between rings: each ring holds m_slices + 1 vertices.
    const quint32 row = quint32(m_slices + 1);
    // A negative sweep walks the angles clockwise, so the winding is reversed to keep faces toward
    // +Z.
    const bool clockwise = m_sweepAngle < 0.0f;
    for (int k = 0; k < m_loops; ++k) {
        for (int j = 0; j < m_slices; ++j) {
            // a is ring k at column j, b is the same column one ring out, c is the next column on
            // that ring, and d is the next column on ring k.
            const quint32 a = first + quint32(k) * row + quint32(j);
            const quint32 b = a + row, c = b + 1, d = a + 1;
            // a, b, c, d run counter-clockwise for a positive sweep.
            if (k == 0 && inner == 0.0f) {
                if (clockwise)
                    builder.addTriangle(a, c, b);
                else
                    builder.addTriangle(a, b, c);
            } else if (clockwise) {
                builder.addQuad(a, d, c, b);
            } else {
                builder.addQuad(a, b, c, d);
            }
        }
    }
}

void Torus::setMajorRadius(float radius)
{
    setShapeParam(m_majorRadius, nonNegative(radius));
}

void Torus::setMinorRadius(float radius)
{
    setShapeParam(m_minorRadius, nonNegative(radius));
}

void Torus::setRings(int rings)
{
    setShapeParam(m_rings, std::clamp(rings, 3, kMaxSlices));
}

void Torus::setSides(int sides)
{
    setShapeParam(m_sides, std::clamp(sides, 3, kMaxSlices));
}

void Torus::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    for (int i = 0; i <= m_rings; ++i) {
        // u gives the direction of ring i around the Z axis, and v gives the angle around the
        // tube.
        const CircleStep u = circleStep(i, m_rings);
        const QVector3D around(u.cos, u.sin, 0.0f);
        for (int j = 0; j <= m_sides; ++j) {
            const CircleStep v = circleStep(j, m_sides);
            // The unit normal blends the outward direction with Z by the tube angle. Scaling it by
            // the minor radius and adding the point on the major circle gives the surface point.
            const QVector3D n = around * v.cos + QVector3D(0.0f, 0.0f, v.sin);
            builder.addVertex(around * m_majorRadius + n * m_minorRadius, n,
                              {float(i) / float(m_rings), float(j) / float(m_sides)});
        }
    }
    const quint32 row = quint32(m_sides + 1);
    for (int i = 0; i < m_rings; ++i) {
        for (int j = 0; j < m_sides; ++j) {
            // Same grid indexing as the disk: a + row is the next ring and a + 1 is the next side.
            const quint32 a = quint32(i) * row + quint32(j);
            builder.addQuad(a, a + row, a + row + 1, a + 1);
        }
    }
}

void Dodecahedron::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    // The dodecahedron's size is fixed by kCircumradius and has no settable parameters.
    addDodecahedron(builder, QVector3D(), kCircumradius);
}

} // namespace orlanda::scene3d
