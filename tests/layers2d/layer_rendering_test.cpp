/*
 * Renders layers of a 100 by 100 view into images and checks single pixels to pin down how
 * shadows, outline strokes, fills, patterns, smoothing, pictures, text and flattening look. The
 * fixture starts each test with a fresh view over a fully transparent canvas, so any pixel with
 * alpha comes from a layer. Tests paint in one of three ways: through `Render`, through `Paint`
 * into a `PaintBuffer`, or through `PaintMapped` with a `ViewMapping` of scale and offset. Several
 * tests repaint the same layers at different zooms to check that the patterns a layer keeps never
 * change the pixels it gives.
 */
#include "layers2d/layer.h"
#include "layers2d/layer_painting.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/shape_outlines.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr TColor Red = 0x0000FF; // 0x00BBGGRR
constexpr TColor Green = 0x00FF00;

class LayerRendering : public ::testing::Test {
protected:
    LayerRendering()
    {
        QImage canvas(100, 100, QImage::Format_ARGB32);
        canvas.fill(0); // transparent, so a pixel shows only what the layers painted
        view.SetBitmap(canvas);
    }

    // A shape with nothing switched on but what a test asks for.
    TLayerX* Shape(ShapeKind kind, FloatRect location)
    {
        TLayerX* layer = TLayerX::Create(view);
        layer->shapetype = kind;
        layer->SetLocation(location);
        // The painter is taken from the kind given here, so changing `shapetype` after `Shape`
        // returns leaves the handler for the old kind in place.
        layer->OnPaint = PaintHandlerForKind(kind);
        // With the brush off, the inside of the outline stays transparent unless a shadow, edge,
        // stroke or pattern paints there, and several tests read alpha 0 inside the shape because
        // of this.
        layer->arenderbrush = false;
        layer->useoutlinepoly = false;
        layer->fantialiased = false;
        return layer;
    }

    QImage Render()
    {
        // The view renders premultiplied, and converting back to straight ARGB lets tests compare
        // colour channels directly with `qRgb` values; an opaque pixel then equals `qRgb(r, g, b)`
        // because `qRgb` sets alpha to 255.
        QImage picture(view.Bitmap().size(), QImage::Format_ARGB32_Premultiplied);
        view.RenderTo(picture);
        return picture.convertToFormat(QImage::Format_ARGB32);
    }

    ImageViewModel view;
};

// Source-over of `pieces` fills of alpha a on a transparent pixel.
int StackedAlpha(int a, int pieces)
{
    double result = 0;
    for (int i = 0; i < pieces; ++i) {
        // Each piece is laid over the result so far with source-over, as out = a + previous * (255
        // - a) / 255. For a = 14 and two pieces this gives 14, then 14 + 14 * 241 / 255 = 27.23,
        // which rounds to 27.
        result = a + result * (255 - a) / 255.0;
    }
    return static_cast<int>(std::lround(result));
}

TEST_F(LayerRendering, ShadowPaintsStepsPlusOnePiecesOfRoundedAlpha)
{
    TLayerX* layer = Shape(ShapeKind::Rectangle, {20, 20, 60, 60}); // outline 22..58
    layer->shadow.enabled = true;
    layer->shadow.offx = 0;
    layer->shadow.offy = 0;
    layer->shadow.mull = 1.0f; // pieces grown by 6, 11, 15, 18, 20, 21 and 21 pixels
    const QImage picture = Render();
    // round(81 / 6) = 14; inside the shape all seven pieces overlap.
    EXPECT_NEAR(qAlpha(picture.pixel(40, 40)), StackedAlpha(14, 7), 2);
    // (40, 12) is 10 pixels above the outline's top at 22. The piece grown by 6 stops at 16, and
    // the other six reach it. (40, 3) is 19 above, so it is reached only by the pieces grown by
    // 20, 21 and 21. (40, 1) is 21 above, so only the two grown by 21 reach it. (40, 0) is 22
    // above, and no piece reaches it.
    EXPECT_NEAR(qAlpha(picture.pixel(40, 12)), StackedAlpha(14, 6), 2);
    EXPECT_NEAR(qAlpha(picture.pixel(40, 3)), StackedAlpha(14, 3), 2);
    EXPECT_NEAR(qAlpha(picture.pixel(40, 1)), StackedAlpha(14, 2), 2) << "s = 1 and s = 0";
    EXPECT_EQ(qAlpha(picture.pixel(40, 0)), 0);
    // OR-ing in full alpha drops the shadow's partial alpha, so only the RGB channels are compared
    // against black.
    EXPECT_EQ(qRgb(0, 0, 0), picture.pixel(40, 40) | 0xFF000000u) << "black shadow";
}

