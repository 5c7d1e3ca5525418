/*
 * Builds and inspects the index lists of a Mesh. MeshBuilder appends vertices and returns their
 * indices, which the add* calls wire into triangles or lines; the oriented variants take their
 * winding from the vertex normals. computeWireEdges() reads finished triangles and merges vertices
 * at one position into corners. It then keeps only border, non-manifold and creased edges.
 */
#include "platform/scene3d/mesh.h"
#include "platform/scene3d/vector_math.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

namespace orlanda::scene3d {

quint64 nextMeshSerial()
{
    static std::atomic<quint64> serial{0};
    // Pre-increment on an atomic, so concurrent callers each get a distinct value; the first call
    // returns 1.
    return ++serial;
}

MeshBounds Mesh::bounds() const
{
    MeshBounds b;
    auto include = [&](quint32 index) {
        // An index past the vertex list is skipped, not read. With no usable index the result
        // stays empty.
        if (index >= vertices.size())
            return;
        const QVector3D& p = vertices[index].position;
        if (b.empty) {
            b.min = b.max = p;
            b.empty = false;
            return;
        }
        b.min = QVector3D(std::min(b.min.x(), p.x()), std::min(b.min.y(), p.y()),
                          std::min(b.min.z(), p.z()));
        b.max = QVector3D(std::max(b.max.x(), p.x()), std::max(b.max.y(), p.y()),
                          std::max(b.max.z(), p.z()));
    };
    for (quint32 i : triangles)
        include(i);
    for (quint32 i : lines)
        include(i);
    return b;
}

namespace {

struct PositionKey {
    quint32 x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const
    {
        // Mixes the three bit patterns by multiplying and xor-ing; equality of the keys still
        // decides matches.
        return size_t(k.x) * 73856093u ^ size_t(k.y) * 19349663u ^ size_t(k.z) * 83492791u;
    }
};

PositionKey keyOf(const QVector3D& p)
{
    // +0.0 and -0.0 are one corner.
    auto bits = [](float v) {
        // The comparison is true for -0.0 too, so both zeros get the +0.0 bit pattern.
        if (v == 0.0f)
            v = 0.0f;
        quint32 b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    return {bits(p.x()), bits(p.y()), bits(p.z())};
}

struct EdgeUse {
    quint32 a, b; // vertex indices of the first triangle that used the edge
    QVector3D firstNormal;
    int uses = 0;
    bool crease = false;
};

} // namespace

void computeWireEdges(Mesh& mesh, float creaseDegrees)
{
    mesh.wireEdges.clear();
    const size_t vertexCount = mesh.vertices.size();
    std::unordered_map<PositionKey, quint32, PositionKeyHash> corners;
    corners.reserve(vertexCount);
    std::vector<quint32> cornerOf(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        // emplace keeps the first id given to a position, so ids run 0, 1, 2 in order of first
        // appearance. Later vertices at that position reuse it.
        auto [it, inserted] =
            corners.emplace(keyOf(mesh.vertices[i].position), quint32(corners.size()));
        cornerOf[i] = it->second;
    }

    // With the default 2 degrees this is about 0.99939. A neighbour whose normal gives a smaller
    // dot marks a crease, and so does one facing the opposite way.
    const float creaseCos = std::cos(creaseDegrees * std::numbers::pi_v<float> / 180.0f);
    std::unordered_map<quint64, EdgeUse> edges;
    edges.reserve(mesh.triangles.size());
    std::vector<quint64> order; // first-use order keeps the output stable
    // t + 2 < size drops a trailing incomplete triangle. Triangles with an index past the vertex
    // list are skipped.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const quint32 v[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
        if (v[0] >= vertexCount || v[1] >= vertexCount || v[2] >= vertexCount)
            continue;
        const QVector3D normal = unit(
            QVector3D::crossProduct(mesh.vertices[v[1]].position - mesh.vertices[v[0]].position,
                                    mesh.vertices[v[2]].position - mesh.vertices[v[0]].position));
        if (normal.isNull())
            continue; // degenerate triangles add no edges of their own
        for (int e = 0; e < 3; ++e) {
            const quint32 a = v[e], b = v[(e + 1) % 3];
            quint32 ca = cornerOf[a], cb = cornerOf[b];
            if (ca == cb)
                continue;
            if (ca > cb)
                std::swap(ca, cb);
            // The smaller corner id goes in the high half, so a-b and b-a reach one entry.
            const quint64 key = (quint64(ca) << 32) | cb;
            auto [it, inserted] = edges.try_emplace(key);
            EdgeUse& use = it->second;
            if (inserted) {
                use.a = a;
                use.b = b;
                use.firstNormal = normal;
                order.push_back(key);
            } else if (QVector3D::dotProduct(use.firstNormal, normal) < creaseCos) {
                use.crease = true;
            }
            ++use.uses;
        }
    }
    for (quint64 key : order) {
        const EdgeUse& use = edges[key];
        // Kept are edges used once (borders), used more than twice, or creased. Example: a quad
        // split into two coplanar triangles has four sides used once and a diagonal used twice
        // with dot 1, so four edges come out.
        if (use.uses != 2 || use.crease) {
            mesh.wireEdges.push_back(use.a);
            mesh.wireEdges.push_back(use.b);
        }
    }
}

quint32 MeshBuilder::addVertex(const QVector3D& position, const QVector3D& normal,
                               const QVector2D& texCoord)
{
    m_mesh.vertices.push_back({position, normal, texCoord});
    return quint32(m_mesh.vertices.size() - 1);
}

quint32 MeshBuilder::addLineVertex(const QVector3D& position)
{
    return addVertex(position, QVector3D());
}

void MeshBuilder::addTriangle(quint32 a, quint32 b, quint32 c)
{
    m_mesh.triangles.insert(m_mesh.triangles.end(), {a, b, c});
}

void MeshBuilder::addQuad(quint32 a, quint32 b, quint32 c, quint32 d)
{
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void MeshBuilder::addOrientedTriangle(quint32 a, quint32 b, quint32 c)
{
    const MeshVertex& va = m_mesh.vertices[a];
    const MeshVertex& vb = m_mesh.vertices[b];
    const MeshVertex& vc = m_mesh.vertices[c];
    // Only exactly equal positions are caught. The indices must name existing vertices, as they
    // are read unchecked.
    if (va.position == vb.position || vb.position == vc.position || va.position == vc.position)
        return;
    const QVector3D face =
        QVector3D::crossProduct(vb.position - va.position, vc.position - va.position);
    // The face normal of the given order is checked against the summed vertex normals. Below zero
    // the order flips to a-c-b; a zero result keeps it.
    if (QVector3D::dotProduct(face, va.normal + vb.normal + vc.normal) < 0.0f)
        addTriangle(a, c, b);
    else
        addTriangle(a, b, c);
}

void MeshBuilder::addOrientedQuad(quint32 a, quint32 b, quint32 c, quint32 d)
{
    addOrientedTriangle(a, b, c);
    addOrientedTriangle(a, c, d);
}

void MeshBuilder::addLine(const QVector3D& from, const QVector3D& to)
{
    // Each line gets two fresh vertices, so segments never share vertices.
    const quint32 a = addLineVertex(from);
    const quint32 b = addLineVertex(to);
    m_mesh.lines.insert(m_mesh.lines.end(), {a, b});
}

void MeshBuilder::addFlatPolygon(const std::vector<QVector3D>& corners, const QVector3D& normal,
                                 const std::vector<QVector2D>& texCoords)
{
    if (corners.size() < 3)
        return;
    const quint32 first = vertexCount();
    for (size_t i = 0; i < corners.size(); ++i)
        addVertex(corners[i], normal, i < texCoords.size() ? texCoords[i] : QVector2D());
    // Fan from the first corner: five corners give (f,f+1,f+2), (f,f+2,f+3) and (f,f+3,f+4).
    // Corners without a texture coordinate got (0,0).
    for (quint32 i = 1; i + 1 < corners.size(); ++i)
        addTriangle(first, first + i, first + i + 1);
}

} // namespace orlanda::scene3d
