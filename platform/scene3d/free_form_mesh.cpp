/*
 * Holds imported geometry. Every path into the object goes through setMeshData, which drops index
 * groups that name missing vertices, clears wireEdges, stores the mesh and reports the change.
 * buildMesh then hands out only the vertices, triangles and lines.
 */
#include "platform/scene3d/free_form_mesh.h"

#include "platform/scene3d/mesh_import.h"

namespace orlanda::scene3d {

namespace {

void dropBadIndices(std::vector<quint32>& indices, size_t group, size_t vertexCount)
{
    std::vector<quint32> kept;
    kept.reserve(indices.size());
    // Only whole groups are checked, so a trailing partial group is dropped: seven triangle
    // indices keep at most two triangles. One bad index removes its whole group.
    for (size_t i = 0; i + group <= indices.size(); i += group) {
        bool ok = true;
        for (size_t k = 0; k < group; ++k)
            ok = ok && indices[i + k] < vertexCount;
        if (ok)
            kept.insert(kept.end(), indices.begin() + qsizetype(i),
                        indices.begin() + qsizetype(i + group));
    }
    indices = std::move(kept);
}

} // namespace

void FreeFormMesh::loadFromFile(const QString& path, const MeshImportLimits& limits)
{
    // Emptying first leaves the object empty if importMeshFile throws instead of returning.
    setMeshData(Mesh());
    setMeshData(importMeshFile(path, limits));
}

void FreeFormMesh::setMeshData(Mesh data)
{
    dropBadIndices(data.triangles, 3, data.vertices.size());
    dropBadIndices(data.lines, 2, data.vertices.size());
    data.wireEdges.clear();
    m_data = std::move(data);
    geometryChanged();
}

void FreeFormMesh::buildMesh(Mesh& mesh) const
{
    mesh.vertices = m_data.vertices;
    mesh.triangles = m_data.triangles;
    mesh.lines = m_data.lines;
}

} // namespace orlanda::scene3d
