/*
 * Generates the basic surfaces that object kinds combine into meshes: boxes, UV spheres,
 * dodecahedra, cone-frustum sides and flat rings, each appended to a MeshBuilder. The generators
 * that build their own indices take builder.vertexCount() first and index from it, so shapes can
 * be stacked in one builder in any order. The round shapes take their angles from circleStep, so
 * seams close exactly. Lathe sides and ring caps are built around the Y axis at the origin, and
 * transformVertices then moves the vertices added since a given index into place.
 */
#include "platform/scene3d/mesh_shapes.h"
#include "platform/scene3d/vector_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orlanda::scene3d {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

} // namespace

CircleStep circleStep(int step, int steps)
{
    // Any step at or past the end wraps to step 0, so it returns exactly the first sin and cos.
    // Computing 2π instead would leave rounding error, and the seam vertices would not coincide.
    if (step >= steps)
        step = 0;
    // Example: step 3 of 12 gives a = π/2, so sin 1 and cos about 0. Step 0 gives sin 0 and cos 1,
    // which places lathe and ring vertices on +Z first.
    const float a = kTwoPi * float(step) / float(steps);
    return {std::sin(a), std::cos(a)};
}

void addBox(MeshBuilder& builder, const QVector3D& center, const QVector3D& size)
{
    // Half extents, because corners lie on either side of the centre.
    const QVector3D h = size * 0.5f;
    struct Face {
        QVector3D normal, u, v; // u x v = normal, so u then v runs counter-clockwise
    };
    const std::array<Face, 6> faces = {{
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    }};
    for (const Face& f : faces) {
        // Each face centre lies half the size out along the normal. The corners are the centre ±
        // du ± dv, listed u then v so the quad winds counter-clockwise from outside. For the +Z
        // face of a unit cube at the origin the centre is (0, 0, 0.5) and the first corner is
        // (-0.5, -0.5, 0.5).
        const QVector3D c = center + f.normal * h;
        const QVector3D du = f.u * h;
        const QVector3D dv = f.v * h;
        builder.addFlatPolygon({c - du - dv, c + du - dv, c + du + dv, c - du + dv}, f.normal,
                               {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    }
}

void addUvSphere(MeshBuilder& builder, const QVector3D& center, float radius, int slices,
                 int stacks)
{
    const quint32 first = builder.vertexCount();
    for (int i = 0; i <= stacks; ++i) {
        // phi runs from 0 at the +Y pole to π at the -Y pole.
        const float phi = std::numbers::pi_v<float> * float(i) / float(stacks);
        for (int j = 0; j <= slices; ++j) {
            const CircleStep a = circleStep(j, slices);
            QVector3D n(std::sin(phi) * a.sin, std::cos(phi), std::sin(phi) * a.cos);
            // Poles get an exact ±Y normal, so the x and z left over by rounding sin(π) disappear.
            if (i == 0 || i == stacks)
                n = QVector3D(0.0f, i == 0 ? 1.0f : -1.0f, 0.0f);
            // The pole and the seam column are repeated once per slice with their own texture u,
            // so the texture does not smear across a shared vertex.
            builder.addVertex(center + n * radius, n,
                              {float(j) / float(slices), 1.0f - float(i) / float(stacks)});
        }
    }
    // slices + 1 vertices per ring, because the seam column appears twice (u = 0 and u = 1).
    const quint32 row = quint32(slices + 1);
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const quint32 a = first + quint32(i) * row + quint32(j);
            const quint32 b = a + row, c = b + 1, d = a + 1;
            // In the top row a and d are both the top pole, so only a-b-c is a real triangle. In
            // the bottom row b and c are the bottom pole, so a-b-d is used. With 4 slices and 3
            // stacks this gives 4 + 4 + 8 = 16 triangles.
            if (i == 0)
                builder.addTriangle(a, b, c);
            else if (i == stacks - 1)
                builder.addTriangle(a, b, d);
            else
                builder.addQuad(a, b, c, d);
        }
    }
}

