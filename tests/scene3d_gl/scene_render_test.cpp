// Rendering a scene of the model: what buildRenderList takes from the tree, and the
// pictures that come out.
#include "tests/scene3d_gl/gl_test_scenes.h"

#include "platform/scene3d/camera.h"
#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/gl/offscreen_render.h"
#include "platform/scene3d/gl/scene_render_list.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/material_library.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orlanda::scene3d {
namespace {

// Tests how a scene tree becomes a RenderList and how that list becomes pixels. The add helper
// appends a named child of type T under any object. CubeScene builds a shared model: a camera
// aimed through a target dummy at the origin, and a red unlit unit cube inside a group. Each test
// changes that model, then either calls buildRenderList to inspect the items, lights and camera it
// collects, or renders through renderScene and checks pixel colours and counts. The
// SceneRenderTest cases need a real OpenGL context and are skipped when EglOffscreenContext
// reports none; the SceneRenderListTest cases run without one.
template <typename T> T* add(SceneObject* parent, const QString& name)
{
    // The static_cast assumes appendChild returns the object it was just given.
    auto* object = static_cast<T*>(parent->appendChild(std::make_unique<T>()));
    object->setName(name);
    return object;
}

// A camera at (0, 0, 5) looking at a dummy at the origin, with a red unlit unit cube.
struct CubeScene {
    Scene scene;
    // Members are initialised in declaration order, so the tree under the root reads Target, Group
    // (holding Cube1), Camera1, and children a test adds come after these.
    DummyCube* target = add<DummyCube>(scene.root(), "Target");
    DummyCube* group = add<DummyCube>(scene.root(), "Group");
    Cube* cube = add<Cube>(group, "Cube1");
    Camera* camera = add<Camera>(scene.root(), "Camera1");

    CubeScene()
    {
        cube->setCubeWidth(1);
        cube->setCubeHeight(1);
        cube->setCubeDepth(1);
        // noLighting draws the diffuse colour flat, which is why render tests can expect exactly
        // qRgb(255, 0, 0).
        cube->material().noLighting = true;
        cube->material().front.diffuse = {1, 0, 0, 1};
        // Direct edits to material() are only picked up after notifyChange, as
        // FollowsChangesOfTheModel also relies on.
        cube->notifyChange();
        camera->setPosition({0, 0, 5});
        camera->setFocalLength(50);
        camera->setTargetObject(target);
    }

