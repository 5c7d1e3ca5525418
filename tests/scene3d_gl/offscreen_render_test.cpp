// Off-screen rendering on Mesa's software renderer: what lands in the picture.
#include "tests/scene3d_gl/gl_test_scenes.h"

#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/gl/offscreen_render.h"
#include "platform/scene3d/gl/scene_renderer.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace orlanda::scene3d {
namespace {

using namespace testing;

// Both constants carry full alpha, because pixel() on an RGB32 picture returns alpha 0xff and the
// tests compare whole values.
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlack = 0xff000000;

// A 2x2 texture; with nearest filtering and coordinates 0..1, each quarter of a textured square
// shows one of its colours.
QImage checker()
{
    // Top row red, green; bottom row blue, white.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}

// Holds no context itself: renderOffscreen takes care of the context on each call, and every test
// is skipped when no context can be made.
class OffscreenRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        if (!EglOffscreenContext::available(&reason))
            GTEST_SKIP() << "No OpenGL context can be made here: " << reason.toStdString();
    }

    // Builds a one-item list with the given camera; tests that need more items or lights push them
    // afterwards.
    static RenderList listWith(RenderItem item, RenderCamera camera)
    {
        RenderList list;
        list.items.push_back(std::move(item));
        list.camera = camera;
        return list;
    }
};

TEST_F(OffscreenRenderTest, RedUnlitCubeCoversItsProjectedSquare)
{
    const QSize size(96, 96);
    // Orthographic, looking at the front face: the cube's 1x1 face covers the middle half.
    const RenderList list = listWith(unlitItem(cubeMesh(1.0f), {1, 0, 0, 1}), orthoCamera(1.0f, size));
    const QImage image = renderOffscreen(list, size, RenderSettings{});

    ASSERT_EQ(image.size(), size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // A two-pixel band around each edge (23..24 and 71..72) is left unchecked, so rounding
            // at the rasterized edge does not matter.
            const bool inside = x >= 25 && x < 71 && y >= 25 && y < 71;
            const bool outside = x < 23 || x >= 73 || y < 23 || y >= 73;
            if (inside) {
                ASSERT_EQ(image.pixel(x, y), kRed) << x << "," << y;
            }
            if (outside) {
                ASSERT_EQ(image.pixel(x, y), kBlack) << x << "," << y;
            }
        }
    }
    // 48 * 48 = 2304 red pixels, within one 48-pixel row on either side.
    EXPECT_NEAR(countColor(image, kRed), 48 * 48, 2 * 48);
}

TEST_F(OffscreenRenderTest, BackgroundFillsTheRestExactly)
{
    struct Case {
        QColor background;
        int samples;
    };
    // Clear colours are checked with and without multisampling, including a near-mid grey and an
    // almost-black one, to see that they come back exactly.
    const Case cases[] = {
        {QColor(12, 34, 56), 0},
        {QColor(12, 34, 56), 4},
        {QColor(255, 255, 255), 4},
        {QColor(1, 2, 3), 0},
        {QColor(128, 127, 129), 4},
    };
    const QSize size(64, 48);
    for (const Case& c : cases) {
        RenderSettings settings;
        settings.background = c.background;
        settings.samples = c.samples;
        RenderItem cube = unlitItem(cubeMesh(1.0f), {1, 0, 0, 1});
        // Rotated about (1, 1, 0), the cube shows slanted edges, so multisampling produces mixed
        // pixels along its rim.
        cube.model.rotate(30, 1, 1, 0);
        const QImage image = renderOffscreen(listWith(cube, perspectiveCamera({0, 0, 6}, size)), size, settings);
        const int background = countColor(image, c.background.rgb());
        const int red = countColor(image, kRed);
        // Every pixel is background, pure red, or (with samples) a mix on the cube's rim.
        EXPECT_GT(background, size.width() * size.height() / 2) << c.background.name().toStdString();
        EXPECT_GT(red, 100);
        if (c.samples == 0) {
            // Only without samples do background and red add up to the whole picture; with 4
            // samples the rim pixels are mixes.
            EXPECT_EQ(background + red, size.width() * size.height());
        }
        // At distance 6 with a 30-degree field of view the visible half-height is 6 * tan 15° ≈
        // 1.6, more than the cube reaches, so the top and bottom rows must be pure background.
        for (int x = 0; x < size.width(); ++x) {
            EXPECT_EQ(image.pixel(x, 0), c.background.rgb());
            EXPECT_EQ(image.pixel(x, size.height() - 1), c.background.rgb());
        }
    }
}

