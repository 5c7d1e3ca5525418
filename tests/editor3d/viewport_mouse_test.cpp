// What the mouse does in the viewer, on the document alone (no window, no OpenGL).
#include "editor3d/viewport_mouse.h"
#include "platform/scene3d/camera_operations.h"
#include "platform/scene3d/primitive_objects.h"

#include <gtest/gtest.h>

#include <QtMath>

using namespace orlanda::scene3d;

namespace {

// The viewport the mouse maps pixels through: 400 by 300 pixels, with kCentre as its middle.
constexpr QSize kViewport(400, 300);
const QPoint kCentre(200, 150);

// Only the position and the left button are set; every other field of the pointer keeps its
// default.
ViewportPointer at(QPoint p, bool left = true)
{
    ViewportPointer pointer;
    pointer.position = p;
    pointer.left = left;
    return pointer;
}

class ViewportMouseTest : public ::testing::Test {
protected:
    ViewportMouseTest()
    {
        // Without this size, pixels could not be turned into rays through the scene.
        mouse.viewport = kViewport;
        // The camera looks at the origin, where the sphere sits.
        sphere = doc.AddPrimitive(kSpherePrimitive);
    }

    // A left drag from one point to another in steps of `step` pixels.
    void drag(QPoint from, QPoint to, ViewportPointer style = at({}), int steps = 4)
    {
        // The left button and the start point are forced whatever `style` holds. Because i reaches
        // `steps`, the last move is always exactly at `to`.
        style.left = true;
        style.position = from;
        mouse.press(style);
        for (int i = 1; i <= steps; ++i) {
            style.position = from + (to - from) * i / steps;
            mouse.move(style);
        }
        mouse.release(style);
    }

    float cameraDistance() { return distanceToTarget(*doc.camera()); }