    QImage render(const QSize& size, const RenderSettings& settings = {}) const
    {
        return renderScene(scene, *camera, size, settings);
    }
};

TEST(SceneRenderListTest, TakesVisibleMeshesAndShiningLightsInTreeOrder)
{
    CubeScene s;
    auto* sphere = add<Sphere>(s.scene.root(), "Sphere1");
    sphere->setPosition({2, 0, 0});
    // Ten lights at x = 0 to 9, all shining except Light1.
    for (int i = 0; i < 10; ++i) {
        auto* light = add<LightSource>(s.scene.root(), QStringLiteral("Light%1").arg(i));
        light->setPosition({float(i), 1, 0});
        light->setShining(i != 1);
    }

    RenderList list = buildRenderList(s.scene, *s.camera, QSize(100, 50));
    ASSERT_EQ(list.items.size(), 2u); // dummies, camera and lights draw nothing
    // The cube comes first although it is nested in Group, because the walk follows the tree order
    // set up by CubeScene.
    EXPECT_EQ(list.items[0].owner, s.cube);
    EXPECT_EQ(list.items[1].owner, sphere);
    EXPECT_EQ(list.items[1].model.map(QVector3D(0, 0, 0)), QVector3D(2, 0, 0));
    // Nine lights shine, yet the list holds exactly kMaxLights, so lights are capped at that
    // count; this assertion needs kMaxLights to be at most nine.
    ASSERT_EQ(list.lights.size(), size_t(kMaxLights));
    // Slot 1 holds Light2 at (2, 1, 0): Light1 is skipped rather than left as a gap, and positions
    // are points with w = 1.
    EXPECT_EQ(list.lights[1].position, QVector4D(2, 1, 0, 1)) << "Light1 does not shine";
    EXPECT_EQ(list.camera.projection, s.camera->projectionMatrix(QSize(100, 50)));

    s.group->setVisible(false);
    list = buildRenderList(s.scene, *s.camera, QSize(100, 50));
    ASSERT_EQ(list.items.size(), 1u) << "a hidden parent hides its children";
    EXPECT_EQ(list.items[0].owner, sphere);
}

TEST(SceneRenderListTest, LibraryLinkBringsMaterialPlacementAndShader)
{
    CubeScene s;
    MaterialLibrary library;
    LibMaterial& gold = library.addMaterial("Gold");
    gold.material.front.diffuse = {1, 0.8f, 0.1f, 1};
    gold.textureScale = {2, 3, 1};
    LibMaterial& selection = library.addMaterial("MatSelection");
    selection.shader = std::make_shared<HiddenLineShader>();

    s.cube->setMaterialLink(&library, "Gold");
    // The cube is the only mesh in the scene, so it is item 0.
    RenderItem item = buildRenderList(s.scene, *s.camera, QSize(10, 10)).items.at(0);
    EXPECT_EQ(item.material.material.front.diffuse, QVector4D(1, 0.8f, 0.1f, 1));
    EXPECT_EQ(item.material.textureScale, QVector3D(2, 3, 1));
    // hiddenLine is set only when the linked library material carries a shader, as the next link
    // shows.
    EXPECT_FALSE(item.material.hiddenLine);

    s.cube->setMaterialLink(&library, "MatSelection");
    item = buildRenderList(s.scene, *s.camera, QSize(10, 10)).items.at(0);
    ASSERT_TRUE(item.material.hiddenLine);

    s.cube->setMaterialLink(&library, "Missing");
    item = buildRenderList(s.scene, *s.camera, QSize(10, 10)).items.at(0);
    // An unknown name leaves the link without effect, so the cube keeps the red set in CubeScene.
    EXPECT_EQ(item.material.material.front.diffuse, QVector4D(1, 0, 0, 1)) << "own colours";
}

class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        if (!EglOffscreenContext::available(&reason))
            GTEST_SKIP() << "No OpenGL context can be made here: " << reason.toStdString();
    }
};

TEST_F(SceneRenderTest, RedUnlitCubeCoversItsProjectionOnBlack)
{
    CubeScene s;
    const QSize size(96, 96);
    const QImage image = s.render(size);
    // The front face lies 4.5 units away; the view's half height there is 4.5 * 18 / 50.
    const double half = 0.5 / (4.5 * 18.0 / 50.0) * 48.0;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            const double dx = std::abs(x + 0.5 - 48.0);
            const double dy = std::abs(y + 0.5 - 48.0);
            // A one-pixel band on each side of the edge is left unchecked, so rounding at the
            // border cannot fail the test: dx below about 13.8 must be red, and above 15.8 must be
            // black.
            if (dx < half - 1 && dy < half - 1) {
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
            } else if (dx > half + 1 || dy > half + 1) {
                ASSERT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
            }
        }
    }
}

TEST_F(SceneRenderTest, LitSphereIsBrighterTowardItsLight)
{
    CubeScene s;
    // The cube is hidden but the target dummy stays, so the camera still looks at the origin,
    // where the sphere sits.
    s.cube->setVisible(false);
    auto* sphere = add<Sphere>(s.scene.root(), "Sphere1");
    sphere->setRadius(1);
    auto* light = add<LightSource>(s.scene.root(), "Light1");
    // The light lies far out along +x, so the right side of the sphere faces it.
    light->setPosition({10, 0, 2});
    const QImage image = s.render(QSize(96, 96));
    // Fifteen pixels either side of the centre stays on the sphere's image, whose radius by the
    // formula above is about 1 / (5 * 18 / 50) * 48 ≈ 27 pixels.
    const int right = testing::luminance(image.pixel(48 + 15, 48));
    const int left = testing::luminance(image.pixel(48 - 15, 48));
    EXPECT_GT(right, left + 40);

    light->setShining(false);
    const QImage dark = s.render(QSize(96, 96));
    // With no shining light, the lit side must drop well below its earlier brightness.
    EXPECT_LT(testing::luminance(dark.pixel(48 + 15, 48)), right - 40);
}