void addDodecahedron(MeshBuilder& builder, const QVector3D& center, float circumradius)
{
    // The faces of a dodecahedron sit over the corners of an icosahedron; its corners are
    // the centres of the icosahedron's faces.
    const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f;
    // The icosahedron's 12 corners are cyclic permutations of (0, ±1, ±phi), and at this scale
    // every edge is 2 long.
    std::array<QVector3D, 12> ico;
    int k = 0;
    for (float s1 : {-1.0f, 1.0f}) {
        for (float s2 : {-1.0f, 1.0f}) {
            ico[size_t(k++)] = {0.0f, s1, s2 * phi};
            ico[size_t(k++)] = {s1, s2 * phi, 0.0f};
            ico[size_t(k++)] = {s2 * phi, 0.0f, s1};
        }
    }
    std::vector<std::array<int, 3>> icoFaces;
    // Two corners share an edge when they are 2 apart, within a tolerance for float rounding.
    auto adjacent = [&](int a, int b) {
        return std::abs((ico[size_t(a)] - ico[size_t(b)]).length() - 2.0f) < 1e-3f;
    };
    // Every triple of mutually adjacent corners is one of the icosahedron's 20 faces. Taking a < b
    // < c finds each triple once.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            for (int c = b + 1; c < 12; ++c)
                if (adjacent(a, b) && adjacent(b, c) && adjacent(a, c))
                    icoFaces.push_back({a, b, c});
    // Each icosahedron corner becomes one pentagon of the dodecahedron. The normal points at that
    // corner, and the centroids of the five faces around it become the pentagon's corners, pushed
    // out to the circumradius.
    for (int v = 0; v < 12; ++v) {
        const QVector3D normal = unit(ico[size_t(v)]);
        std::vector<QVector3D> corners;
        for (const auto& f : icoFaces) {
            if (f[0] == v || f[1] == v || f[2] == v) {
                const QVector3D centroid =
                    (ico[size_t(f[0])] + ico[size_t(f[1])] + ico[size_t(f[2])]) / 3.0f;
                corners.push_back(unit(centroid) * circumradius);
            }
        }
        // The first corner, projected into the face plane, marks angle 0. atan2 of the cross and
        // dot products measures each corner's angle counter-clockwise about the normal, so sorting
        // by it winds the pentagon front-facing.
        const QVector3D ref = (corners[0] - normal * QVector3D::dotProduct(corners[0], normal));
        auto angle = [&](const QVector3D& p) {
            return std::atan2(QVector3D::dotProduct(QVector3D::crossProduct(ref, p), normal),
                              QVector3D::dotProduct(ref, p));
        };
        std::sort(corners.begin(), corners.end(),
                  [&](const QVector3D& a, const QVector3D& b) { return angle(a) < angle(b); });
        // The offset is added only after sorting, because the angles are measured about the
        // origin.
        for (QVector3D& c : corners)
            c += center;
        builder.addFlatPolygon(corners, normal);
    }
}