TEST_F(LayerRendering, ShadowIsOffsetGoesUnderTheFillAndNeedsOneStep)
{
    TLayerX* layer = Shape(ShapeKind::Rectangle, {20, 20, 40, 40}); // outline 22..38
    layer->arenderbrush = true;
    layer->bc = Green;
    layer->shadow.enabled = true;
    layer->shadow.offx = 10;
    layer->shadow.offy = 10;
    layer->shadow.mull = 0.0f;
    layer->shadow.alpha = 255 * 7; // one step: every piece opaque
    layer->shadow.steps = 7;
    layer->shadow.color = Red;
    QImage picture = Render();
    // The outline spans 22..38 and the shadow is moved by 10 to 32..48. (30, 30) lies in both,
    // (45, 45) lies only in the shadow, and (45, 25) lies right of the shape and above the shadow.
    EXPECT_EQ(picture.pixel(30, 30), qRgb(0, 255, 0)) << "the shape covers its shadow";
    EXPECT_EQ(picture.pixel(45, 45), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(picture.pixel(45, 25)), 0);

    // Both a zero and a negative step count are checked, and each must leave the shadow's spot
    // transparent.
    layer->shadow.steps = 0;
    picture = Render();
    EXPECT_EQ(qAlpha(picture.pixel(45, 45)), 0) << "no shadow at 0 steps";
    layer->shadow.steps = -3;
    picture = Render();
    EXPECT_EQ(qAlpha(picture.pixel(45, 45)), 0);
}

TEST_F(LayerRendering, OutlineStrokeIsABandCentredOnTheEdgeWithMitredCorners)
{
    TLayerX* layer = Shape(ShapeKind::Rectangle, {10, 10, 50, 40}); // outline 12..48, 12..38
    layer->useoutlinepoly = true;
    layer->linesize = 4;
    layer->pc = Red;
    layer->fantialiased = true;
    const QImage picture = Render();
    // A stroke 4 wide centred on edges at 12 and 48 covers 10..13 and 46..49. The columns just
    // beyond it (9, 14, 45 and 50) stay clear.
    for (int x : {10, 11, 12, 13, 46, 47, 48, 49}) {
        EXPECT_EQ(picture.pixel(x, 25), qRgb(255, 0, 0)) << x;
    }
    for (int x : {9, 14, 45, 50}) {
        EXPECT_EQ(qAlpha(picture.pixel(x, 25)), 0) << x;
    }
    // A mitred join carries the band out to the corner square itself, so (10, 10) and (49, 39) are
    // painted while (9, 9), one step further out, is not.
    EXPECT_EQ(picture.pixel(10, 10), qRgb(255, 0, 0)) << "mitred corner";
    EXPECT_EQ(picture.pixel(49, 39), qRgb(255, 0, 0)) << "mitred corner";
    EXPECT_EQ(qAlpha(picture.pixel(9, 9)), 0);

    layer->borderopacity = 100;
    // Column 11 lies inside the band, away from its antialiased rim, so its alpha is exactly the
    // border opacity.
    EXPECT_EQ(qAlpha(Render().pixel(11, 25)), 100);
}

