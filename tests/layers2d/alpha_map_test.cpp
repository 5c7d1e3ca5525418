/*
 * Builds alpha maps of a rendered 2D view and checks their grey levels: a fixture paints a 40 x 40
 * canvas in the key colour except one pixel, adds rectangle and picture layers, renders the
 * composite and passes it to RenderAlphaMap with three switches. The switches select whether
 * canvas pixels count, whether layer opacity counts, and whether only the key colour is masked.
 * Other tests check that rendering a map leaves the layers and the composite as they were, and
 * that CompactAlphaMap turns an opaque grey ARGB32 map into Grayscale8, which ExpandedAlphaMap
 * turns back into the original.
 */
#include "layers2d/alpha_map.h"
#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "platform/graphics2d/image_view_model.h"

#include <gtest/gtest.h>

namespace {

// The canvas fill qRgb(255, 0, 255) equals this key, so every canvas pixel except (0, 0) is the
// transparent colour.
constexpr TColor Magenta = 0xFF00FF;

class AlphaMap : public ::testing::Test {
protected:
    AlphaMap()
    {
        QImage canvas(40, 40, QImage::Format_ARGB32);
        canvas.fill(qRgb(255, 0, 255));
        canvas.setPixel(0, 0, qRgb(10, 20, 30));
        view.SetBitmap(canvas);
    }

    // Builds a green rectangle layer with the rectangle paint handler and the given layer opacity,
    // falpha, on 0 to 255.
    TLayerX* Square(FloatRect location, int falpha)
    {
        TLayerX* layer = TLayerX::Create(view);
        layer->shapetype = ShapeKind::Rectangle;
        layer->OnPaint = PaintHandlerForKind(ShapeKind::Rectangle);
        layer->SetLocation(location);
        layer->pw = -1; // outline on the location
        layer->useoutlinepoly = false;
        layer->bc = 0x00FF00;
        layer->falpha = falpha;
        return layer;
    }

    // masterAlpha copies falpha at creation, so a test that changes falpha later must set
    // masterAlpha too.
    TLayerX* Picture(FloatRect location, const QImage& image)
    {
        TLayerX* layer = TLayerX::Create(view);
        layer->shapetype = ShapeKind::Bitmap;
        layer->Tag = PictureLayerTag;
        layer->SetLocation(location);
        layer->Bitmap().image = image;
        layer->Bitmap().drawMode = DrawMode::Blend;
        layer->Bitmap().masterAlpha = layer->falpha;
        return layer;
    }

    // Rendered premultiplied, then converted to plain ARGB32 so pixels compare as unpremultiplied
    // values.
    QImage Composite()
    {
        QImage picture(view.Bitmap().size(), QImage::Format_ARGB32_Premultiplied);
        view.RenderTo(picture);
        return picture.convertToFormat(QImage::Format_ARGB32);
    }

    QImage Map(bool includeBackground, bool includeObjectTransparency, bool onlyKey)
    {
        return RenderAlphaMap(Composite(), Magenta, includeBackground, includeObjectTransparency,
                              view, onlyKey);
    }

    ImageViewModel view;
};

// Requires a neutral, opaque grey and returns its level.
int Grey(QRgb p)
{
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qRed(p), qBlue(p));
    EXPECT_EQ(qAlpha(p), 255);
    return qRed(p);
}

TEST_F(AlphaMap, OnlyTheTransparentColourGivesAPureMask)
{
    Square({10, 10, 20, 20}, 128);
    // With onlyKey every map pixel is pure black or pure white.
    const QImage map = Map(true, true, true);
    ASSERT_EQ(map.size(), QSize(40, 40));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int g = Grey(map.pixel(x, y));
            ASSERT_TRUE(g == 0 || g == 255);
        }
    }
    EXPECT_EQ(Grey(map.pixel(5, 5)), 0) << "the transparent colour";
    EXPECT_EQ(Grey(map.pixel(0, 0)), 255);
    EXPECT_EQ(Grey(map.pixel(15, 15)), 255) << "green blended over magenta is another colour";
}

