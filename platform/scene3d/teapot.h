#pragma once

// The classic teapot: its bicubic patches tessellated into Subdivisions x Subdivisions
// quads each. It stands on the XZ plane centred at the origin (about 1.6 long with spout
// and handle, 0.8 high), spout towards +X. A flat ring closes the classic patches' gap
// between lid and lip, so the pot's surface is closed.

#include "platform/scene3d/scene_object.h"

namespace orlanda::scene3d {

class Teapot : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(int Subdivisions READ subdivisions WRITE setSubdivisions)

public:
    static constexpr int kMaxSubdivisions = 64;
    static constexpr int kPatchCount = 36; // the patches after mirroring, seat included
    static constexpr float kScale = 0.25f;

    Teapot() = default;
    ObjectKind kind() const override { return ObjectKind::Teapot; }
    qint64 meshSizeEstimate() const override;

    int subdivisions() const { return m_subdivisions; }
    void setSubdivisions(int subdivisions); // 1..kMaxSubdivisions

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    int m_subdivisions = 8;
};

} // namespace orlanda::scene3d
