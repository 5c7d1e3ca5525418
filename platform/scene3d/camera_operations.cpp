/*
 * Camera moves driven by the mouse. Each operation reads the camera's world position and the point
 * it looks at, works out a new world position, and writes it back through setAbsolutePosition.
 * lookAt turns the stored direction towards a world point, expressed in the parent's space.
 * eyeFrame builds a perpendicular forward, right and up frame from the camera's current pose,
 * which the eye-space moves and the orbit's pole case use. The zoom functions only compute factors
 * of the kind adjustDistanceToTarget takes.
 */
#include "platform/scene3d/camera_operations.h"

#include "platform/scene3d/vector_math.h"

#include <QQuaternion>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orlanda::scene3d {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct EyeFrame {
    QVector3D forward, right, up;
};

EyeFrame eyeFrame(const Camera& camera)
{
    // A camera sitting on its look-at point gives a zero difference, and the null check then falls
    // back to the stored direction.
    QVector3D forward = unit(camera.lookAtPoint() - camera.absolutePosition());
    if (forward.isNull())
        forward = camera.absoluteDirection();
    // When forward is parallel to the up vector the cross product is null, so world +Z stands in.
    // Up is then rebuilt from right and forward so that the three are perpendicular.
    QVector3D right = unit(QVector3D::crossProduct(forward, camera.absoluteUpVector()));
    if (right.isNull())
        right = unit(QVector3D::crossProduct(forward, QVector3D(0.0f, 0.0f, 1.0f)));
    return {forward, right, QVector3D::crossProduct(right, forward)};
}

// Points the camera at a world point (its direction, in its parent's space).
void lookAt(Camera& camera, const QVector3D& world)
{
    // Both points go through worldToParent before they are subtracted, so the parent's translation
    // cancels. A point at the camera leaves the direction as it was.
    const QVector3D fromParent =
        camera.worldToParent(world) - camera.worldToParent(camera.absolutePosition());
    if (!fromParent.isNull())
        camera.setDirection(unit(fromParent));
}

} // namespace

void orbitAroundTarget(Camera& camera, float pitchDegrees, float turnDegrees)
{
    const QVector3D center = camera.lookAtPoint();
    const QVector3D eye = camera.absolutePosition();
    QVector3D offset = eye - center;
    const float distance = offset.length();
    // A camera on its centre has no offset to rotate, so nothing moves.
    if (distance <= 0.0f)
        return;
    const QVector3D up = camera.absoluteUpVector();

    offset = QQuaternion::fromAxisAndAngle(up, turnDegrees).rotatedVector(offset);

    // Height above the "equator" as the angle from the up vector; raising the camera
    // brings it closer to the up vector.
    const float cosine = std::clamp(QVector3D::dotProduct(unit(offset), up), -1.0f, 1.0f);
    // Example: a camera level with the centre has a polar angle of pi/2, and pitchDegrees 30 gives
    // pi/2 - pi/6, that is 60 degrees from the up vector. A pitch that would pass the pole stops
    // at kOrbitPoleMargin.
    const float polar = std::clamp(std::acos(cosine) - pitchDegrees * kPi / 180.0f,
                                   kOrbitPoleMargin, kPi - kOrbitPoleMargin);
    // The part of the offset perpendicular to up gives the horizontal heading that the move keeps.
    // It vanishes when the camera sits exactly on the up axis.
    QVector3D around = unit(offset - up * QVector3D::dotProduct(offset, up));
    if (around.isNull()) // right over the pole: go down on the side the camera faces away
        around = unit(-eyeFrame(camera).up);
    // The offset is rebuilt from the clamped polar angle and the heading, then scaled by the old
    // distance.
    const QVector3D moved = (up * std::cos(polar) + around * std::sin(polar)) * distance;

    camera.setAbsolutePosition(center + moved);
    // Runs after the move, so the direction points from the new position to the centre.
    lookAt(camera, center);
}

void adjustDistanceToTarget(Camera& camera, float ratio)
{
    const QVector3D center = camera.lookAtPoint();
    const QVector3D eye = camera.absolutePosition();
    // Example: ratio 0.5 halves the distance, 2 doubles it, and 1 leaves the camera in place.
    camera.setAbsolutePosition(center + (eye - center) * ratio);
}

float distanceToTarget(const Camera& camera)
{
    return (camera.absolutePosition() - camera.lookAtPoint()).length();
}

float dragZoomRatio(float upwardPixels, float intensity)
{
    // Example: 17 pixels up at intensity 1 give 1.1, 34 pixels give 1.21, and 17 pixels down give
    // about 0.909.
    return std::pow(1.1f, upwardPixels / 17.0f / intensity);
}

float wheelZoomRatio(int wheelDelta)
{
    // One notch of 120 gives 1.1 and minus 120 gives about 0.909. A half notch from a fine-grained
    // wheel gives 1.1 to the power 0.5.
    return std::pow(1.1f, float(wheelDelta) / 120.0f);
}

QVector3D groundDelta(const Camera& camera, float deltaX, float deltaY, float ratio)
{
    const QVector3D f = camera.targetObject()
                            ? camera.targetObject()->absolutePosition() - camera.absolutePosition()
                            : camera.absoluteDirection();
    const float l = std::sqrt(f.x() * f.x() + f.z() * f.z());
    // Dividing by l keeps only the horizontal heading of f, so the step does not grow with the
    // distance to the target. Example: f = (0, 0, -2), ratio 1, deltaX 4 and deltaY 0 give k 0.5,
    // a 2, b 0 and the result (4, 0, 0). With deltaY 4 instead the result is (0, 0, -4), along the
    // view.
    const float k = l <= 1e-10f ? ratio : ratio / l;
    const float a = deltaX * k, b = deltaY * k;
    return QVector3D(-f.z() * a + f.x() * b, 0.0f, f.z() * b + f.x() * a);
}

void moveInEyeSpace(Camera& camera, float forward, float right, float up)
{
    const EyeFrame frame = eyeFrame(camera);
    const QVector3D step = frame.forward * forward + frame.right * right + frame.up * up;
    camera.setAbsolutePosition(camera.absolutePosition() + step);
}

void moveTargetInEyeSpace(Camera& camera, float forward, float right, float up)
{
    // Without a target there is nothing to move. The step uses the camera's frame, so the target
    // follows screen directions while the camera stays put.
    SceneObject* target = camera.targetObject();
    if (!target)
        return;
    const EyeFrame frame = eyeFrame(camera);
    const QVector3D step = frame.forward * forward + frame.right * right + frame.up * up;
    target->setAbsolutePosition(target->absolutePosition() + step);
}

} // namespace orlanda::scene3d
