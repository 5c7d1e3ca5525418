#pragma once

// A mesh read from a file of another program (see mesh_import.h). The streams carry its
// geometry, so a saved scene keeps it without the original file.

#include "platform/scene3d/mesh_import.h"
#include "platform/scene3d/scene_object.h"

namespace orlanda::scene3d {

class FreeFormMesh : public SceneObject {
    Q_OBJECT

public:
    FreeFormMesh() = default;
    ObjectKind kind() const override { return ObjectKind::FreeFormMesh; }
    qint64 meshSizeEstimate() const override { return qint64(m_data.vertices.size()); }

    // Replaces the geometry with the file's. On failure the object is left empty and
    // MeshImportError carries the reason.
    void loadFromFile(const QString& path, const MeshImportLimits& limits = {});
    // Triangles and lines that refer past the vertices are dropped.
    void setMeshData(Mesh data);
    const Mesh& meshData() const { return m_data; }

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    Mesh m_data;
};

} // namespace orlanda::scene3d
