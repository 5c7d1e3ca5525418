#pragma once

// The ray from a camera through a point of its viewport, and where it meets the planes
// x = c, y = c or z = c (dragging objects on a plane, creating points on the ground).

#include "platform/scene3d/camera.h"

#include <QPointF>
#include <QSize>

#include <optional>

namespace orlanda::scene3d {

struct ViewRay {
    QVector3D origin;    // on the near plane
    QVector3D direction; // unit length, into the scene
};

enum class Axis { X, Y, Z };

// `windowPoint` is in viewport pixels with the origin at the bottom left.
ViewRay viewRayThrough(const Camera& camera, const QSize& viewport, const QPointF& windowPoint);

// Where the ray meets the plane axis = value; none when it runs parallel to the plane or
// the plane lies behind the camera.
std::optional<QVector3D> intersectWithPlane(const ViewRay& ray, Axis axis, float value);
std::optional<QVector3D> intersectViewRayWithPlane(const Camera& camera, const QSize& viewport,
                                                   const QPointF& windowPoint, Axis axis,
                                                   float value);

} // namespace orlanda::scene3d