TEST_F(LayerRendering, ExactlyOneFillIsPainted)
{
    QImage greenPicture(4, 4, QImage::Format_ARGB32);
    // In the picture case the fill reads back as opaque green, because the picture's own alpha of
    // 10 is not used.
    greenPicture.fill(qRgba(0, 255, 0, 10)); // its own transparency is dropped
    struct Case {
        bool xpfill;
        bool bitmapfill;
        bool picture;
        QRgb left;  // just inside the left edge
        QRgb right; // just inside the right edge
    };
    // Only one fill is painted, taken in this order: the gradient if `xpfill` is set, else the
    // picture if `bitmapfill` is set, else the solid red. With `bitmapfill` set and no picture,
    // nothing is painted at all, not even the red.
    const Case cases[] = {
        {true, false, false, qRgb(255, 255, 255), qRgb(0, 0, 0)}, // gradient, white to black
        {true, true, true, qRgb(255, 255, 255), qRgb(0, 0, 0)},   // the gradient wins
        {false, true, true, qRgb(0, 255, 0), qRgb(0, 255, 0)},    // picture
        {false, true, false, 0, 0},                               // empty picture: nothing
        {false, false, false, qRgb(255, 0, 0), qRgb(255, 0, 0)},  // solid
    };
    for (const Case& c : cases) {
        // Clearing the layers lets each case render its own layer alone, without the rectangles of
        // earlier cases underneath.
        view.Layers().Clear();
        TLayerX* layer = Shape(ShapeKind::Rectangle, {10, 10, 90, 30});
        layer->pw = -1; // outline on the location: 10..90
        layer->arenderbrush = true;
        layer->bc = Red;
        layer->xpfill = c.xpfill;
        layer->bitmapfill = c.bitmapfill;
        layer->gradient.setStyle(gsLinearH);
        if (c.picture) {
            layer->fillPicture = greenPicture;
        }
        const QImage picture = Render();
        EXPECT_EQ(picture.pixel(10, 20), c.left) << c.xpfill << c.bitmapfill << c.picture;
        EXPECT_EQ(picture.pixel(89, 20), c.right) << c.xpfill << c.bitmapfill << c.picture;
    }
}

TEST_F(LayerRendering, PatternsAreAnchoredAtTheLayerAndBlendedAtItsOpacity)
{
    TLayerX* layer = Shape(ShapeKind::Rectangle, {10, 10, 40, 40}); // w = h = 30
    layer->pw = -1; // outline on the location itself
    layer->xpfill = true;
    layer->gradient.setStyle(gsLinearH);
    QImage picture = Render();
    EXPECT_EQ(picture.pixel(10, 20), qRgb(255, 255, 255)) << "gradient starts at the left edge";
    EXPECT_EQ(picture.pixel(39, 20), qRgb(0, 0, 0)) << "and ends at the right edge";
    // The gradient and its image take the layer's size of 30 by 30. So column 10 shows the
    // gradient's first column and column 39 its last.
    EXPECT_EQ(layer->gradient.width(), 30);
    EXPECT_EQ(layer->gradient.height(), 30);
    EXPECT_EQ(layer->gradientImage.size(), QSize(30, 30));

    layer->falpha = 128;
    picture = Render();
    // With the brush off, the gradient's pixels carry exactly the layer's `falpha`.
    EXPECT_EQ(qAlpha(picture.pixel(20, 20)), 128);
}

TEST_F(LayerRendering, HugeLayersScaleTheirPatternInsteadOfAllocatingIt)
{
    view.SetScale(200.0); // a 40-pixel layer becomes 8000 view pixels wide
    TLayerX* layer = Shape(ShapeKind::Rectangle, {0, 0, 40, 40});
    layer->pw = -1;
    layer->xpfill = true;
    layer->gradient.setStyle(gsLinearH);
    QImage corner(64, 64, QImage::Format_ARGB32_Premultiplied);
    corner.fill(0);
    {
        // The buffer's scope ends before `corner` is read, so its painting is over by the time the
        // pixels are checked.
        PaintBuffer buffer(corner);
        view.Paint(buffer);
    }
    // Only a 64 by 64 corner of the 8000 by 8000 view is painted, and the layer must fill it by
    // stretching its pattern's picture rather than building one the size of the layer.
    EXPECT_TRUE(layer->gradientImage.isNull()) << "no 8000 x 8000 picture";
    EXPECT_EQ(corner.pixel(0, 0), qRgb(255, 255, 255)) << "the gradient's first column";
    // 8000 / 31.25 = 256, so the gradient picture's columns are stretched 31.25 times. Column 30
    // is still in the first of them, and column 63 (63 / 31.25 = 2.02) falls in the third.
    EXPECT_EQ(corner.pixel(30, 63), qRgb(255, 255, 255)) << "each column is 31.25 pixels wide";
    EXPECT_EQ(corner.pixel(63, 0), qRgb(253, 253, 253)) << "the third column";
}