TEST_F(OffscreenRenderTest, MultisamplingBlendsTheEdges)
{
    const QSize size(64, 64);
    RenderItem cube = unlitItem(cubeMesh(1.0f), {1, 0, 0, 1});
    // A 20-degree turn about z keeps the face square-on to the camera but makes its edges slanted.
    cube.model.rotate(20, 0, 0, 1);
    const RenderList list = listWith(cube, orthoCamera(1.0f, size));
    for (int samples : {0, 4}) {
        RenderSettings settings;
        settings.samples = samples;
        const QImage image = renderOffscreen(list, size, settings);
        const int pure = countColor(image, kRed) + countColor(image, kBlack);
        if (samples == 0) {
            EXPECT_EQ(pure, size.width() * size.height());
        } else {
            // With 4 samples, more than 40 of the 4096 pixels are neither pure red nor pure black.
            EXPECT_GT(size.width() * size.height() - pure, 40) << "no mixed pixels on the rim";
        }
    }
}

TEST_F(OffscreenRenderTest, LitSphereIsBrighterTowardTheLight)
{
    const QSize size(96, 96);
    RenderItem sphere;
    sphere.mesh = sphereMesh(1.0f, 32, 24);
    sphere.material.material.front.diffuse = {0.8f, 0.8f, 0.8f, 1};
    RenderList list = listWith(sphere, perspectiveCamera({0, 0, 6}, size));
    RenderLight light;
    // w = 1 makes this a positional light, set off to the right at x = 10.
    light.position = {10, 0, 2, 1}; // to the right of the viewer
    list.lights.push_back(light);
    const QImage image = renderOffscreen(list, size, RenderSettings{});

    // The sphere's silhouette is roughly 30 pixels in radius here, so 18 pixels left and right of
    // the centre still land on it.
    const int right = luminance(image.pixel(48 + 18, 48));
    const int middle = luminance(image.pixel(48, 48));
    const int left = luminance(image.pixel(48 - 18, 48));
    EXPECT_GT(right, middle + 10);
    EXPECT_GT(middle, left + 10);
    EXPECT_GT(left, 0) << "the scene ambient lights the dark side a little";
}

TEST_F(OffscreenRenderTest, OnlyTheFirstEightLightsShine)
{
    const QSize size(32, 32);
    RenderItem square;
    square.mesh = squareMesh(2.0f);
    square.material.material.front.ambient = {0, 0, 0, 1};
    square.material.material.front.diffuse = {1, 1, 1, 1};
    RenderList list = listWith(square, orthoCamera(1.0f, size));
    RenderLight dark;
    dark.diffuse = {0, 0, 0, 1};
    dark.specular = {0, 0, 0, 1};
    // kMaxLights lights with no diffuse or specular fill the list first, and the bright light
    // comes after them. The black pixel shows that a light past the limit is ignored.
    for (int i = 0; i < kMaxLights; ++i)
        list.lights.push_back(dark);
    RenderLight bright;
    // w = 0 makes this a directional light along +z, shining straight onto the square, which faces
    // +z, so full diffuse gives white.
    bright.position = {0, 0, 1, 0};
    list.lights.push_back(bright);
    RenderSettings settings;
    // Scene ambient and material ambient are both zero, so the light is the only source of colour.
    settings.sceneAmbient = {0, 0, 0, 1};
    EXPECT_EQ(renderOffscreen(list, size, settings).pixel(16, 16), kBlack);

    // Removing one dark light moves the bright one inside the limit, and the centre becomes white.
    list.lights.erase(list.lights.begin());
    EXPECT_EQ(renderOffscreen(list, size, settings).pixel(16, 16), 0xffffffff);
}