// The square is at opacity 128: inside it reads 128 when object transparency counts and 255
// otherwise. (30, 30) is outside the square on the key colour, so it stays 0 in every case; the
// non-key canvas pixel (0, 0) turns white only when the background is included.
TEST_F(AlphaMap, ObjectTransparencyGivesGreyOverABlackCanvas)
{
    Square({10, 10, 20, 20}, 128);
    const struct {
        bool includeBackground;
        bool includeObjectTransparency;
        int inside;
        int keyPixel;
        int otherPixel;
    } cases[] = {
        {false, true, 128, 0, 0},
        {false, false, 255, 0, 0},
        {true, true, 128, 0, 255},
        {true, false, 255, 0, 255},
    };
    for (const auto& c : cases) {
        const QImage map = Map(c.includeBackground, c.includeObjectTransparency, false);
        EXPECT_EQ(Grey(map.pixel(15, 15)), c.inside)
            << c.includeBackground << c.includeObjectTransparency;
        EXPECT_EQ(Grey(map.pixel(30, 30)), c.keyPixel);
        EXPECT_EQ(Grey(map.pixel(0, 0)), c.otherPixel);
    }
}

TEST_F(AlphaMap, FillsAndStrokesBecomeWhiteAndTheEdgeKeepsItsColour)
{
    TLayerX* layer = Square({10, 10, 30, 30}, 255);
    layer->xpfill = true;
    layer->arenderbrush = false; // a gradient fill shows as a solid white fill
    layer->arenderedge = true;
    layer->aedgecolor = 0x808080;
    layer->fantialiased = false;
    layer->shadow.enabled = true;
    const QImage map = Map(false, true, false);
    // The fill shows as full white because the layer is fully opaque.
    EXPECT_EQ(Grey(map.pixel(20, 20)), 255);
    EXPECT_EQ(Grey(map.pixel(10, 20)), 128) << "the edge line in its own grey";
    EXPECT_GT(Grey(map.pixel(31, 31)), 0) << "the shadow in white";
}

TEST_F(AlphaMap, PictureLayersShowTheirAlphaMapOrTheirOwnShape)
{
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 255, 255));
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0)); // a transparent pixel of the picture itself
    Picture({0, 10, 10, 20}, picture);

    TLayerX* mapped = Picture({20, 10, 30, 20}, picture);
    QImage grey(10, 10, QImage::Format_ARGB32);
    grey.fill(qRgb(100, 100, 100));
    mapped->alphaMapPicture = grey;
    mapped->hasalphamap = true;

    TLayerX* faint = Picture({0, 25, 10, 35}, picture);
    faint->falpha = 128;
    faint->Bitmap().masterAlpha = 128;

    // A picture under the mapped one, opaque where the mapped one is 100 of 255.
    TLayerX* below = Square({20, 20, 30, 30}, 255);
    // Index 0 puts the opaque square beneath the mapped picture placed over it.
    below->SetIndex(0);
    QImage halfGrey(10, 10, QImage::Format_ARGB32);
    halfGrey.fill(qRgb(100, 100, 100));
    TLayerX* over = Picture({20, 20, 30, 30}, picture);
    over->alphaMapPicture = halfGrey;
    over->hasalphamap = true;

    const QImage map = Map(false, true, false);
    // Inside an opaque picture without an alpha map the map is white.
    EXPECT_EQ(Grey(map.pixel(5, 15)), 255);
    EXPECT_EQ(Grey(map.pixel(25, 25)), 255) << "a translucent picture over an opaque shape";
    EXPECT_EQ(Grey(map.pixel(0, 10)), 0) << "transparent in the picture, transparent in the map";
    EXPECT_NEAR(Grey(map.pixel(25, 15)), 100, 1) << "the alpha map's intensity";
    // The layer's 128 opacity is applied once, not once for falpha and again for masterAlpha.
    EXPECT_NEAR(Grey(map.pixel(5, 30)), 128, 1) << "the layer's opacity counts once";
    // Without object transparency the same faint picture reads fully white.
    EXPECT_EQ(Grey(Map(false, false, false).pixel(5, 30)), 255);
}

