// The camera's view and projection, which the renderer and picking share.

#include "platform/scene3d/camera.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orlanda::scene3d {
namespace {

// Tests Camera's view and projection matrices. project() maps a world point through projection ×
// view into normalized device coordinates, where -1 to 1 on each axis spans the visible box. The
// tests check that a target object lands at the centre of the view and that the focal length sets
// the angle across the longer viewport side. They also check that the near and far planes map to
// depth -1 and 1, and that a zero focal length is raised to the minimum.
QVector3D project(const Camera& camera, const QSize& size, const QVector3D& world)
{
    return (camera.projectionMatrix(size) * camera.viewMatrix()).map(world);
}

TEST(CameraProjection, TargetSitsInTheMiddleOfTheView)
{
    Scene scene;
    // The target is a child of the scene root, so its absolute position is its set position.
    auto* target = scene.root()->appendChild(std::make_unique<DummyCube>());
    target->setPosition({1, 0.5f, -2});
    auto* camera = static_cast<Camera*>(scene.root()->appendChild(std::make_unique<Camera>()));
    camera->setPosition({3, 2, 2.5f});
    // The camera faces the target, so the target should project to x = y = 0 at any viewport size.
    camera->setTargetObject(target);
    const QVector3D ndc = project(*camera, {640, 480}, target->absolutePosition());
    EXPECT_NEAR(ndc.x(), 0.0f, 1e-5f);
    EXPECT_NEAR(ndc.y(), 0.0f, 1e-5f);
    // A depth strictly inside -1 to 1 puts the target between the near and far planes.
    EXPECT_GT(ndc.z(), -1.0f);
    EXPECT_LT(ndc.z(), 1.0f);
}

TEST(CameraProjection, FocalLengthSetsTheAngleOfTheLongerSide)
{
    struct Case {
        float focalLength;
        QSize viewport;
    };
    // One landscape, one portrait and one square viewport; the square one counts as wide because
    // of >= below.
    for (const Case& c : {Case{50, {800, 600}}, Case{100, {600, 800}}, Case{20, {96, 96}}}) {
        Camera camera; // at the origin looking down +Z
        camera.setFocalLength(c.focalLength);
        // For focal length 50 the half angle is atan(18 / 50) = atan(0.36) ≈ 19.8°, so fieldOfView
        // is about 39.6°.
        const float halfAngle = std::atan(18.0f / c.focalLength);
        EXPECT_NEAR(camera.fieldOfView(), 2 * halfAngle * 180 / M_PI, 1e-3);
        const bool wide = c.viewport.width() >= c.viewport.height();
        // A point on the edge of the angle lands on the edge of the longer side.
        const QVector3D edge = wide ? QVector3D(std::tan(halfAngle) * 10, 0, 10)
                                    : QVector3D(0, std::tan(halfAngle) * 10, 10);
        const QVector3D ndc = project(camera, c.viewport, edge);
        EXPECT_NEAR(std::abs(wide ? ndc.x() : ndc.y()), 1.0f, 1e-4f);
    }
}

TEST(CameraProjection, NearAndFarPlanes)
{
    Camera camera;
    camera.setNearPlaneBias(0.1f);
    camera.setDepthOfView(100.0f);
    EXPECT_FLOAT_EQ(camera.nearPlane(), 0.01f);
    // Here the far plane is the near plane plus the depth of view: 0.01 + 100 = 100.01.
    EXPECT_FLOAT_EQ(camera.farPlane(), 100.01f);
    // Points on the near and far planes map to depth -1 and 1.
    EXPECT_NEAR(project(camera, {100, 100}, {0, 0, 0.01f}).z(), -1.0f, 1e-3f);
    EXPECT_NEAR(project(camera, {100, 100}, {0, 0, 100.01f}).z(), 1.0f, 1e-3f);
    camera.setFocalLength(0.0f); // the editor's field allows 0
    // A focal length of 0 is replaced by kMinFocalLength.
    EXPECT_EQ(camera.focalLength(), Camera::kMinFocalLength);
}

} // namespace
} // namespace orlanda::scene3d
