// Camera moves, view rays and picking: what the viewer's mouse work stands on.

#include "platform/scene3d/camera_operations.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/picking.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/view_ray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orlanda::scene3d {
namespace {

// All angles checked here are in radians.
constexpr float kPi = std::numbers::pi_v<float>;

// The new project's camera: at (3, 2, 2.5) looking at a dummy at the origin.
struct CameraRig {
    Scene scene;
    DummyCube* target;
    Camera* camera;

    // The target is appended first and the camera aims at it. The camera starts √(9 + 4 + 6.25) ≈
    // 4.39 from the target.
    CameraRig()
    {
        target = static_cast<DummyCube*>(scene.root()->appendChild(std::make_unique<DummyCube>()));
        target->setName("GLDummyCube1");
        camera = static_cast<Camera*>(scene.root()->appendChild(std::make_unique<Camera>()));
        camera->setName("GLCamera1");
        camera->setPosition({3, 2, 2.5f});
        camera->setTargetObject(target);
        camera->setFocalLength(50.0f);
    }

    // Angle between the up vector and the line from the camera to its target.
    float upAngle() const
    {
        const QVector3D line =
            (target->absolutePosition() - camera->absolutePosition()).normalized();
        // The clamp keeps rounding from pushing the dot product past ±1, which would make acos
        // return NaN. At the rig's start the line's y part is about −2/4.39 ≈ −0.456, an angle of
        // about 117 degrees.
        return std::acos(std::clamp(QVector3D::dotProduct(line, QVector3D(0, 1, 0)), -1.0f, 1.0f));
    }
};

// The scene owns the new object through its unique_ptr. The returned pointer is only a handle to
// it.
template <typename T> T* addTo(Scene& scene, const QVector3D& position)
{
    auto* object = static_cast<T*>(scene.root()->appendChild(std::make_unique<T>()));
    object->setPosition(position);
    return object;
}

// Each pitch, including ±90 and 400, is applied 60 times. After every step the line to the target
// must stay at least kOrbitPoleMargin away from straight up and straight down, and the distance
// must stay within 1e-4 of its start.
TEST(Orbit, NeverPassesOverThePoles)
{
    for (float pitch : {7.0f, -7.0f, 90.0f, -90.0f, 400.0f}) {
        CameraRig rig;
        const float distance = distanceToTarget(*rig.camera);
        for (int step = 0; step < 60; ++step) {
            orbitAroundTarget(*rig.camera, pitch, 3.0f);
            SCOPED_TRACE(::testing::Message() << "pitch " << pitch << " step " << step);
            EXPECT_GE(rig.upAngle(), kOrbitPoleMargin - 1e-4f);
            EXPECT_LE(rig.upAngle(), kPi - kOrbitPoleMargin + 1e-4f);
            EXPECT_NEAR(distanceToTarget(*rig.camera), distance, distance * 1e-4f);
        }
        // Still looking at the target: it stays in the middle of the view.
        const QVector3D ndc = (rig.camera->projectionMatrix({100, 100}) * rig.camera->viewMatrix())
                                  .map(rig.target->absolutePosition());
        // The target projects to (0, 0) in normalized device coordinates, so the camera still aims
        // at it after all the turns.
        EXPECT_NEAR(ndc.x(), 0.0f, 1e-3f);
        EXPECT_NEAR(ndc.y(), 0.0f, 1e-3f);
    }
}

// A zero pitch with a turn of 1 raises the azimuth atan2(x, z) by 1 degree, from about 50.19 to
// 51.19, and keeps the height.
TEST(Orbit, TurnsByTheGivenAngleAroundTheUpVector)
{
    CameraRig rig;
    const QVector3D before = rig.camera->absolutePosition();
    orbitAroundTarget(*rig.camera, 0.0f, 1.0f);
    const QVector3D after = rig.camera->absolutePosition();
    const float turned = std::atan2(after.x(), after.z()) - std::atan2(before.x(), before.z());
    EXPECT_NEAR(turned * 180.0f / kPi, 1.0f, 1e-3f);
    EXPECT_NEAR(after.y(), before.y(), 1e-5f);
}

// 17 pixels at intensity 1 and 34 at intensity 2 both give 1.1. Minus 17 gives the inverse and 0
// leaves the distance as it was. A wheel step of 120 also gives 1.1.
TEST(Zoom, SeventeenPixelsUpMakeTheDistanceTenPercentLonger)
{
    struct Case {
        float pixels, intensity, factor;
    };
    for (const Case& c :
         {Case{17, 1, 1.1f}, Case{34, 2, 1.1f}, Case{-17, 1, 1 / 1.1f}, Case{0, 1, 1.0f}}) {
        CameraRig rig;
        const float before = distanceToTarget(*rig.camera);
        adjustDistanceToTarget(*rig.camera, dragZoomRatio(c.pixels, c.intensity));
        EXPECT_NEAR(distanceToTarget(*rig.camera), before * c.factor, 1e-4f) << c.pixels;
    }
    CameraRig rig;
    const float before = distanceToTarget(*rig.camera);
    adjustDistanceToTarget(*rig.camera, wheelZoomRatio(120));
    EXPECT_NEAR(distanceToTarget(*rig.camera), before * 1.1f, 1e-4f);
}

// The camera goes under a holder at (5, 0, 0) with scale 2 but keeps world position (3, 2, 2.5).
// Ratio 2 doubles its offset from the target at the origin, giving (6, 4, 5) in world space. The
// target stays where it was.
TEST(Zoom, WorksInTheCoordinatesOfTheCameraParent)
{
    CameraRig rig;
    auto* holder = addTo<DummyCube>(rig.scene, {5, 0, 0});
    holder->setScale({2, 2, 2});
    rig.camera->moveTo(holder, 0);
    rig.camera->setAbsolutePosition({3, 2, 2.5f});
    adjustDistanceToTarget(*rig.camera, 2.0f);
    const QVector3D world = rig.camera->absolutePosition();
    EXPECT_NEAR(world.x(), 6.0f, 1e-4f);
    EXPECT_NEAR(world.y(), 4.0f, 1e-4f);
    EXPECT_NEAR(world.z(), 5.0f, 1e-4f);
    EXPECT_EQ(rig.target->absolutePosition(), QVector3D(0, 0, 0));
}

TEST(GroundDelta, FollowsTheCameraHeading)
{
    struct Case {
        QVector3D camera;
        float dx, dy, ratio;
        QVector3D expected;
    };
    const Case cases[] = {
        // Looking down -Z from +Z: f = (0, -1, -5), l = 5.
        {{0, 1, 5}, 1, 0, 1, {1, 0, 0}},
        {{0, 1, 5}, 0, 1, 1, {0, 0, -1}},
        {{0, 1, 5}, 2, -3, 0.5f, {1, 0, 1.5f}},
        // Looking down +X from -X.
        {{-2, 0, 0}, 1, 1, 1, {1, 0, 1}},
        // Straight above the target: l = 0, the plain ratio is used and f has no ground part.
        {{0, 4, 0}, 3, 3, 2, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CameraRig rig;
        rig.camera->setPosition(c.camera);
        const QVector3D d = groundDelta(*rig.camera, c.dx, c.dy, c.ratio);
        EXPECT_NEAR((d - c.expected).length(), 0.0f, 1e-5f)
            << c.camera.x() << "," << c.camera.y() << "," << c.camera.z() << " -> " << d.x() << ","
            << d.y() << "," << d.z();
    }
    // Without a target the direction stands in for the line to it.
    CameraRig rig;
    // With no target, the direction set next is used as the line to the target.
    rig.camera->setTargetObject(nullptr);
    rig.camera->setDirection({0, 0, -1});
    EXPECT_NEAR((groundDelta(*rig.camera, 1, 0, 1) - QVector3D(1, 0, 0)).length(), 0.0f, 1e-6f);
}

// The first argument moves along the view, towards the target. The second moves along the view's
// right and the third along its up. From (0, 0, 5) the camera goes to (0, 0, 4), then right 2 and
// up 3 to (2, 3, 4).
TEST(EyeSpaceMoves, AlongTheViewItsRightAndItsUp)
{
    CameraRig rig;
    rig.camera->setPosition({0, 0, 5});
    moveInEyeSpace(*rig.camera, 1, 0, 0); // towards the target
    EXPECT_NEAR((rig.camera->absolutePosition() - QVector3D(0, 0, 4)).length(), 0.0f, 1e-5f);
    moveInEyeSpace(*rig.camera, 0, 2, 3);
    EXPECT_NEAR((rig.camera->absolutePosition() - QVector3D(2, 3, 4)).length(), 0.0f, 1e-5f);

    // Panning moves the target, then the camera, each in the frame of the moment; for the
    // small steps of a mouse move both move by nearly the same vector.
    CameraRig pan;
    pan.camera->setPosition({0, 0, 5});
    const float step = 1.0f / 130.0f;
    moveTargetInEyeSpace(*pan.camera, 0, step, -step);
    moveInEyeSpace(*pan.camera, 0, step, -step);
    EXPECT_NEAR((pan.target->absolutePosition() - QVector3D(step, -step, 0)).length(), 0.0f, 1e-6f);
    // The camera's tolerance is looser than the target's because the view frame has turned
    // slightly once the target moved.
    EXPECT_NEAR((pan.camera->absolutePosition() - QVector3D(step, -step, 5)).length(), 0.0f, 1e-4f);
}

// Screen points count from the bottom-left. With focal length 50, the half-width at depth 5 is 5 ×
// 18/50 = 1.8. The bottom ray drops 0.36 per unit of depth, so it meets y = −1 after 1/0.36 ≈
// 2.78, at z ≈ 2.22. The centre ray lies in y = 0 and never crosses it, and z = 10 is behind the
// camera; both give nullopt.
TEST(ViewRay, MeetsTheAxisPlanes)
{
    CameraRig rig;
    rig.camera->setPosition({0, 0, 5}); // looking down -Z, 40 degrees across
    const QSize viewport(100, 100);
    const float edge = 5.0f * 18.0f / 50.0f; // where the view's edge meets z = 0
    struct Case {
        QPointF point; // bottom-left origin
        Axis axis;
        float value;
        std::optional<QVector3D> expected;
    };
    const Case cases[] = {
        {{50, 50}, Axis::Z, 0, QVector3D(0, 0, 0)},
        {{100, 50}, Axis::Z, 0, QVector3D(edge, 0, 0)},
        {{50, 0}, Axis::Z, 0, QVector3D(0, -edge, 0)},
        {{50, 0}, Axis::Y, -1, QVector3D(0, -1, 5 - 1 / 0.36f)},
        {{100, 50}, Axis::X, 1, QVector3D(1, 0, 5 - 1 / 0.36f)},
        {{50, 50}, Axis::Y, 0, std::nullopt},  // runs along the plane
        {{50, 50}, Axis::Z, 10, std::nullopt}, // behind the camera
    };
    for (const Case& c : cases) {
        const auto hit = intersectViewRayWithPlane(*rig.camera, viewport, c.point, c.axis, c.value);
        // ASSERT ends the test on a mismatch, so *c.expected is never dereferenced when it is
        // empty.
        ASSERT_EQ(hit.has_value(), c.expected.has_value()) << c.point.x() << "," << c.point.y();
        if (hit) {
            EXPECT_NEAR((*hit - *c.expected).length(), 0.0f, 1e-3f)
                << hit->x() << "," << hit->y() << "," << hit->z();
        }
    }
}

// The camera at z = 10 looks down the z axis. The 3×3 pixel rectangle at the centre of the 200×200
// view covers the three objects on that axis but not the cube at x = 3. Hits are sorted nearest
// first.
TEST(Picking, NearestFirstAndOnlyWhatIsDrawn)
{
    CameraRig rig;
    rig.camera->setPosition({0, 0, 10});
    auto* far = addTo<Cube>(rig.scene, {0, 0, -3});
    auto* nearCube = addTo<Cube>(rig.scene, {0, 0, 3});
    auto* middle = addTo<Sphere>(rig.scene, {0, 0, 0});
    auto* aside = addTo<Cube>(rig.scene, {3, 0, 0});
    const QSize viewport(200, 200);
    const QRect centre(99, 99, 3, 3);

    std::vector<PickHit> hits = pickObjects(rig.scene, *rig.camera, viewport, centre);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object, nearCube);
    EXPECT_EQ(hits[1].object, middle);
    EXPECT_EQ(hits[2].object, far);
    EXPECT_NEAR(hits[0].depth, 10 - 3.5f, 1e-3f); // the near cube's front face
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport, centre), nearCube);

    // Hidden objects, and what the filter refuses, are passed over.
    nearCube->setVisible(false);
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport, centre), middle);
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport, centre,
                                [&](const SceneObject* o) { return o != middle; }),
              far);

    // Empty space; and a rectangle around two objects side by side.
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport, QRect(5, 5, 3, 3)), nullptr);
    // The wide rectangle reaches right as far as the cube at x = 3. With the near cube still
    // hidden, the three hits are the sphere, the far cube and that aside cube.
    hits = pickObjects(rig.scene, *rig.camera, viewport, QRect(QPoint(90, 90), QPoint(190, 110)));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object, middle);
    EXPECT_NE(std::find_if(hits.begin(), hits.end(), [&](auto& h) { return h.object == aside; }),
              hits.end());
}