TEST_F(AlphaMap, EveryLayerPaintsAsBeforeWhateverItsName)
{
    TLayerX* a = Square({2, 2, 20, 20}, 200);
    a->layername = "same";
    a->xpfill = true;
    a->useoutlinepoly = true;
    a->pc = 0x123456;
    a->borderopacity = 90;
    a->shadow.enabled = true;
    a->shadow.color = 0x0000FF;
    TLayerX* b = Square({15, 15, 35, 35}, 150);
    b->layername = "same";
    b->bitmapfill = true;
    b->fillPicture = QImage(3, 3, QImage::Format_ARGB32);
    b->fillPicture.fill(qRgb(0, 0, 200));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 0, 255));
    TLayerX* c = Picture({25, 2, 33, 10}, picture);
    c->layername = "same";
    c->falpha = 99;
    c->Bitmap().masterAlpha = 99;
    c->hasalphamap = true;
    c->alphaMapPicture = QImage(8, 8, QImage::Format_ARGB32);
    c->alphaMapPicture.fill(qRgb(50, 50, 50));
    // Canvas and composite are captured before any map is rendered, for the comparisons after the
    // loop.
    const QImage canvasBefore = view.Bitmap();
    const QImage before = Composite();

    // All four combinations of the two switches are rendered, and each must leave the composite
    // exactly as before.
    for (bool objects : {true, false}) {
        for (bool background : {true, false}) {
            Map(background, objects, false);
            EXPECT_EQ(Composite(), before) << background << objects;
        }
    }
    EXPECT_EQ(view.Bitmap(), canvasBefore);
    EXPECT_TRUE(a->xpfill);
    EXPECT_FALSE(a->arenderbrush == false && a->bitmapfill);
    EXPECT_EQ(a->pc, 0x123456);
    EXPECT_EQ(a->borderopacity, 90);
    EXPECT_EQ(a->shadow.color, 0x0000FF);
    EXPECT_EQ(b->falpha, 150);
    EXPECT_TRUE(b->bitmapfill);
    EXPECT_EQ(c->Bitmap().image, picture);
    EXPECT_EQ(c->Bitmap().masterAlpha, 99);
    EXPECT_EQ(c->Bitmap().drawMode, DrawMode::Blend);
}

} // namespace

TEST(CompactAlphaMap, OnlyOpaqueGreyTrueColourMapsBecomeGrey)
{
    QImage grey(3, 2, QImage::Format_ARGB32);
    grey.fill(qRgb(0, 0, 0));
    grey.setPixel(2, 1, qRgb(255, 255, 255));
    grey.setPixel(1, 0, qRgb(128, 128, 128));
    QImage translucent = grey;
    translucent.setPixel(0, 1, qRgba(40, 40, 40, 200));
    QImage tinted = grey;
    tinted.setPixel(0, 1, qRgb(40, 41, 40));
    const struct {
        const char* name;
        QImage map;
        bool compacted;
    } cases[] = {
        {"opaque grey", grey, true},
        {"one pixel translucent", translucent, false},
        {"one pixel tinted", tinted, false},
        {"opaque grey in RGB32", grey.convertToFormat(QImage::Format_RGB32), false},
        {"null", QImage(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only an ARGB32 map whose every pixel is opaque with equal channels becomes Grayscale8;
        // an RGB32 map, a translucent or tinted pixel, or a null image comes back unchanged in
        // content and format.
        const QImage held = CompactAlphaMap(c.map);
        if (c.compacted) {
            EXPECT_EQ(held.format(), QImage::Format_Grayscale8);
            EXPECT_EQ(held.pixel(1, 0), qRgb(128, 128, 128));
        } else {
            EXPECT_EQ(held, c.map);
            EXPECT_EQ(held.format(), c.map.format());
        }
        // Expanding must give back the original map in every case, compacted or not.
        EXPECT_EQ(ExpandedAlphaMap(held), c.map);
    }
}