// The view (zoomed in) and the preview (1:1) paint each layer in turn: each finds the pattern
// it made last time instead of stretching it again, and a layer never keeps more than the
// pixels of one large pattern.
TEST_F(LayerRendering, ViewAndPreviewKeepTheirOwnPatterns)
{
    TLayerX* layer = Shape(ShapeKind::Rectangle, {10, 10, 40, 40}); // w = h = 30
    layer->pw = -1;
    layer->xpfill = true;
    layer->gradient.setStyle(gsDiamond);
    const auto paint = [&](double scale) {
        QImage picture(QSize(100, 100) * scale, QImage::Format_ARGB32_Premultiplied);
        picture.fill(0);
        PaintBuffer buffer(picture, ViewMapping{scale, QPointF()});
        view.PaintMapped(buffer);
        // Returning the pattern's cache key beside the pixels lets a comparison show both that the
        // image is the same and that the same kept pattern made it.
        return std::pair{picture, layer->fillPattern.cacheKey()};
    };
    const auto zoomed = paint(8);
    const auto plain = paint(1);
    // Zoom 8 and zoom 1 need patterns of different sizes, so their keys differ.
    EXPECT_NE(zoomed.second, plain.second);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(paint(8), zoomed) << "same pixels from the same kept pattern";
        EXPECT_EQ(paint(1), plain);
    }

    const auto keptPixels = [&] {
        qint64 pixels = 0;
        for (const TLayerX::KeptPattern& kept : layer->keptPatterns)
            pixels += qint64(kept.image.width()) * kept.image.height();
        return pixels;
    };
    // 510 x 510 is within the bound beside the 1:1 pattern, not beside the 240 x 240 one.
    paint(8);
    // At zoom 17 the pattern is 30 * 17 = 510 pixels square. Keeping it drops the 240 by 240
    // pattern from zoom 8 and also the 30 by 30 one, leaving 260100 pixels kept.
    paint(17);
    EXPECT_EQ(keptPixels(), 510 * 510);
    // The 1:1 pattern is made again with identical pixels, and it fits beside the 510 by 510 one,
    // so both are kept.
    EXPECT_EQ(paint(1).first, plain.first);
    EXPECT_EQ(keptPixels(), 510 * 510 + 30 * 30);

    // Forgetting the kept patterns makes the next 1:1 paint build a new pattern, which has a new
    // cache key.
    layer->ForgetPatterns();
    EXPECT_NE(paint(1).second, plain.second) << "made again";
}

// A layer painted at one zoom gives the same pixels however the view and the preview painted
// it before, also where its outline keeps the view pixels of the last paint.
TEST_F(LayerRendering, PixelsAtAZoomDoNotDependOnEarlierZooms)
{
    TLayerX* drawn = Shape(ShapeKind::Poly, {7.3, 11.6, 61.2, 83.9});
    // The polygon's fractional points, the 11-segment ellipse and the rounded spline give outlines
    // whose antialiased edges shift with any change in how the view pixels are mapped.
    drawn->poly.contours[0] = {Fixed(3, 1),     Fixed(97.5, 12), Fixed(61, 40.25),
                               Fixed(88, 93.7), Fixed(20, 70),   Fixed(8.125, 33)};
    TLayerX* edited = Shape(ShapeKind::Ellipse, {38.4, 20.2, 93.1, 71.5});
    edited->seg = 11;
    BuildEllipseOutline(*edited);
    edited->structchanged = true;
    TLayerX* smooth = Shape(ShapeKind::Poly, {12.5, 40.7, 95.3, 97.1});
    smooth->poly.contours[0] = {Fixed(0, 0), Fixed(33.3, 9), Fixed(71, 2), Fixed(66, 57),
                                Fixed(5, 49.9)};
    smooth->polyinterface.fenabled = true;
    smooth->polyinterface.fmode = PolyKind::RndPoly;
    smooth->polyinterface.roundness = 9;
    for (TLayerX* layer : {drawn, edited, smooth}) {
        layer->arenderbrush = true;
        layer->useoutlinepoly = true;
        layer->fantialiased = true;
        layer->linesize = 3;
        layer->bc = Green;
        layer->pc = Red;
        layer->falpha = 200;
    }
    const auto paint = [&](double scale) {
        QImage picture(QSize(100, 100) * scale, QImage::Format_ARGB32_Premultiplied);
        picture.fill(0);
        // The offset moves the view by half a pixel across and a quarter down at every scale, so
        // edges fall between pixel centres.
        PaintBuffer buffer(picture, ViewMapping{scale, QPointF(0.5, 0.25) * scale});
        view.PaintMapped(buffer);
        return picture;
    };
    const struct {
        double a, b;
    } zooms[] = {{8, 1}, {1, 8}, {3, 1.7}, {2.5, 13}};
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(zoom.a);
        const QImage fresh = paint(zoom.a);
        for (int round = 0; round < 3; ++round) {
            paint(zoom.b);
            const QImage again = paint(zoom.a);
            // Counting the differing pixels, rather than comparing the images whole, makes a
            // failure report how many pixels changed.
            int differing = 0;
            for (int y = 0; y < fresh.height(); ++y)
                for (int x = 0; x < fresh.width(); ++x)
                    differing += again.pixel(x, y) != fresh.pixel(x, y);
            EXPECT_EQ(differing, 0) << "round " << round;
        }
    }
}