// A dummy is picked only once it is drawn at run time, and then only through its edges, which the
// rectangle right of the centre crosses. A line along x through the centre is picked. Hiding the
// holder hides its child cube at z = 2 as well, although the cube itself is still visible.
TEST(Picking, DummiesAndLinesAndHiddenParents)
{
    CameraRig rig;
    rig.camera->setPosition({0, 0, 10});
    const QSize viewport(200, 200);
    const QRect centre(99, 99, 3, 3);
    auto* dummy = addTo<DummyCube>(rig.scene, {0, 0, 0});
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport, centre), nullptr);
    dummy->setVisibleAtRunTime(true); // its edges are drawn now, but none crosses the middle
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport, centre), nullptr);
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport,
                                QRect(QPoint(110, 90), QPoint(130, 110))),
              dummy);

    auto* line = addTo<Lines>(rig.scene, {0, 0, 0});
    line->setNodes({{-1, 0, 0}, {1, 0, 0}});
    line->setNodesAspect(NodesAspect::None);
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport, centre), line);

    auto* holder = addTo<DummyCube>(rig.scene, {0, 0, 0});
    auto* inside = static_cast<Cube*>(holder->appendChild(std::make_unique<Cube>()));
    inside->setPosition({0, 0, 2});
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport, centre), inside);
    holder->setVisible(false);
    EXPECT_EQ(pickNearestObject(rig.scene, *rig.camera, viewport, centre), line);
}

// 100 planes lie at z = −100 to −1, all within the 1000 depth of view. They sit in the tree
// farthest first, so only sorting can put planes[99] at z = −1 first. Only kMaxPickHits are kept,
// in strictly increasing depth.
TEST(Picking, KeepsTheNearestSixtyFour)
{
    CameraRig rig;
    rig.camera->setPosition({0, 0, 1});
    rig.camera->setDepthOfView(1000.0f);
    std::vector<Plane*> planes;
    for (int i = 0; i < 100; ++i) // one behind the other, farthest first in the tree
        planes.push_back(addTo<Plane>(rig.scene, {0, 0, -float(100 - i)}));
    const std::vector<PickHit> hits =
        pickObjects(rig.scene, *rig.camera, QSize(64, 64), QRect(31, 31, 3, 3));
    ASSERT_EQ(hits.size(), size_t(kMaxPickHits));
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].object, planes[99 - i]) << i;
        if (i > 0) {
            EXPECT_LT(hits[i - 1].depth, hits[i].depth);
        }
    }
}

} // namespace
} // namespace orlanda::scene3d
