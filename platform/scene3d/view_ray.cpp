/*
 * Unprojects a window point through the inverse of the camera's projection times view to get a
 * ray, then intersects that ray with an axis-aligned plane.
 */
#include "platform/scene3d/view_ray.h"

#include "platform/scene3d/vector_math.h"

#include <cmath>

namespace orlanda::scene3d {

ViewRay viewRayThrough(const Camera& camera, const QSize& viewport, const QPointF& windowPoint)
{
    // A zero-sized viewport is treated as one pixel, which keeps the divisions finite.
    const float width = float(std::max(viewport.width(), 1));
    const float height = float(std::max(viewport.height(), 1));
    // Maps pixels to the -1..1 range. Example: x = 400 in a width of 800 gives 0. y is not
    // flipped, because the window origin is at the bottom left.
    const float x = 2.0f * float(windowPoint.x()) / width - 1.0f;
    const float y = 2.0f * float(windowPoint.y()) / height - 1.0f;
    bool invertible = false;
    const QMatrix4x4 inverse =
        (camera.projectionMatrix(viewport) * camera.viewMatrix()).inverted(&invertible);
    // A singular matrix falls back to the camera's own position and direction.
    if (!invertible)
        return {camera.absolutePosition(), camera.absoluteDirection()};
    const QVector3D nearPoint = inverse.map(QVector3D(x, y, -1.0f));
    const QVector3D farPoint = inverse.map(QVector3D(x, y, 1.0f));
    return {nearPoint, unit(farPoint - nearPoint)};
}

std::optional<QVector3D> intersectWithPlane(const ViewRay& ray, Axis axis, float value)
{
    const int a = int(axis);
    const float along = ray.direction[a];
    // A direction almost parallel to the plane gives no hit, rather than an enormous t.
    if (std::abs(along) < 1e-7f)
        return std::nullopt;
    const float t = (value - ray.origin[a]) / along;
    // A negative t lies behind the origin, and the negated comparison rejects NaN as well.
    if (!(t >= 0.0f) || !std::isfinite(t))
        return std::nullopt;
    QVector3D point = ray.origin + ray.direction * t;
    point[a] = value; // exactly on the plane
    return point;
}

std::optional<QVector3D> intersectViewRayWithPlane(const Camera& camera, const QSize& viewport,
                                                   const QPointF& windowPoint, Axis axis,
                                                   float value)
{
    return intersectWithPlane(viewRayThrough(camera, viewport, windowPoint), axis, value);
}

} // namespace orlanda::scene3d