// Zoomed in, a layer's pattern is made only where the view shows it, for that paint: any
// piece of the view shows what the whole view shows there, also where a rotated or smoothed
// outline reaches past the pattern and the brush repeats it.
TEST_F(LayerRendering, ZoomedInPatternsAreMadeOnlyWhereTheViewShows)
{
    TLayerX* plain = Shape(ShapeKind::Rectangle, {0, 0, 40, 40}); // 800 x 800 at 2000 %
    plain->pw = -1;
    plain->xpfill = true;
    plain->gradient.setStyle(gsLinearH);
    TLayerX* turned = Shape(ShapeKind::Rectangle, {44, 2, 84, 32});
    turned->xpfill = true;
    turned->fantialiased = true;
    turned->frotationangle = 30;
    turned->gradient.setStyle(gsDiamond);
    TLayerX* smooth = Shape(ShapeKind::Ellipse, {10, 46, 60, 90});
    smooth->bitmapfill = true;
    // A tiny picture whose pixels all differ in colour and alpha shows any shift in where the
    // brush starts repeating it.
    smooth->fillPicture = QImage(3, 2, QImage::Format_ARGB32);
    for (int i = 0; i < 6; ++i)
        smooth->fillPicture.setPixel(i % 3, i / 3, qRgba(40 * i, 255 - 40 * i, 90, 100 + 20 * i));
    smooth->polyinterface.fenabled = true;
    smooth->polyinterface.fmode = PolyKind::TenPoly;
    smooth->polyinterface.tension = -0.8;

    constexpr double scale = 20.0;
    const auto paint = [&](QRect area) {
        QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(0);
        // The offset is minus the piece's top-left, so each piece's pixels line up with the same
        // pixels of `whole`.
        PaintBuffer buffer(picture, ViewMapping{scale, -QPointF(area.topLeft())});
        view.PaintMapped(buffer);
        return picture;
    };
    const QImage whole = paint({0, 0, 1800, 1900});
    EXPECT_EQ(whole.pixel(0, 400), qRgb(255, 255, 255)) << "the ramp starts at the layer's left";
    EXPECT_EQ(whole.pixel(799, 400), qRgb(0, 0, 0)) << "and ends at its right";
    const QImage& ramp = plain->gradient.Picture();
    // Row 400 of the 800-row layer is scaled over `ramp.height() - 1`, so the layer's first and
    // last rows land on the picture's first and last rows.
    EXPECT_EQ(whole.pixel(400, 400), ramp.pixel(128, RoundToInt(400.0 * (ramp.height() - 1) / 799)))
        << "column 400 of 800 takes the picture's column 128";
    for (const TLayerX* layer : {plain, turned, smooth}) {
        // A full 800 by 800 ARGB pattern would take 800 * 800 * 4 = 2,560,000 bytes, well over the
        // 1 MiB allowed here.
        EXPECT_LE(qMax(layer->gradientImage.sizeInBytes(), layer->fillPattern.sizeInBytes()),
                  qsizetype(1) << 20)
            << "nothing like an 800 x 800 pattern is kept";
    }
    // The pieces include the interior of the ramp, the turned and smoothed layers, and the 10 by
    // 10 bottom-right corner of the view.
    const QRect pieces[] = {{390, 380, 120, 90},  {870, 0, 900, 700},    {1500, 300, 300, 400},
                            {180, 900, 200, 200}, {600, 1500, 500, 400}, {1790, 1890, 10, 10}};
    for (const QRect& piece : pieces) {
        SCOPED_TRACE(piece.x());
        EXPECT_EQ(paint(piece), whole.copy(piece));
    }
}