void addLatheSide(MeshBuilder& builder, float r0, float y0, float r1, float y1, int slices,
                  int stacks, bool inward)
{
    // Normal in the (radius, height) plane: the profile direction turned outwards.
    QVector2D n2(y1 - y0, -(r1 - r0));
    // Example: a cone side from r0 = 1 at y0 = 0 to r1 = 0 at y1 = 2 gives n2 = (2, 1), about
    // (0.894, 0.447) as a unit vector, pointing outward and up.
    n2 = unit(n2);
    if (inward)
        n2 = -n2;
    const quint32 first = builder.vertexCount();
    auto radiusAt = [&](int i) {
        // The ends exactly, so caps meet the side without cracks.
        return i == 0 ? r0 : i == stacks ? r1 : r0 + (r1 - r0) * float(i) / float(stacks);
    };
    for (int i = 0; i <= stacks; ++i) {
        const float t = float(i) / float(stacks);
        const float r = radiusAt(i);
        // Like the radius, the height is exact at both ends.
        const float y = i == 0 ? y0 : i == stacks ? y1 : y0 + (y1 - y0) * t;
        for (int j = 0; j <= slices; ++j) {
            const CircleStep a = circleStep(j, slices);
            // The normal turns around Y with the position: its radial part n2.x is spread over sin
            // and cos, and n2.y stays as the height part.
            builder.addVertex({r * a.sin, y, r * a.cos}, {n2.x() * a.sin, n2.y(), n2.x() * a.cos},
                              {float(j) / float(slices), t});
        }
    }
    const quint32 row = quint32(slices + 1);
    for (int i = 0; i < stacks; ++i) {
        // A ring of radius 0 collapses to one point, the apex. If the lower ring is a point, a and
        // b coincide and a-b-c is skipped. If the upper ring is a point, c and d coincide and
        // a-c-d is skipped.
        const bool pointBelow = radiusAt(i) == 0.0f;
        const bool pointAbove = radiusAt(i + 1) == 0.0f;
        for (int j = 0; j < slices; ++j) {
            // a, b along the lower ring, d, c above them; a-b-c-d faces outwards.
            const quint32 a = first + quint32(i) * row + quint32(j);
            const quint32 b = a + 1, c = a + row + 1, d = a + row;
            if (!pointBelow)
                inward ? builder.addTriangle(a, c, b) : builder.addTriangle(a, b, c);
            if (!pointAbove)
                inward ? builder.addTriangle(a, d, c) : builder.addTriangle(a, c, d);
        }
    }
}

void addRingCap(MeshBuilder& builder, float y, float innerRadius, float outerRadius, int slices,
                bool facingUp)
{
    const QVector3D normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    const quint32 first = builder.vertexCount();
    // Scales texture coordinates so the outer rim spans 0 to 1 around the centre at 0.5. It is 0
    // when the outer radius is 0, avoiding a division by zero.
    const float texScale = outerRadius > 0.0f ? 0.5f / outerRadius : 0.0f;
    // The inner ring comes first, then the outer. With an inner radius of 0 the inner ring is
    // slices + 1 copies of the centre.
    for (float r : {innerRadius, outerRadius}) {
        for (int j = 0; j <= slices; ++j) {
            const CircleStep a = circleStep(j, slices);
            builder.addVertex({r * a.sin, y, r * a.cos}, normal,
                              {0.5f + r * a.sin * texScale, 0.5f + r * a.cos * texScale});
        }
    }
    const quint32 row = quint32(slices + 1);
    for (int j = 0; j < slices; ++j) {
        const quint32 in0 = first + quint32(j), in1 = in0 + 1;
        const quint32 out0 = in0 + row, out1 = out0 + 1;
        // Seen from above, angles grow counter-clockwise.
        if (facingUp) {
            // For a disk, in0 and in1 are both the centre, so each slice is one triangle.
            if (innerRadius > 0.0f)
                builder.addQuad(in0, out0, out1, in1);
            else
                builder.addTriangle(in0, out0, out1);
        } else {
            // Facing down reverses the order, so the winding stays counter-clockwise seen from
            // below.
            if (innerRadius > 0.0f)
                builder.addQuad(in0, in1, out1, out0);
            else
                builder.addTriangle(in0, out1, out0);
        }
    }
}

void transformVertices(Mesh& mesh, size_t firstVertex, const QMatrix4x4& rigid)
{
    // map applies the whole matrix to positions, and mapVector applies only its rotation part to
    // normals. Normals are not renormalised, so they stay unit length only under a rigid matrix.
    for (size_t i = firstVertex; i < mesh.vertices.size(); ++i) {
        MeshVertex& v = mesh.vertices[i];
        v.position = rigid.map(v.position);
        v.normal = rigid.mapVector(v.normal);
    }
}

} // namespace orlanda::scene3d
