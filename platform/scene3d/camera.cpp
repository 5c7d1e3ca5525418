/*
 * A scene camera: setters clamp its lens values, and it aims at a target object or along its own
 * direction. A target set by name before the camera is in a scene stays pending. targetObject
 * looks it up and caches it on a later read. viewMatrix and projectionMatrix derive the view from
 * that aim, and the projection from focal length, film width, near plane and depth of view.
 */
#include "platform/scene3d/camera.h"
#include "platform/scene3d/vector_math.h"

#include "platform/scene3d/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orlanda::scene3d {

namespace {

// A floor for depth of view, near-plane bias and the near plane itself, so the frustum keeps a
// positive near distance and depth.
constexpr float kMinPlane = 1e-4f;

} // namespace

void Camera::setFocalLength(float millimetres)
{
    setParam(m_focalLength, std::max(millimetres, kMinFocalLength));
}

void Camera::setDepthOfView(float depth)
{
    setParam(m_depthOfView, std::max(depth, kMinPlane));
}

void Camera::setNearPlaneBias(float bias)
{
    setParam(m_nearPlaneBias, std::max(bias, kMinPlane));
}

SceneObject* Camera::targetObject() const
{
    // A pending name that matches nothing, or names the camera itself, stays pending and is looked
    // up again on every call.
    if (!m_target && !m_pendingTarget.isEmpty() && scene()) {
        SceneObject* found = scene()->FindObjectByName(m_pendingTarget);
        if (found && found != this) {
            m_target = found;
            m_pendingTarget.clear();
        }
    }
    return m_target;
}

void Camera::setTargetObject(SceneObject* target)
{
    // Any explicit set drops a pending name, even when it then returns early and keeps the old
    // target.
    m_pendingTarget.clear();
    if (target == this || target == m_target)
        return;
    m_target = target;
    notifyChange();
}

QString Camera::targetObjectName() const
{
    if (SceneObject* target = targetObject())
        return target->name();
    return m_pendingTarget;
}

void Camera::setTargetObjectName(const QString& name)
{
    // Without a scene the name waits and nothing is notified. With a scene, an unknown name
    // resolves to nullptr and clears the target.
    if (!scene()) {
        m_target = nullptr;
        m_pendingTarget = name;
        return;
    }
    setTargetObject(scene()->FindObjectByName(name));
}

QVector3D Camera::lookAtPoint() const
{
    if (SceneObject* target = targetObject())
        return target->absolutePosition();
    // With no target, the camera looks one unit along its own direction.
    return absolutePosition() + absoluteDirection();
}

QMatrix4x4 Camera::viewMatrix() const
{
    const QVector3D eye = absolutePosition();
    QVector3D forward = lookAtPoint() - eye;
    // A target sitting at the eye gives no direction, so the camera's own direction is used.
    if (forward.lengthSquared() < 1e-12f)
        forward = absoluteDirection();
    forward = unit(forward);
    QVector3D up = absoluteUpVector();
    if (QVector3D::crossProduct(forward, up).lengthSquared() < 1e-12f) {
        // Looking straight along the up vector: any other up keeps the view defined.
        up = std::abs(forward.z()) < 0.9f ? QVector3D(0.0f, 0.0f, 1.0f)
                                          : QVector3D(1.0f, 0.0f, 0.0f);
    }
    QMatrix4x4 view;
    view.lookAt(eye, eye + forward, up);
    return view;
}

float Camera::nearPlane() const
{
    // The near plane is a tenth of the bias, so bias 1 gives 0.1.
    return std::max(0.1f * m_nearPlaneBias, kMinPlane);
}

float Camera::farPlane() const
{
    // The far plane lies depth of view beyond the near plane, not at that distance from the eye.
    return nearPlane() + m_depthOfView;
}

float Camera::fieldOfView() const
{
    // The angle of view across the film width, in degrees.
    const float halfTan = kFilmWidth * 0.5f / std::max(m_focalLength, kMinFocalLength);
    return 2.0f * std::atan(halfTan) * 180.0f / std::numbers::pi_v<float>;
}

QMatrix4x4 Camera::projectionMatrix(const QSize& viewport) const
{
    // A zero-sized viewport is treated as 1 pixel so the ratios stay finite.
    const float width = float(std::max(viewport.width(), 1));
    const float height = float(std::max(viewport.height(), 1));
    const float zNear = nearPlane();
    const float halfLong = zNear * kFilmWidth * 0.5f / std::max(m_focalLength, kMinFocalLength);
    // The longer viewport side gets the full film angle. At 800×400, halfX is halfLong and halfY
    // is halfLong / 2; at 400×800 the two swap.
    const float halfX = width >= height ? halfLong : halfLong * width / height;
    const float halfY = width >= height ? halfLong * height / width : halfLong;
    QMatrix4x4 projection;
    projection.frustum(-halfX, halfX, -halfY, halfY, zNear, farPlane());
    return projection;
}

} // namespace orlanda::scene3d