TEST_F(LayerRendering, EdgeFollowsTheUnsmoothedOutlineInItsOwnColour)
{
    TLayerX* layer = Shape(ShapeKind::Rectangle, {10, 10, 50, 50}); // outline 12..48
    layer->arenderedge = true;
    layer->aedgecolor = Green;
    layer->polyinterface.fenabled = true;
    layer->polyinterface.roundness = 15;
    const QImage picture = Render();
    // The outline's corner at (12, 12) carries the edge colour, even though smoothing with
    // roundness 15 would have cut that corner off.
    EXPECT_EQ(picture.pixel(12, 12) | 0, qRgb(0, 255, 0)) << "the corner, not rounded";
    EXPECT_EQ(qAlpha(picture.pixel(30, 30)), 0) << "no fill";
}

TEST_F(LayerRendering, SmoothingRoundsFillsAndStrokes)
{
    TLayerX* layer = Shape(ShapeKind::Rectangle, {10, 10, 60, 60}); // outline 12..58
    layer->arenderbrush = true;
    layer->bc = Red;
    layer->polyinterface.fenabled = true;
    layer->polyinterface.roundness = 20;
    QImage picture = Render();
    EXPECT_EQ(picture.pixel(35, 35), qRgb(255, 0, 0));
    // (13, 13) sits one pixel inside the sharp corner, and roundness 20 has cut it away.
    EXPECT_EQ(qAlpha(picture.pixel(13, 13)), 0) << "the corner is rounded off";
    EXPECT_EQ(picture.pixel(35, 13), qRgb(255, 0, 0)) << "the straight side stays";

    // The tension spline runs through the corners and bulges out between them.
    layer->polyinterface.fmode = PolyKind::TenPoly;
    picture = Render();
    EXPECT_EQ(picture.pixel(35, 35), qRgb(255, 0, 0));
    // The row at 9 lies three pixels outside the straight edge at 12, so only a bulging side can
    // paint it.
    EXPECT_EQ(picture.pixel(35, 9), qRgb(255, 0, 0));
    // With radius 1 the advanced spline's control points lie on the edges: straight sides.
    layer->polyinterface.fmode = PolyKind::AdvPoly;
    picture = Render();
    EXPECT_EQ(qAlpha(picture.pixel(35, 9)), 0);
    EXPECT_EQ(picture.pixel(35, 13), qRgb(255, 0, 0));

    // A two-point outline gives no spline, so nothing is drawn.
    TLayerX* two = Shape(ShapeKind::Poly, {0, 0, 100, 100});
    two->arenderbrush = true;
    two->useoutlinepoly = true;
    two->linesize = 6;
    two->editingstructure = true;
    two->poly.contours[0] = {Fixed(70, 70), Fixed(90, 90)};
    two->polyinterface.fenabled = true;
    two->polyinterface.fmode = PolyKind::TenPoly;
    // Hiding the first layer leaves `two` alone. (80, 80) lies on the segment between its two
    // points, so a stroke 6 wide would cover it if anything were drawn.
    layer->SetVisible(false);
    picture = Render();
    EXPECT_EQ(qAlpha(picture.pixel(80, 80)), 0);
}

TEST_F(LayerRendering, PicturesBlendAtTheLayerOpacity)
{
    // Unlike `Shape`, `Create` alone sets no painter. The layer is made a picture layer through
    // its kind and tag.
    TLayerX* layer = TLayerX::Create(view);
    layer->shapetype = ShapeKind::Bitmap;
    layer->Tag = PictureLayerTag;
    layer->SetLocation({10, 10, 20, 20});
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    layer->Bitmap().image = red;
    layer->Bitmap().drawMode = DrawMode::Blend;
    layer->Bitmap().masterAlpha = 64;
    layer->falpha = 64;
    const QImage picture = Render();
    // The layer and the picture both carry 64, yet the result is 64 rather than about 16 (64 * 64
    // / 255).
    EXPECT_EQ(qAlpha(picture.pixel(15, 15)), 64);
    EXPECT_EQ(qAlpha(picture.pixel(9, 15)), 0);
}