TEST_F(SceneRenderTest, SelectionShaderShowsSolidAndEdges)
{
    CubeScene s;
    MaterialLibrary library;
    LibMaterial& selection = library.addMaterial("MatSelection");
    selection.shader = std::make_shared<HiddenLineShader>();
    selection.shader->frontLineColor = {0, 0, 1, 1};
    selection.shader->backgroundColor = {0, 0.5f, 0, 1};
    // Turning and pitching the cube shows several faces, so edges lie across its inside as well as
    // on its outline.
    s.cube->setTurnAngle(30);
    s.cube->setPitchAngle(20);
    s.cube->setMaterialLink(&library, "MatSelection");
    const QImage image = s.render(QSize(128, 128));
    // A green of 0.5 comes out as 128 in 8-bit colour.
    EXPECT_EQ(image.pixel(64, 64), qRgb(0, 128, 0)) << "solid, unlit";
    EXPECT_GT(testing::countColor(image, qRgb(0, 0, 255)), 100) << "visible edges";
    EXPECT_EQ(testing::countColor(image, qRgb(255, 0, 0)), 0) << "not the own material";
}

TEST_F(SceneRenderTest, FollowsChangesOfTheModel)
{
    CubeScene s;
    const QSize size(96, 96);
    const int before = testing::countColor(s.render(size), qRgb(255, 0, 0));
    // No notifyChange follows this setter, so the render must pick up the size change by itself.
    s.cube->setCubeWidth(1.5f);
    const int wider = testing::countColor(s.render(size), qRgb(255, 0, 0));
    // The front face becomes 1.5 times as wide, so its pixel count should rise by about half; 5/4
    // leaves room for rounding at the edges.
    EXPECT_GT(wider, before * 5 / 4);
    s.cube->material().front.diffuse = {0, 1, 0, 1};
    s.cube->notifyChange();
    // Recolouring keeps the geometry, so the green count must equal the red count of the wider
    // cube exactly.
    EXPECT_EQ(testing::countColor(s.render(size), qRgb(0, 255, 0)), wider);
}

TEST_F(SceneRenderTest, GridLinesInTheirColourAndWidth)
{
    CubeScene s;
    s.cube->setVisible(false);
    // From (0, 6, 6) the camera looks down at the origin at 45 degrees, so the grid's x and z
    // lines are seen from above at a slant.
    s.camera->setPosition({0, 6, 6});
    auto* grid = add<XYZGrid>(s.scene.root(), "GLXYZGrid1");
    grid->setLineColor({0, 1, 0, 1});
    // Three lines each way, far enough apart not to merge.
    for (auto set : {&XYZGrid::setXMin, &XYZGrid::setZMin})
        (grid->*set)(-1);
    for (auto set : {&XYZGrid::setXMax, &XYZGrid::setZMax, &XYZGrid::setXStep, &XYZGrid::setZStep})
        (grid->*set)(1);
    const QSize size(96, 96);
    // previous starts at 0, so the first pass only needs some green.
    int previous = 0;
    for (float width : {1.0f, 3.0f}) {
        grid->setLineWidth(width);
        const int green = testing::countColor(s.render(size), qRgb(0, 255, 0));
        // Tripling the line width must more than double the green pixels.
        EXPECT_GT(green, previous * 2) << width;
        previous = green;
    }
    EXPECT_GT(previous, 200);
}

TEST_F(SceneRenderTest, RendersAtIconAndScreenSizes)
{
    CubeScene s;
    RenderSettings settings;
    settings.background = QColor(0, 0, 64);
    // Four samples blend edge pixels, but the corner and the centre lie away from the cube's edges
    // and keep pure colours.
    settings.samples = 4;
    for (const QSize size : {QSize(96, 96), QSize(1024, 768)}) {
        const QImage image = s.render(size, settings);
        // The image comes back at exactly the size asked for, from icon size up to 1024 by 768.
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 64));
        EXPECT_EQ(image.pixel(size.width() / 2, size.height() / 2), qRgb(255, 0, 0));
    }
}

} // namespace
} // namespace orlanda::scene3d
