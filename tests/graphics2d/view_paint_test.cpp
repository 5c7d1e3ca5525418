/*
 * Drives ImageViewModel painting into plain pictures and checks both pixels and layer callbacks.
 * The tests cover how the view's scale and offset place the canvas, and how layers stack and are
 * skipped when hidden. They check that RenderTo paints at 1:1 yet leaves the view's zoom, scroll
 * and the picture's format as they were. They also check how a layer picture is shrunk by its
 * resampler.
 */
#include "platform/graphics2d/custom_layer.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"

#include <gtest/gtest.h>

namespace {

QImage Canvas2x2()
{
    QImage canvas(2, 2, QImage::Format_ARGB32);
    canvas.setPixel(0, 0, qRgb(255, 0, 0));
    canvas.setPixel(1, 0, qRgb(0, 255, 0));
    canvas.setPixel(0, 1, qRgb(0, 0, 255));
    canvas.setPixel(1, 1, qRgb(255, 255, 255));
    return canvas;
}

QImage Transparent(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    return image;
}

TEST(ViewPaint, CanvasIsScaledByNearestPixelAtTheOffset)
{
    ImageViewModel view;
    view.SetBitmap(Canvas2x2());
    view.SetScale(4.0);
    view.SetOffset({3, 5});
    QImage buffer = Transparent(16, 16);
    {
        PaintBuffer paint(buffer);
        view.Paint(paint);
    }
    // At scale 4 and offset (3,5), canvas pixel (0,0) covers x 3..6 and y 5..8, and pixel (1,1)
    // covers x 7..10 and y 9..12. So (7,8) is green, (10,12) white, and x 11 lies past the right
    // edge.
    EXPECT_EQ(buffer.pixel(2, 5), 0u) << "left of the canvas";
    EXPECT_EQ(buffer.pixel(3, 5), qRgb(255, 0, 0));
    EXPECT_EQ(buffer.pixel(6, 8), qRgb(255, 0, 0));
    EXPECT_EQ(buffer.pixel(7, 8), qRgb(0, 255, 0));
    EXPECT_EQ(buffer.pixel(10, 12), qRgb(255, 255, 255));
    EXPECT_EQ(buffer.pixel(11, 13), 0u) << "right of the canvas";
}

TEST(ViewPaint, LayersPaintBottomToTopThroughTheirPictureAndCallback)
{
    ImageViewModel view;
    view.SetBitmap(Canvas2x2());
    std::vector<int> order;
    auto* bottom = view.Layers().Add<TBitmapLayer>();
    bottom->SetScaled(true);
    bottom->SetLocation({0, 0, 1, 1});
    bottom->Bitmap().image = QImage(1, 1, QImage::Format_ARGB32);
    bottom->Bitmap().image.fill(qRgba(0, 0, 0, 255));
    bottom->OnPaint = [&](TCustomLayer&, PaintBuffer&) { order.push_back(1); };
    auto* hidden = view.Layers().Add<TBitmapLayer>();
    hidden->OnPaint = [&](TCustomLayer&, PaintBuffer&) { order.push_back(2); };
    // A hidden layer is neither drawn nor has its OnPaint called, so the expected order lacks 2.
    hidden->SetVisible(false);
    auto* top = view.Layers().Add<TBitmapLayer>();
    top->SetScaled(true);
    top->SetLocation({0, 0, 2, 1});
    top->Bitmap().image = QImage(1, 1, QImage::Format_ARGB32);
    top->Bitmap().image.fill(qRgba(255, 255, 255, 255));
    top->Bitmap().drawMode = DrawMode::Blend;
    top->Bitmap().masterAlpha = 0; // fully see-through
    top->OnPaint = [&](TCustomLayer&, PaintBuffer&) { order.push_back(3); };

    QImage picture = Transparent(2, 2);
    view.RenderTo(picture);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    // Blend at masterAlpha 0 leaves what lies beneath, so only the bottom layer's black shows, at
    // the one pixel it covers.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0)) << "bottom picture over the canvas";
    EXPECT_EQ(picture.pixel(1, 0), qRgb(0, 255, 0)) << "top picture at opacity 0";
}

TEST(ViewPaint, RenderingIntoAPictureKeepsTheViewsZoomAndScroll)
{
    ImageViewModel view;
    view.SetBitmap(Canvas2x2());
    view.SetScale(8.0);
    view.SetOffset({40, 30});
    QRectF seen;
    auto* layer = view.Layers().Add<TPositionedLayer>();
    layer->SetScaled(true);
    layer->SetLocation({1, 1, 2, 2});
    layer->OnPaint = [&](TCustomLayer& l, PaintBuffer& buffer) {
        seen = static_cast<TPositionedLayer&>(l).AdjustedLocation(buffer.Mapping()).ToQRectF();
    };
    QImage picture(2, 2, QImage::Format_ARGB32); // converted for painting and back
    view.RenderTo(picture);
    // Under the view's own scale 8 and offset (40,30) this layer would land at (48,38) with side
    // 8. While rendering it is reported in canvas pixels instead.
    EXPECT_EQ(seen, QRectF(1, 1, 1, 1)) << "1:1 while rendering";
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
    EXPECT_EQ(picture.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(view.Scale(), 8.0);
    EXPECT_EQ(view.Offset(), QPointF(40, 30));
}

TEST(ViewPaint, PicturesStretchByNearestOrDraft)
{
    ImageViewModel view;
    auto* layer = view.Layers().Add<TBitmapLayer>();
    // The 2 x 2 stripes are squeezed into a location of one pixel, so the picture must be shrunk.
    layer->SetLocation({0, 0, 1, 1});
    QImage stripes(2, 2, QImage::Format_ARGB32);
    stripes.setPixel(0, 0, qRgb(0, 0, 0));
    stripes.setPixel(1, 0, qRgb(200, 200, 200));
    stripes.setPixel(0, 1, qRgb(0, 0, 0));
    stripes.setPixel(1, 1, qRgb(200, 200, 200));
    layer->Bitmap().image = stripes;

    QImage nearest = Transparent(1, 1);
    {
        PaintBuffer paint(nearest);
        view.Paint(paint);
    }
    const int nearestRed = qRed(nearest.pixel(0, 0));
    // Nearest picks one whole column, black or grey, without mixing them.
    EXPECT_TRUE(nearestRed == 0 || nearestRed == 200);

    layer->Bitmap().resampler = Resampler::Draft;
    QImage draft = Transparent(1, 1);
    {
        PaintBuffer paint(draft);
        view.Paint(paint);
    }
    EXPECT_NEAR(qRed(draft.pixel(0, 0)), 100, 2) << "box average when shrinking";
}

} // namespace