TEST_F(OffscreenRenderTest, SpotLightsLightOnlyInsideTheirCone)
{
    const QSize size(64, 64);
    RenderItem square;
    square.mesh = squareMesh(2.0f);
    square.material.material.front.ambient = {0, 0, 0, 1};
    square.material.material.front.diffuse = {1, 1, 1, 1};
    RenderList list = listWith(square, orthoCamera(1.0f, size));
    RenderLight spot;
    spot.position = {0, 0, 2, 1};
    spot.spotDirection = {0, 0, -1};
    spot.spotCutoff = 20.0f; // a circle of radius 2 * tan(20 degrees) = 0.73 on the square
    list.lights.push_back(spot);
    RenderSettings settings;
    settings.sceneAmbient = {0, 0, 0, 1};
    const QImage image = renderOffscreen(list, size, settings);
    // The centre lies on the spot's axis, so it gets almost full light.
    EXPECT_GT(luminance(image.pixel(32, 32)), 200);
    // Pixel (2, 2) sits near (-0.92, 0.92), about 1.3 from the axis and well outside the 0.73
    // circle, so it gets no light at all.
    EXPECT_EQ(image.pixel(2, 2), kBlack);
}

TEST_F(OffscreenRenderTest, SelectionShaderDrawsSolidAndBothKindsOfEdges)
{
    const QSize size(128, 128);
    RenderItem cube;
    cube.mesh = cubeMesh(1.0f);
    // Two tilts turn the cube so that three faces are visible and some edges lie behind it.
    cube.model.rotate(25, 1, 0, 0);
    cube.model.rotate(35, 0, 1, 0);
    HiddenLineShader style;
    style.frontLineColor = {0, 0, 1, 1}; // blue
    style.backLineColor = {1, 1, 0, 1};  // yellow
    style.backgroundColor = {0, 0.5f, 0, 1};
    cube.material.hiddenLine = style;
    const QImage image =
        renderOffscreen(listWith(cube, perspectiveCamera({0, 0, 4}, size)), size, RenderSettings{});

    // The 0.5 green of the background colour reads back as 128.
    const int solid = countColor(image, qRgb(0, 128, 0));
    const int front = countColor(image, qRgb(0, 0, 255));
    const int back = countColor(image, qRgb(255, 255, 0));
    EXPECT_GT(solid, 2000) << "the solid is drawn unlit in the background colour";
    EXPECT_GT(front, 150) << "visible edges";
    EXPECT_GT(back, 40) << "hidden edges show through in their own colour";
    // 2-pixel smooth lines leave blended pixels along the edges.
    const int pure = solid + front + back + countColor(image, kBlack);
    // More than 100 pixels match none of the four pure colours, which shows that blended edge
    // pixels are present.
    EXPECT_GT(size.width() * size.height() - pure, 100);
}

TEST_F(OffscreenRenderTest, FaceCullingAndBackMaterial)
{
    const QSize size(32, 32);
    RenderItem square = unlitItem(squareMesh(2.0f), {1, 0, 0, 1});
    square.material.material.back.diffuse = {0, 0, 1, 1};
    // Turned 180 degrees about y, the square's +z normal points away from the camera at z = 10, so
    // the camera sees its back and the back material's blue is drawn.
    square.model.rotate(180, 0, 1, 0); // shows its back to the camera
    const RenderList list = listWith(square, orthoCamera(1.0f, size));

    RenderSettings settings;
    EXPECT_EQ(renderOffscreen(list, size, settings).pixel(16, 16), 0xff0000ffu);
    settings.faceCulling = true;
    // With culling on, the back-facing square is discarded and only the black background remains.
    EXPECT_EQ(renderOffscreen(list, size, settings).pixel(16, 16), kBlack);
}

