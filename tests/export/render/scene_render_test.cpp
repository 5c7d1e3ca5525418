// A 3D project's picture at an icon size: where the stretched render lands, the keyed alpha,
// and the whole render of a scene with the editor's own objects left out.
#include "export/export_scene_render.h"
#include "platform/graphics2d/kernel_resampler.h"
#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/scene_document.h"

#include <gtest/gtest.h>

using namespace orlanda::scene3d;

namespace {

// RenderDestinationFor gives a left and an exclusive right column for the stretched render; every
// non-custom case here fits left = −round(w·s) and right = w + round(w·s) + round(w·s/2) in float,
// e.g. 48 at 0.15: 7.2 rounds to 7 and 3.6 to 4, giving {-7, 59}. A negative scale narrows the
// span, scale 0 keeps it, and custom keeps the full width.
TEST(RenderDestination, WidensFixedSizesWithSinglePrecisionHalfEvenRounding)
{
    const struct {
        int width;
        float scale;
        bool custom;
        RenderDestination expected;
    } cases[] = {
        {48, 0.15f, false, {-7, 59}}, {32, 0.15f, false, {-5, 39}},
        {16, 0.15f, false, {-2, 19}}, {48, 0.0f, false, {0, 48}},
        {48, -0.25f, false, {12, 30}},
        {10, 0.25f, false, {-2, 13}}, // 2.5 rounds to 2, 1.25 to 1
        {14, 0.25f, false, {-4, 20}}, // 3.5 rounds to 4, 1.75 to 2
        {400, 0.15f, true, {0, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenderDestinationFor(c.width, c.scale, c.custom), c.expected)
            << c.width << " at " << c.scale;
}

// The keyed result is a mask: black only where a pixel equals the key exactly, so a blue of 31
// against the key's 30 stays white; with the last argument true, no pixel is keyed at all.
TEST(KeyAlpha, OnlyTheExactBackgroundIsTransparent)
{
    QImage render(3, 1, QImage::Format_RGB32);
    render.setPixel(0, 0, qRgb(10, 20, 30));
    render.setPixel(1, 0, qRgb(10, 20, 31));
    render.setPixel(2, 0, qRgb(0, 0, 0));
    const QImage keyed = ComputeKeyAlpha(render, qRgb(10, 20, 30), false);
    EXPECT_EQ(keyed.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(keyed.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(keyed.pixel(2, 0), qRgb(255, 255, 255));
    const QImage system = ComputeKeyAlpha(render, qRgb(10, 20, 30), true);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(system.pixel(x, 0), qRgb(255, 255, 255));
}

// Forty one-pixel black and white columns shrunk to 4 wide put ten source columns, five of each
// colour, under every output column.
TEST(KernelResampler, KeepsFlatAreasAndAveragesWhenShrinking)
{
    QImage stripes(40, 4, QImage::Format_ARGB32);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 4; ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    for (ResampleKernel kernel : {ResampleKernel::Linear, ResampleKernel::Spline}) {
        const QImage shrunk = ResampleWithKernel(stripes, 4, 2, kernel);
        ASSERT_EQ(shrunk.size(), QSize(4, 2));
        // Every source column counts: one-pixel stripes average to mid grey, not to a
        // sample of one colour.
        for (int x = 1; x < 3; ++x)
            EXPECT_NEAR(qRed(shrunk.pixel(x, 0)), 128, 12) << int(kernel);
        // A flat 7 × 5 picture grown to 23 × 11 must keep its colour exactly, both at the centre
        // and at the corner pixel.
        QImage flat(7, 5, QImage::Format_ARGB32);
        flat.fill(qRgb(200, 100, 50));
        const QImage grown = ResampleWithKernel(flat, 23, 11, kernel);
        EXPECT_EQ(grown.pixel(11, 5), qRgb(200, 100, 50)) << int(kernel);
        EXPECT_EQ(grown.pixel(0, 0), qRgb(200, 100, 50)) << int(kernel);
    }
}

class SceneRenderTest : public ::testing::Test {
protected:
    // Skips where no offscreen context exists; otherwise puts an emissive white cube, scaled by 2,
    // into a fresh document and sets a 200 × 160 viewer size in the render settings.
    void SetUp() override
    {
        QString reason;
        if (!EglOffscreenContext::available(&reason))
            GTEST_SKIP() << "No OpenGL context can be made here: " << reason.toStdString();
        // A large bright cube in the middle of the view; the grid would reach the corners.
        SceneObject* cube = doc.AddPrimitive(kCubePrimitive);
        cube->setScale({2.0f, 2.0f, 2.0f});
        Material material = cube->material();
        material.front.emission = {1.0f, 1.0f, 1.0f, 1.0f};
        cube->setMaterial(material);
        settings.viewerSize = {200, 160};
    }

    SceneDocument doc;
    SceneRenderSettings settings;
};

TEST_F(SceneRenderTest, AlphaIsClearAtTheCornersAndOpaqueInTheMiddleForEveryFilter)
{
    // The cube, named Cube2 in the fresh document, is selected so the render runs with a selection
    // present.
    doc.ReplaceSelection(doc.FindObjectByName(QStringLiteral("Cube2")));
    for (RenderFilter filter : {RenderFilter::Nearest, RenderFilter::Linear, RenderFilter::Draft,
                                RenderFilter::Spline}) {
        settings.filter = filter;
        // Each filter must give 48 × 48 colour and alpha pictures, alpha read from the red
        // channel: 0 and black at all four corners, 255 and a bright green at the centre (24, 24).
        const SceneRenderResult result = RenderSceneAt(doc, settings);
        const std::string name = RenderFilterName(filter).toStdString();
        ASSERT_EQ(result.colour.size(), QSize(48, 48)) << name;
        ASSERT_EQ(result.alpha.size(), QSize(48, 48)) << name;
        for (QPoint corner : {QPoint(0, 0), QPoint(47, 0), QPoint(0, 47), QPoint(47, 47)}) {
            EXPECT_EQ(qRed(result.alpha.pixel(corner)), 0) << name;
            // Corner colour is compared on red, green and blue only, leaving its alpha out.
            EXPECT_EQ(qRgb(qRed(result.colour.pixel(corner)), qGreen(result.colour.pixel(corner)),
                           qBlue(result.colour.pixel(corner))),
                      qRgb(0, 0, 0))
                << name;
        }
        EXPECT_EQ(qRed(result.alpha.pixel(24, 24)), 255) << name;
        EXPECT_GT(qGreen(result.colour.pixel(24, 24)), 200) << name;
    }
    // The grid and markers were hidden for the render only; the user's choice stays.
    EXPECT_TRUE(doc.grid()->isVisible());
    EXPECT_TRUE(doc.internalObjects()->isVisible());
    // Hiding the grid before a render checks the other direction: a grid the user hid must not
    // come back visible afterwards.
    doc.grid()->setVisible(false);
    RenderSceneAt(doc, settings);
    EXPECT_FALSE(doc.grid()->isVisible());
}

TEST_F(SceneRenderTest, ANarrowingScaleLeavesTheOuterColumnsEmpty)
{
    settings.horizontalScale = -0.25f; // from column 12 up to column 29
    const SceneRenderResult result = RenderSceneAt(doc, settings);
    // By the destination rule, 48 at −0.25 gives {12, 30}: columns 0, 11, 30 and 47 lie outside
    // it, so both pictures must be zero there in red, green and blue.
    for (int x : {0, 11, 30, 47}) {
        EXPECT_EQ(result.alpha.pixel(x, 24) & 0xffffff, 0u) << x;
        EXPECT_EQ(result.colour.pixel(x, 24) & 0xffffff, 0u) << x;
    }
    // Column 20 lies inside the span and on the cube.
    EXPECT_EQ(qRed(result.alpha.pixel(20, 24)), 255);
}

TEST_F(SceneRenderTest, ASceneBackgroundColoursTheCornersAndIsKeyedOut)
{
    // With custom set, the output takes the 60 × 40 target exactly; the blue scene background
    // fills the corner of the colour picture but is keyed to 0 in alpha, while the cube at the
    // centre stays opaque.
    settings.background = QColor(0, 0, 255);
    settings.custom = true;
    settings.target = {60, 40};
    const SceneRenderResult result = RenderSceneAt(doc, settings);
    ASSERT_EQ(result.colour.size(), QSize(60, 40));
    EXPECT_EQ(result.colour.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(qRed(result.alpha.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(result.alpha.pixel(30, 20)), 255);
}

} // namespace
