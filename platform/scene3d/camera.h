#pragma once

// A camera: looks at its target object when it has one, else along its direction.
//
// FocalLength is in millimetres of a 36 mm wide picture: the longer side of the viewport
// sees 2 * atan(18 / FocalLength) (40 degrees at 50 mm, 20 at 100 mm), whatever the
// viewport's size in pixels, so a render at any resolution shows what the viewer shows.
// The near plane lies 0.1 * NearPlaneBias in front of the camera, the far plane
// DepthOfView behind the near plane.

#include "platform/scene3d/scene_object.h"

#include <QSize>

namespace orlanda::scene3d {

class Camera : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float FocalLength READ focalLength WRITE setFocalLength)
    Q_PROPERTY(float DepthOfView READ depthOfView WRITE setDepthOfView)
    Q_PROPERTY(float NearPlaneBias READ nearPlaneBias WRITE setNearPlaneBias)
    // By name, for property grids; streams write the target by hand once every object
    // exists.
    Q_PROPERTY(QString TargetObject READ targetObjectName WRITE setTargetObjectName STORED false)

public:
    static constexpr float kFilmWidth = 36.0f;
    static constexpr float kMinFocalLength = 1.0f;

    Camera() = default;
    ObjectKind kind() const override { return ObjectKind::Camera; }
    bool drawsMesh() const override { return false; }

    float focalLength() const { return m_focalLength; }
    void setFocalLength(float millimetres); // at least kMinFocalLength
    float depthOfView() const { return m_depthOfView; }
    void setDepthOfView(float depth); // positive
    float nearPlaneBias() const { return m_nearPlaneBias; }
    void setNearPlaneBias(float bias); // positive

    SceneObject* targetObject() const;
    void setTargetObject(SceneObject* target); // itself is refused
    QString targetObjectName() const;
    // Looks the name up in the camera's scene. Outside a scene (a camera just read from a
    // stream) the name is kept and looked up once the camera is in one.
    void setTargetObjectName(const QString& name);

    // The point looked at: the target's world position, or one unit along the direction.
    QVector3D lookAtPoint() const;
    QMatrix4x4 viewMatrix() const;
    QMatrix4x4 projectionMatrix(const QSize& viewport) const;
    float nearPlane() const;
    float farPlane() const;
    // Full angle, in degrees, that the longer side of the viewport sees.
    float fieldOfView() const;

protected:
    void buildMesh(Mesh&) const override {}

private:
    float m_focalLength = 50.0f;
    float m_depthOfView = 100.0f;
    float m_nearPlaneBias = 1.0f;
    mutable QPointer<SceneObject> m_target;
    mutable QString m_pendingTarget;
};

} // namespace orlanda::scene3d
