#pragma once

// The geometry every scene object kind produces, and how a renderer consumes it.
//
// - Space: the object's local space. The renderer places it with the object's
//   SceneObject::absoluteMatrix() (model matrix); normals go through its normal matrix.
// - Triangles: three indices into `vertices` per triangle, counter-clockwise seen from the
//   front (outside) of the surface. Each vertex carries its own normal (already smoothed or
//   flat as the kind wants; flat faces have their own copies of shared corners) and a
//   texture coordinate. Normals have unit length; they point to the front side.
// - Lines: two indices into `vertices` per segment (grids, line objects, the edges of a
//   shown dummy cube). Their vertices have a zero normal and are drawn unlit in the
//   object's SceneObject::lineLook().
// - Wire edges: two indices per edge, the outline of the surface without the diagonals that
//   split flat polygons into triangles (feature and border edges). The hidden-line
//   selection look draws these; computeWireEdges() fills them.
// - Caching: SceneObject::mesh() builds the mesh on first use and again only after a
//   change of a parameter that shapes it. Every built mesh gets a new `serial`
//   (process-wide), so a GPU copy is stale exactly when its serial differs.
//
//   std::shared_ptr<const Mesh> m = object->mesh();
//   if (m->serial != gpu.serial) gpu.upload(*m);

#include <QVector2D>
#include <QVector3D>

#include <memory>
#include <vector>

namespace orlanda::scene3d {

struct MeshVertex {
    QVector3D position;
    QVector3D normal;
    QVector2D texCoord;
    bool operator==(const MeshVertex&) const = default;
};

struct MeshBounds {
    QVector3D min;
    QVector3D max;
    bool empty = true;
    QVector3D center() const { return (min + max) * 0.5f; }
    // Radius of the sphere around center() that holds the box.
    float radius() const { return empty ? 0.0f : (max - min).length() * 0.5f; }
};

// A new value on every call, process-wide.
quint64 nextMeshSerial();

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<quint32> triangles;
    std::vector<quint32> lines;
    std::vector<quint32> wireEdges;
    quint64 serial = nextMeshSerial();

    size_t triangleCount() const { return triangles.size() / 3; }
    size_t lineCount() const { return lines.size() / 2; }
    bool isEmpty() const { return triangles.empty() && lines.empty(); }
    // Bounds of every vertex used by a triangle or a line.
    MeshBounds bounds() const;
};

// Fills mesh.wireEdges: every edge of a triangle except those between two triangles that
// lie in one plane (within `creaseDegrees`), so a quad shows as four edges, not five.
// Corners are matched by position, so flat-shaded meshes with split vertices work too.
void computeWireEdges(Mesh& mesh, float creaseDegrees = 2.0f);

// Appends to a mesh while it is being built; indices are relative to the mesh as a whole.
class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& mesh) : m_mesh(mesh) {}

    quint32 addVertex(const QVector3D& position, const QVector3D& normal,
                      const QVector2D& texCoord = {});
    quint32 addLineVertex(const QVector3D& position);
    void addTriangle(quint32 a, quint32 b, quint32 c);
    // Two triangles a-b-c and a-c-d; a, b, c, d counter-clockwise.
    void addQuad(quint32 a, quint32 b, quint32 c, quint32 d);
    void addLine(const QVector3D& from, const QVector3D& to);
    // Two triangles a-b-c and a-c-d, each wound so that it faces the way its vertex normals
    // point; a triangle with two corners in one place is left out.
    void addOrientedQuad(quint32 a, quint32 b, quint32 c, quint32 d);
    void addOrientedTriangle(quint32 a, quint32 b, quint32 c);
    // A flat polygon with its own vertices, counter-clockwise around `normal`, as a fan.
    void addFlatPolygon(const std::vector<QVector3D>& corners, const QVector3D& normal,
                        const std::vector<QVector2D>& texCoords = {});
    quint32 vertexCount() const { return quint32(m_mesh.vertices.size()); }
    Mesh& mesh() { return m_mesh; }

private:
    Mesh& m_mesh;
};

} // namespace orlanda::scene3d