TEST_F(OffscreenRenderTest, TransparentObjectsAreDrawnAfterOpaqueOnes)
{
    const QSize size(32, 32);
    struct Case {
        BlendingMode mode;
        QRgb expected;
    };
    // Listed first and nearer to the camera: must still blend over the opaque blue square.
    const Case cases[] = {
        {BlendingMode::Transparency, qRgb(128, 0, 127)},
        {BlendingMode::Additive, qRgb(128, 0, 255)},
        {BlendingMode::Opaque, qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        RenderItem glass = unlitItem(squareMesh(2.0f), {1, 0, 0, 0.5f});
        // The glass sits at z = 1, nearer to the camera, but is listed first. If it were drawn
        // first and wrote depth, the blue square behind it would fail the depth test and no blend
        // with blue would appear.
        glass.model.translate(0, 0, 1);
        glass.material.material.blendingMode = c.mode;
        RenderList list = listWith(glass, orthoCamera(1.0f, size));
        list.items.push_back(unlitItem(squareMesh(2.0f), {0, 0, 1, 1}));
        const QRgb pixel = renderOffscreen(list, size, RenderSettings{}).pixel(16, 16);
        EXPECT_NEAR(qRed(pixel), qRed(c.expected), 1) << int(c.mode);
        EXPECT_EQ(qGreen(pixel), 0);
        EXPECT_NEAR(qBlue(pixel), qBlue(c.expected), 1) << int(c.mode);
    }
}

TEST_F(OffscreenRenderTest, PolygonModesDrawEdgesOrCorners)
{
    const QSize size(64, 64);
    struct Case {
        PolygonMode mode;
        int minRed;
        int maxRed;
    };
    const Case cases[] = {
        {PolygonMode::Fill, 36 * 36, 40 * 40},
        {PolygonMode::Lines, 100, 400},
        {PolygonMode::Points, 3, 40},
    };
    for (const Case& c : cases) {
        RenderItem square = unlitItem(squareMesh(0.6f), {1, 0, 0, 1});
        square.material.material.front.polygonMode = c.mode;
        const QImage image = renderOffscreen(listWith(square, orthoCamera(1.0f, size)), size, RenderSettings{});
        const int red = countColor(image, kRed);
        EXPECT_GE(red, c.minRed) << int(c.mode);
        EXPECT_LE(red, c.maxRed) << int(c.mode);
        // Pixel (40, 24) lies inside the square but away from its outline and the diagonal, so it
        // is red only in fill mode.
        EXPECT_EQ(image.pixel(40, 24) == kRed, c.mode == PolygonMode::Fill)
            << "inside a triangle, off its edges";
    }
}

TEST_F(OffscreenRenderTest, LinesHaveTheirWidthScaledByResolution)
{
    const QSize size(64, 64);
    struct Case {
        float width;
        float scale;
        int rows;
    };
    const Case cases[] = {{1, 1, 1}, {3, 1, 3}, {5, 1, 5}, {2, 2, 4}};
    for (const Case& c : cases) {
        // y = 0.01 maps to image row 31.68, inside row 31 rather than on the boundary between rows
        // 31 and 32, so a 1-pixel line lights exactly one row.
        RenderItem line = unlitItem(segmentMesh({-0.8f, 0.01f, 0}, {0.8f, 0.01f, 0}), {1, 0, 0, 1});
        line.lineLook.width = c.width;
        RenderSettings settings;
        settings.resolutionScale = c.scale;
        const QImage image = renderOffscreen(listWith(line, orthoCamera(1.0f, size)), size, settings);
        int rows = 0;
        for (int y = 0; y < size.height(); ++y)
            rows += image.pixel(32, y) == kRed;
        // The expected number of rows is width times resolution scale, e.g. 2 * 2 = 4.
        EXPECT_EQ(rows, c.rows) << c.width << " x " << c.scale;
    }
}

TEST_F(OffscreenRenderTest, SmoothLinesFadeAtTheirSides)
{
    const QSize size(64, 64);
    // The segment is slanted so that smoothing leaves partly covered pixels, while an aliased line
    // leaves only pure white and pure black.
    RenderItem line = unlitItem(segmentMesh({-0.8f, -0.5f, 0}, {0.8f, 0.6f, 0}), {1, 1, 1, 1});
    line.lineLook.width = 2;
    for (bool smooth : {false, true}) {
        line.lineLook.smooth = smooth;
        const QImage image = renderOffscreen(listWith(line, orthoCamera(1.0f, size)), size, RenderSettings{});
        const int partial = size.width() * size.height() - countColor(image, 0xffffffff)
            - countColor(image, kBlack);
        if (smooth) {
            EXPECT_GT(partial, 40);
        } else {
            EXPECT_EQ(partial, 0);
        }
    }
}

TEST_F(OffscreenRenderTest, TexturesFollowModeScaleAndWrap)
{
    const QSize size(64, 64);
    struct Case {
        const char* name;
        TextureMode mode;
        QVector3D scale;
        TextureWrap wrap;
        QVector4D diffuse;
        QRgb topLeft;
        QRgb bottomRight;
        QRgb nearTopLeft; // a third of the way in
    };
    const Case cases[] = {
        {"replace", TextureMode::Replace, {1, 1, 1}, TextureWrap::Both, {0, 0, 0, 1},
            qRgb(255, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0)},
        {"modulate", TextureMode::Modulate, {1, 1, 1}, TextureWrap::Both, {1, 0, 1, 1},
            qRgb(255, 0, 0), qRgb(255, 0, 255), qRgb(255, 0, 0)},
        // Scaled by 2 the square spans the picture twice: repeated, the point a third of the
        // way in is the picture's bottom right again; clamped, it is its top edge.
        {"repeat twice", TextureMode::Replace, {2, 2, 1}, TextureWrap::Both, {0, 0, 0, 1},
            qRgb(255, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {"clamped", TextureMode::Replace, {2, 2, 1}, TextureWrap::None, {0, 0, 0, 1},
            qRgb(255, 0, 0), qRgb(255, 255, 255), qRgb(0, 255, 0)},
    };
    for (const Case& c : cases) {
        // The square spans the whole view, so texture coordinates 0..1 (times the scale) run
        // across the full picture.
        RenderItem square = unlitItem(squareMesh(1.0f), c.diffuse);
        Texture& texture = square.material.material.texture;
        texture.disabled = false;
        texture.image = checker();
        // Replace ignores the black diffuse; modulate multiplies by diffuse (1, 0, 1), so red
        // stays red and white becomes magenta.
        texture.textureMode = c.mode;
        texture.textureWrap = c.wrap;
        texture.magFilter = TextureMagFilter::Nearest;
        texture.minFilter = TextureMinFilter::Nearest;
        square.material.textureScale = c.scale;
        const QImage image = renderOffscreen(listWith(square, orthoCamera(1.0f, size)), size, RenderSettings{});
        EXPECT_EQ(image.pixel(4, 4), c.topLeft) << c.name;
        EXPECT_EQ(image.pixel(59, 59), c.bottomRight) << c.name;
        EXPECT_EQ(image.pixel(20, 20), c.nearTopLeft) << c.name;
    }
}

TEST_F(OffscreenRenderTest, TextureBrightnessAndGammaChangeThePicture)
{
    const QSize size(16, 16);
    struct Case {
        int grey;
        float brightness;
        float gamma;
        int expected;
    };
    const Case cases[] = {
        {128, 1.0f, 1.0f, 128},
        {100, 2.0f, 1.0f, 200},
        {200, 2.0f, 1.0f, 255}, // clamped
        {64, 1.0f, 2.0f, 128},  // 255 * (64 / 255) ^ (1 / 2)
        {64, 1.0f, 0.0f, 64},   // gamma 0 leaves the picture as it is
    };
    for (const Case& c : cases) {
        RenderItem square = unlitItem(squareMesh(2.0f), {1, 1, 1, 1});
        Texture& texture = square.material.material.texture;
        texture.disabled = false;
        texture.textureMode = TextureMode::Replace;
        texture.image = QImage(1, 1, QImage::Format_RGB32);
        texture.image.fill(qRgb(c.grey, c.grey, c.grey));
        texture.imageBrightness = c.brightness;
        texture.imageGamma = c.gamma;
        const QImage image = renderOffscreen(listWith(square, orthoCamera(1.0f, size)), size, RenderSettings{});
        // The texture is grey, so checking the green channel alone is enough.
        EXPECT_NEAR(qGreen(image.pixel(8, 8)), c.expected, 1)
            << c.grey << " brightness " << c.brightness << " gamma " << c.gamma;
    }
}

TEST_F(OffscreenRenderTest, ObjectLinearTexturesMoveWithTheObjectEyeLinearOnesStay)
{
    const QSize size(64, 64);
    for (TextureMapping mapping : {TextureMapping::ObjectLinear, TextureMapping::EyeLinear}) {
        QImage frames[2];
        for (int moved = 0; moved < 2; ++moved) {
            RenderItem square = unlitItem(squareMesh(2.0f), {1, 1, 1, 1});
            Texture& texture = square.material.material.texture;
            texture.disabled = false;
            texture.textureMode = TextureMode::Replace;
            texture.mappingMode = mapping;
            texture.image = checker();
            texture.magFilter = TextureMagFilter::Nearest;
            texture.minFilter = TextureMinFilter::Nearest;
            square.model.translate(moved ? 0.5f : 0.0f, 0, 0); // 16 pixels
            frames[moved] = renderOffscreen(listWith(square, orthoCamera(1.0f, size)), size, RenderSettings{});
        }
        // x runs from 4 to 39, so x + 16 stays on the moved square, which starts at column 16.
        for (int x = 4; x < 40; x += 5) {
            const QRgb still = frames[0].pixel(x, 20);
            const QRgb sameScreenPoint = frames[1].pixel(x, 20);
            const QRgb sameObjectPoint = frames[1].pixel(x + 16, 20);
            // Object-linear coordinates move with the square, so the colour shows up 16 pixels to
            // the right; eye-linear coordinates stay fixed on screen, so the colour stays at the
            // same pixel.
            if (mapping == TextureMapping::ObjectLinear) {
                EXPECT_EQ(sameObjectPoint, still) << x;
            } else {
                EXPECT_EQ(sameScreenPoint, still) << x;
            }
        }
    }
}

TEST_F(OffscreenRenderTest, OverlayPaintsOverTheFrameTopDown)
{
    const QSize size(40, 30);
    RenderSettings settings;
    // The overlay gets a painter and the viewport size. A rectangle at (0, 0) must show at the top
    // left of the image, so painting uses top-down coordinates.
    settings.overlay = [](QPainter& painter, const QSize& viewport) {
        EXPECT_EQ(viewport, QSize(40, 30));
        painter.fillRect(QRect(0, 0, 10, 5), QColor(0, 0, 128));
    };
    const QImage image = renderOffscreen(RenderList{}, size, settings);
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 128));
    EXPECT_EQ(image.pixel(9, 4), qRgb(0, 0, 128));
    // (10, 5) is the first pixel past the 10x5 rectangle, whose pixels run from 0 to 9 and from 0
    // to 4.
    EXPECT_EQ(image.pixel(10, 5), kBlack);
    EXPECT_EQ(image.pixel(1, 28), kBlack);
}

TEST_F(OffscreenRenderTest, RendersAtIconAndScreenSizes)
{
    // Sizes range from icon size to 4096 on a side, including one-pixel-thin strips; 4096 is the
    // largest size that the next test does not reject.
    for (const QSize size : {QSize(96, 96), QSize(1024, 768), QSize(4096, 1), QSize(1, 4096),
             QSize(4096, 4096)}) {
        RenderItem sphere;
        sphere.mesh = sphereMesh(1.0f, 24, 16);
        RenderList list = listWith(sphere, perspectiveCamera({0, 0, 5}, size));
        list.lights.push_back(RenderLight{});
        RenderSettings settings;
        settings.samples = 4;
        settings.background = QColor(10, 20, 30);
        const QImage image = renderOffscreen(list, size, settings);
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
        // The centre check is skipped for one-pixel strips, where the centre pixel need not land
        // on the sphere.
        if (size.width() > 1 && size.height() > 1) {
            EXPECT_NE(image.pixel(size.width() / 2, size.height() / 2), qRgb(10, 20, 30));
        }
    }
}

TEST_F(OffscreenRenderTest, RejectsSizesOutsideTheLimits)
{
    for (const QSize size : {QSize(0, 10), QSize(10, 0), QSize(-5, 10), QSize(4097, 10),
             QSize(10, 4097), QSize(100000, 100000)}) {
        EXPECT_THROW(renderOffscreen(RenderList{}, size, RenderSettings{}), RenderSizeError)
            << size.width() << "x" << size.height();
    }
}

TEST_F(OffscreenRenderTest, EveryDrawingPathLeavesNoGlError)
{
    const QSize size(48, 48);
    RenderList list;
    list.camera = perspectiveCamera({0, 1, 5}, size);
    list.lights.push_back(RenderLight{});
    // One frame runs through every path: fill, line and point front faces, line back faces,
    // additive blending, sphere-mapped textures, a hidden-line item, a smooth line, multisampling,
    // culling and an overlay.
    for (PolygonMode mode : {PolygonMode::Fill, PolygonMode::Lines, PolygonMode::Points}) {
        RenderItem item;
        item.mesh = cubeMesh(1.0f);
        item.material.material.front.polygonMode = mode;
        item.material.material.back.polygonMode = PolygonMode::Lines;
        item.material.material.blendingMode = BlendingMode::Additive;
        item.material.material.texture.disabled = false;
        item.material.material.texture.image = checker();
        item.material.material.texture.mappingMode = TextureMapping::Sphere;
        list.items.push_back(item);
    }
    RenderItem selected;
    selected.mesh = sphereMesh(0.5f, 8, 6);
    selected.material.hiddenLine = HiddenLineShader{};
    list.items.push_back(selected);
    RenderItem line = unlitItem(segmentMesh({-1, 0, 0}, {1, 0, 0}), {1, 1, 0, 1});
    line.lineLook.smooth = true;
    list.items.push_back(line);
    RenderSettings settings;
    settings.samples = 4;
    settings.faceCulling = true;
    settings.overlay = [](QPainter& painter, const QSize&) { painter.drawLine(0, 0, 10, 10); };
    renderOffscreen(list, size, settings);

    // glGetError needs a current context, so the shared context is made current again to read the
    // error state that the render left behind.
    EglOffscreenContext::Scope current(EglOffscreenContext::shared());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OffscreenRenderTest, PutsBackTheEglContextThatWasCurrent)
{
    // The test requires that no EGL context is current when it starts; with none before, none must
    // be current after.
    ASSERT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    renderOffscreen(RenderList{}, QSize(8, 8), RenderSettings{});
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    // With a context of the test's own made current, renderOffscreen must leave that same context
    // current when it returns.
    EglOffscreenContext own;
    own.makeCurrent();
    renderOffscreen(RenderList{}, QSize(8, 8), RenderSettings{});
    EXPECT_TRUE(own.isCurrent());
}

} // namespace
} // namespace orlanda::scene3d