    SceneDocument doc;
    ViewportMouse mouse{doc};
    SceneObject* sphere = nullptr;
};

TEST_F(ViewportMouseTest, PressPicksTheNearestObjectAndEmptySpaceClears)
{
    // A press at the centre hits the sphere at the origin: the sphere becomes primary, is
    // selected, and gets the selection material. A press at (5, 5) hits nothing and clears all
    // three.
    mouse.press(at(kCentre));
    EXPECT_EQ(doc.Primary(), sphere);
    EXPECT_EQ(doc.Selection(), QStringList({"Sphere2"}));
    EXPECT_EQ(sphere->libMaterialName(), kSelectionMaterialName);
    mouse.release(at(kCentre));
    mouse.press(at({5, 5}));
    EXPECT_EQ(doc.Primary(), nullptr);
    EXPECT_TRUE(doc.Selection().isEmpty());
    EXPECT_TRUE(sphere->libMaterialName().isEmpty());
}

TEST_F(ViewportMouseTest, PressOnOneOfSeveralSelectedKeepsTheGroup)
{
    SceneObject* cube = doc.AddPrimitive(kCubePrimitive);
    // The cube is out of view, so the press can only hit the sphere. Because the sphere is already
    // in the selection, the group stays selected and only the primary changes.
    cube->setPosition({8, 0, -8}); // out of sight
    doc.SetSelection({"Cube3", "Sphere2"});
    mouse.press(at(kCentre));
    EXPECT_EQ(doc.Primary(), sphere);
    EXPECT_EQ(doc.Selection(), QStringList({"Cube3", "Sphere2"}));
}

TEST_F(ViewportMouseTest, MoveFollowsThePointerOnTheHorizontalPlane)
{
    mouse.mode = ViewportMouse::Mode::Move;
    drag(kCentre, kCentre + QPoint(40, 10));
    EXPECT_FLOAT_EQ(sphere->position().y(), 0.0f);
    EXPECT_GT((sphere->position() - QVector3D(0, 0, 0)).length(), 0.1f);
    // The object's point under the pointer stays under it: the drag point moved with it.
    const QVector3D expected =
        mouse.DragPoint(240, 160, sphere) - mouse.DragPoint(200, 150, sphere);
    EXPECT_NEAR(sphere->position().x(), expected.x(), 1e-3);
}

TEST_F(ViewportMouseTest, SelectModeDragMovesNothing)
{
    drag(kCentre, kCentre + QPoint(40, 10));
    EXPECT_EQ(sphere->position(), QVector3D(0, 0, 0));
    // In select mode a drag leaves both the sphere and the camera where they were. The camera's
    // starting position is (3, 2, 2.5).
    EXPECT_EQ(doc.camera()->position(), QVector3D(3, 2, 2.5f));
}

TEST_F(ViewportMouseTest, SingleAxisMovesOneUnitPer135Pixels)
{
    struct Case {
        bool x, y, z;
        QPoint delta;
        QVector3D expected;
    };
    // 135 pixels is one unit on each axis. Right moves +x. Up (a negative pixel y) moves +y. Right
    // on the z axis moves -z.
    const Case cases[] = {
        {true, false, false, {135, 0}, {1, 0, 0}},
        {false, true, false, {0, -135}, {0, 1, 0}},
        {false, false, true, {135, 0}, {0, 0, -1}},
    };
    mouse.mode = ViewportMouse::Mode::Move;
    for (const Case& c : cases) {
        // Each case starts with the sphere back at the origin, and only that case's axes turned
        // on.
        sphere->setPosition({0, 0, 0});
        mouse.axisX = c.x;
        mouse.axisY = c.y;
        mouse.axisZ = c.z;
        drag(kCentre, kCentre + c.delta);
        EXPECT_NEAR((sphere->position() - c.expected).length(), 0.0f, 1e-4) << c.x << c.y << c.z;
    }
}

TEST_F(ViewportMouseTest, MovingAGroupMovesOnlyItsTopLevelMembers)
{
    SceneObject* child = sphere->appendChild(std::make_unique<Sphere>());
    child->setName("Moon");
    child->setPosition({0.2f, 0, 0});
    doc.SetSelection({"Sphere2", "Moon"});
    mouse.mode = ViewportMouse::Mode::Move;
    mouse.axisZ = false; // X only: a known distance
    // Only the sphere moves by 1. Moon's position stays (0.2, 0, 0): relative to its parent it is
    // unchanged, even though it is selected.
    drag(kCentre, kCentre + QPoint(135, 0));
    EXPECT_NEAR(sphere->position().x(), 1.0f, 1e-4);
    EXPECT_EQ(child->position(), QVector3D(0.2f, 0, 0));
}

TEST_F(ViewportMouseTest, RotateAndScaleFollowTheAxesAndIntensities)
{
    // The second and third intensities, 2 and 4, are the ones the rotate and scale numbers below
    // divide by.
    mouse.setIntensities({1, 2, 4, 1, 1, 1, 1});
    mouse.mode = ViewportMouse::Mode::Rotate;
    mouse.axisX = true;
    mouse.axisY = true;
    mouse.axisZ = false;
    // Right by 40 and up by 20: pitch -(-40)/2/2 = 10, turn 20/2/2 = 5.
    drag(kCentre, kCentre + QPoint(40, -20));
    EXPECT_NEAR(sphere->pitchAngle(), 10.0f, 1e-3);
    EXPECT_NEAR(sphere->turnAngle(), 5.0f, 1e-3);
    EXPECT_NEAR(sphere->rollAngle(), 0.0f, 1e-3);

    mouse.mode = ViewportMouse::Mode::Scale;
    mouse.axisY = false;
    mouse.axisZ = true;
    // X and Z: x grows by 40/120/4, z shrinks by dy/120/4 with dy = 48 upwards.
    drag(kCentre, kCentre + QPoint(40, -48));
    EXPECT_NEAR(sphere->scale().x(), 1.0f + 40.0f / 480.0f, 1e-4);
    EXPECT_NEAR(sphere->scale().y(), 1.0f, 1e-4);
    EXPECT_NEAR(sphere->scale().z(), 1.0f - 48.0f / 480.0f, 1e-4);
}

TEST_F(ViewportMouseTest, OrbitTurnsOneDegreePerPixel)
{
    mouse.mode = ViewportMouse::Mode::Orbit;
    const QVector3D before = doc.camera()->position();
    // The drag starts in empty space. It is 30 pixels to the right, turning the camera about 30
    // degrees around the vertical axis, measured with atan2 of x and z. The camera's distance from
    // the origin stays the same.
    drag({5, 5}, {35, 5}); // from empty space
    const QVector3D after = doc.camera()->position();
    const float turned =
        qRadiansToDegrees(std::atan2(after.x(), after.z()) - std::atan2(before.x(), before.z()));
    EXPECT_NEAR(std::abs(turned), 30.0f, 0.05f);
    EXPECT_NEAR(after.length(), before.length(), 1e-3);
}

TEST_F(ViewportMouseTest, ZoomTranslateAndPanMoveTheCamera)
{
    const float start = cameraDistance();
    mouse.mode = ViewportMouse::Mode::Zoom;
    drag({5, 100}, {5, 83}, at({}), 1); // up by 17 pixels
    EXPECT_NEAR(cameraDistance(), start * 1.1f, 1e-3);

    mouse.setIntensities({1, 1, 1, 1, 2, 1, 1});
    // With the fifth intensity set to 2, the same 17-pixel zoom multiplies the distance by 1.1 to
    // the power 0.5 rather than by 1.1.
    drag({5, 100}, {5, 83}, at({}), 1);
    EXPECT_NEAR(cameraDistance(), start * 1.1f * std::pow(1.1f, 0.5f), 1e-3);

    // Translate and pan both move the camera and its target by about the same vector. Translate
    // also keeps the camera's height.
    for (auto mode : {ViewportMouse::Mode::Translate, ViewportMouse::Mode::Pan}) {
        mouse.mode = mode;
        const QVector3D camera = doc.camera()->position();
        const QVector3D target = doc.cameraTarget()->position();
        drag({5, 5}, {45, 25});
        const QVector3D moved = doc.camera()->position() - camera;
        EXPECT_GT(moved.length(), 0.01f);
        // Pan moves the target first, so the camera's frame turns a little before it follows.
        EXPECT_NEAR((doc.cameraTarget()->position() - target - moved).length(), 0.0f,
                    moved.length() * 0.05f);
        if (mode == ViewportMouse::Mode::Translate) {
            EXPECT_FLOAT_EQ(moved.y(), 0.0f); // over the ground
        }
    }
}

TEST_F(ViewportMouseTest, ModifierShortcutsWorkInSelectMode)
{
    ViewportPointer alt = at({});
    alt.alt = true;
    const QVector3D before = doc.camera()->position();
    // Alt with a left drag orbits even in select mode. The camera moves, but its distance from the
    // origin stays the same.
    drag({5, 5}, {25, 5}, alt);
    EXPECT_GT((doc.camera()->position() - before).length(), 0.1f);
    EXPECT_NEAR(doc.camera()->position().length(), before.length(), 1e-3); // orbit
    // Right button with Alt zooms. The press is at (0, 0) and the move to (0, -17), so it goes up
    // 17 pixels, like the zoom drag above.
    ViewportPointer zoom = at({}, false);
    zoom.right = true;
    zoom.alt = true;
    const float distance = cameraDistance();
    mouse.press(zoom);
    zoom.position = {0, -17};
    mouse.move(zoom);
    EXPECT_NEAR(cameraDistance(), distance * 1.1f, 1e-3);
}

TEST_F(ViewportMouseTest, WheelNotchMovesTheCameraTenPercentAway)
{
    const float start = cameraDistance();
    mouse.wheel(120);
    EXPECT_NEAR(cameraDistance(), start * 1.1f, 1e-4);
    // A notch the other way brings back the exact starting distance.
    mouse.wheel(-120);
    EXPECT_NEAR(cameraDistance(), start, 1e-4);
}

TEST_F(ViewportMouseTest, RubberBandSelectsWhatItEnclosesNearestFirst)
{
    SceneObject* cube = doc.AddPrimitive(kCubePrimitive);
    cube->setPosition({-0.6f, 0, -0.6f}); // behind the sphere, a little to the side
    doc.ReplaceSelection(doc.FindObjectByName("Light1"));
    ViewportPointer ctrl = at({2, 2});
    ctrl.ctrl = true;
    int repaints = 0;
    // The callback counts repaints and takes the rectangle, as the viewer's overlay would.
    mouse.repaint = [&] {
        ++repaints;
        mouse.takeRubberBandForOverlay(); // what the viewer's post-render hook does
    };
    mouse.press(ctrl);
    ctrl.position = {398, 298};
    mouse.move(ctrl);
    EXPECT_GT(repaints, 0);
    // The band is the rectangle from the press point to the current pointer.
    EXPECT_EQ(mouse.lastRubberBand(), QRect(QPoint(2, 2), QPoint(398, 298)));
    mouse.release(ctrl);
    // Release selects what the band encloses, the sphere first because it is nearest. Light1 is
    // dropped and loses the selection material; the cube gains it.
    EXPECT_EQ(doc.Selection(), QStringList({"Sphere2", "Cube3"}));
    EXPECT_EQ(doc.FindObjectByName("Light1")->libMaterialName(), QString());
    EXPECT_EQ(cube->libMaterialName(), kSelectionMaterialName);
}

TEST_F(ViewportMouseTest, CtrlClickWithoutDragSelectsOnlyWhatIsUnderThePointer)
{
    SceneObject* cube = doc.AddPrimitive(kCubePrimitive);
    cube->setPosition({3, 0, -3});
    mouse.repaint = [&] { mouse.takeRubberBandForOverlay(); };
    ViewportPointer ctrl = at({2, 2});
    ctrl.ctrl = true;
    mouse.press(ctrl);
    ctrl.position = {398, 298};
    mouse.move(ctrl);
    mouse.release(ctrl);
    ctrl.position = kCentre;
    // A Ctrl click with no move in between selects only what is under the pointer.
    mouse.press(ctrl); // a new click must not reuse the old rectangle
    mouse.release(ctrl);
    EXPECT_EQ(doc.Selection(), QStringList({"Sphere2"}));
}

TEST_F(ViewportMouseTest, StatusTextAndDragPointEdges)
{
    // With no button held, a move only reports the pointer's pixel coordinates.
    EXPECT_EQ(mouse.move(at({12, 34}, false)), "{X, Y} = [12, 34]");
    EXPECT_EQ(mouse.DragPoint(10, 10, nullptr), QVector3D(0, 0, 0));
    // No axis down: nothing moves (the last drag point comes back).
    mouse.axisX = mouse.axisZ = false;
    EXPECT_EQ(mouse.DragPoint(100, 100, sphere), mouse.lastDragPoint());
    // A ray parallel to the drag plane keeps the object where it is.
    doc.camera()->setPosition({0, 0, 5});
    mouse.axisX = mouse.axisZ = true;
    const QVector3D last = mouse.lastDragPoint();
    EXPECT_EQ(mouse.DragPoint(200, 150, sphere), last);
}

TEST_F(ViewportMouseTest, ZeroIntensityCountsAsTheSmallestStep)
{
    // An intensity of 0 is read as 0.1. A 1-pixel zoom drag must then still leave the camera
    // distance finite.
    mouse.setIntensities({0, 0, 0, 0, 0, 0, 0});
    EXPECT_DOUBLE_EQ(mouse.intensity(ViewportMouse::CameraZoom), 0.1);
    mouse.mode = ViewportMouse::Mode::Zoom;
    drag({5, 100}, {5, 99}, at({}), 1);
    EXPECT_TRUE(std::isfinite(cameraDistance()));
}

} // namespace