// A project just read from a file has no handlers and opaque pictures: attaching gives the
// shapes their painters and blends picture layers at their opacity.
TEST_F(LayerRendering, AttachedHandlersPaintShapesAndBlendPictures)
{
    // Layers made only with `Create` have no painter, as after loading. The shape never switches
    // its brush, and the picture never sets a draw mode or master alpha.
    TLayerX* shape = TLayerX::Create(view);
    shape->shapetype = ShapeKind::Rectangle;
    shape->SetLocation({50, 50, 80, 80});
    shape->bc = Green;
    shape->useoutlinepoly = false;
    TLayerX* picture = TLayerX::Create(view);
    picture->shapetype = ShapeKind::Bitmap;
    picture->Tag = PictureLayerTag;
    picture->SetLocation({10, 10, 20, 20});
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    picture->Bitmap().image = red;
    picture->falpha = 64;

    AttachPaintHandlers(view);
    const QImage rendered = Render();
    EXPECT_EQ(qAlpha(rendered.pixel(15, 15)), 64);
    EXPECT_EQ(rendered.pixel(65, 65), qRgb(0, 255, 0));
    // The picture layer is blended at 64 without having a handler of its own.
    EXPECT_FALSE(picture->OnPaint);
}

TEST_F(LayerRendering, AntialiasedPicturesAverageWhenShrunk)
{
    QImage stripes(20, 20, QImage::Format_ARGB32);
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
            // The columns alternate between 0 and 200, so shrinking 20 pixels to 10 either picks
            // one column (giving 0 or 200) or averages two (giving about 100).
            stripes.setPixel(x, y, x % 2 ? qRgb(200, 200, 200) : qRgb(0, 0, 0));
        }
    }
    TLayerX* layer = TLayerX::Create(view);
    layer->SetLocation({0, 0, 10, 10});
    layer->Bitmap().image = stripes;
    layer->fantialiased = false;
    const int nearest = qRed(Render().pixel(5, 5));
    EXPECT_TRUE(nearest == 0 || nearest == 200);
    layer->fantialiased = true;
    EXPECT_NEAR(qRed(Render().pixel(5, 5)), 100, 3);
}

TEST_F(LayerRendering, TextSitsAtTheTopLeftInThePenColour)
{
    TLayerX* layer = Shape(ShapeKind::Text, {20, 30, 90, 60});
    layer->ftext = "HH";
    layer->font.size = 20;
    layer->pc = Red;
    layer->fantialiased = true;
    layer->falpha = 128;
    QImage picture = Render();
    int top = 100;
    int left = 100;
    int maxAlpha = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) > 0) {
                top = std::min(top, y);
                left = std::min(left, x);
                maxAlpha = std::max(maxAlpha, qAlpha(p));
                // Even the faint antialiased pixels must keep a red above 200 once their alpha is
                // taken out.
                EXPECT_GT(qRed(p), 200) << "pen colour";
            }
        }
    }
    EXPECT_EQ(maxAlpha, 128) << "text opacity";
    EXPECT_GE(top, 30);
    // The first painted row must be within 10 pixels below the location's top at 30, and the first
    // column within 6 pixels right of its left at 20.
    EXPECT_LT(top, 40);
    EXPECT_GE(left, 20);
    EXPECT_LT(left, 26);

    layer->fantialiased = false;
    picture = Render();
    std::set<int> alphas;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            alphas.insert(qAlpha(picture.pixel(x, y)));
        }
    }
    // `falpha` is still 128 here, yet only alpha 0 and 255 are expected.
    EXPECT_EQ(alphas, (std::set<int>{0, 255})) << "plain text: opaque, no antialiasing";
}

TEST_F(LayerRendering, FlattenCopiesTheLayerIntoTheCanvasPixelForPixel)
{
    TLayerX* layer = Shape(ShapeKind::Ellipse, {10, 10, 50, 40});
    layer->arenderbrush = true;
    layer->fantialiased = true;
    layer->useoutlinepoly = true;
    layer->shadow.enabled = true;
    const QImage before = Render();

    layer->flattenlyrflag = true;
    QImage buffer(100, 100, QImage::Format_ARGB32_Premultiplied);
    view.RenderTo(buffer);
    // The render must clear the flag, which leaves the layer's pixels written into the view's
    // canvas.
    EXPECT_FALSE(layer->flattenlyrflag);
    const QImage& canvas = view.Bitmap();
    // The shadow may reach outside the location, so only pixels inside 10..50 by 10..40 are
    // compared with the earlier render.
    for (int y = 10; y < 40; ++y) {
        for (int x = 10; x < 50; ++x) {
            ASSERT_EQ(canvas.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(canvas.pixel(9, 20), 0u) << "outside the location nothing is copied";
}

} // namespace
