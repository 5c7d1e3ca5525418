// The image view: placing the canvas, mapping points, hit testing and mouse capture, and the
// grid layer it shows.
#include "platform/graphics2d/paint_buffer.h"
#include "platform/widgets/grid_layer.h"
#include "platform/widgets/image_view.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts with a 200 by 200 view showing a white 50 by 40 canvas at scale 1. The view is
// shown and pending events processed, so its geometry is settled.
class ImageViewTest : public ::testing::Test {
protected:
    ImageViewTest()
    {
        view.resize(200, 200);
        QImage canvas(50, 40, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        view.View().SetBitmap(canvas);
        view.show();
        QCoreApplication::processEvents();
    }
    // A later layer lies over earlier ones, as the hit tests below expect. It is scaled over its
    // canvas location and takes mouse events.
    TBitmapLayer* addLayer(const FloatRect& location)
    {
        auto* layer = view.View().Layers().Add<TBitmapLayer>();
        layer->SetScaled(true);
        layer->SetMouseEvents(true);
        layer->SetLocation(location);
        return layer;
    }
    ImageView view;
};

TEST_F(ImageViewTest, SmallCanvasIsCentredAndLargeOneScrolls)
{
    // The canvas is centred: (200 - 50) / 2 = 75 and (200 - 40) / 2 = 80, with no scroll bars.
    EXPECT_EQ(view.GetBitmapRect(), QRectF(75, 80, 50, 40));
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());

    // At scale 8 the canvas is 400 by 320, larger than the view, so it scrolls.
    view.SetScale(8);
    QCoreApplication::processEvents();
    const QRect area = view.GetViewportRect();
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    // The range ends where the canvas's right edge meets the viewport's.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 400 - area.width());
    view.horizontalScrollBar()->setValue(30);
    view.verticalScrollBar()->setValue(12);
    // Scrolling moves the canvas on screen by the same amount in the other direction.
    EXPECT_EQ(view.GetBitmapRect().topLeft(), QPointF(-30, -12));
}

TEST(ImageView, LargeCanvasFirstShowsItsMiddle)
{
    ImageView view;
    QImage canvas(100, 100, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    view.View().SetBitmap(canvas);
    // At scale 10 the canvas is 1000 by 1000, far beyond 300 by 200, and it must first appear
    // centred within a pixel.
    view.SetScale(10);
    view.resize(300, 200);
    view.show();
    QCoreApplication::processEvents();
    const QRect area = view.GetViewportRect();
    const QPointF middle = view.GetBitmapRect().center() - QPointF(area.center());
    EXPECT_LE(std::abs(middle.x()), 1);
    EXPECT_LE(std::abs(middle.y()), 1);
}

TEST_F(ImageViewTest, ViewToCanvasMappingTruncatesTowardZero)
{
    view.SetScale(3);
    // Both scroll bars go back to 0 so that the mapping starts from the canvas's on-screen top
    // left.
    view.horizontalScrollBar()->setValue(0);
    view.verticalScrollBar()->setValue(0);
    const QRectF r = view.GetBitmapRect();
    struct Case {
        QPointF at;
        FixedPoint expected;
    };
    // At scale 3 one screen pixel is a third of a canvas pixel. The expected values show thirds of
    // FixedOne cut to 21845 rather than rounded, and negative offsets cut toward zero rather than
    // floored.
    const Case cases[] = {
        {r.topLeft(), {0, 0}},
        {r.topLeft() + QPointF(3, 6), {FixedOne, 2 * FixedOne}},
        {r.topLeft() + QPointF(1, 2), {21845, 43690}},     // 1/3 and 2/3, cut
        {r.topLeft() + QPointF(-1, -2), {-21845, -43690}}, // not floored
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.ControlToBitmap(c.at), c.expected) << c.at.x() << "," << c.at.y();
}

TEST_F(ImageViewTest, TopmostLayerTakesThePressAndKeepsTheMouseUntilRelease)
{
    // Added in this order, top lies over bottom and hidden lies over both.
    TBitmapLayer* bottom = addLayer({0, 0, 30, 30});
    TBitmapLayer* top = addLayer({10, 10, 20, 20});
    auto* hidden = addLayer({0, 0, 50, 40});
    hidden->SetVisible(false);
    const QPointF origin = view.GetBitmapRect().topLeft();
    auto at = [&](double x, double y) { return (origin + QPointF(x, y)).toPoint(); };

    // Left and top edges belong to the layer, right and bottom ones do not.
    EXPECT_EQ(view.View().LayerAt(at(10, 10)), top);
    // x = 20 is top's right edge, which is outside top, so the point falls to bottom.
    EXPECT_EQ(view.View().LayerAt(at(20, 15)), bottom);
    // Only hidden covers this point, and an invisible layer is never hit.
    EXPECT_EQ(view.View().LayerAt(at(40, 35)), nullptr);

    QSignalSpy downs(&view, &ImageView::MouseDown);
    QSignalSpy moves(&view, &ImageView::MouseMove);
    QSignalSpy ups(&view, &ImageView::MouseUp);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(12, 12));
    ASSERT_EQ(downs.size(), 1);
    // Argument 3 of the mouse signals is the layer concerned.
    EXPECT_EQ(downs[0][3].value<TCustomLayer*>(), top);
    // Dragged off the layer, the mouse still goes to it.
    QMouseEvent drag(QEvent::MouseMove, QPointF(at(45, 35)), QPointF(at(45, 35)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &drag);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0][3].value<TCustomLayer*>(), top);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(45, 35));
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(ups[0][3].value<TCustomLayer*>(), top);
    // The release ends the capture.
    EXPECT_EQ(view.MouseCapture(), nullptr);
    QTest::mouseMove(view.viewport(), at(45, 35));
    // With no capture, a move over no visible layer reports no layer.
    EXPECT_EQ(moves.last()[3].value<TCustomLayer*>(), nullptr);

    // A captured layer freed meanwhile is reported as none.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(5, 5));
    // The press on bottom alone captures it.
    EXPECT_EQ(view.MouseCapture(), bottom);
    bottom->Free();
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(5, 5));
    EXPECT_EQ(ups.last()[3].value<TCustomLayer*>(), nullptr);
}

TEST_F(ImageViewTest, BufferIsRenderedAgainOnlyAfterAChange)
{
    // The first render primes the buffer and the counter.
    view.RenderBuffer();
    const int renders = view.RenderCount();
    view.viewport()->repaint();
    view.RenderBuffer();
    // A repaint with nothing changed reuses the buffer instead of rendering it again.
    EXPECT_EQ(view.RenderCount(), renders);
    view.View().Bitmap().fill(Qt::red);
    // Calling Changed() after editing the bitmap is what makes the next RenderBuffer render again.
    view.View().Changed();
    const QImage& shown = view.RenderBuffer();
    EXPECT_EQ(view.RenderCount(), renders + 1);
    const QPoint inside = view.GetBitmapRect().center().toPoint();
    EXPECT_EQ(shown.pixel(inside), qRgb(255, 0, 0));
}

// A picture layer in one colour: where it paints is its location on screen.
TBitmapLayer* Paint(TBitmapLayer* layer, QRgb colour)
{
    // A 4 by 4 image is enough, because a scaled layer is stretched over its location.
    layer->Bitmap().image = QImage(4, 4, QImage::Format_ARGB32);
    layer->Bitmap().image.fill(colour);
    return layer;
}

TEST_F(ImageViewTest, AreaUpdateRendersWhereTheLayerWasAndIsAndFallsBackToAWholeRender)
{
    view.SetScale(2);
    TBitmapLayer* moved = Paint(addLayer({5, 5, 15, 15}), 0xFFFF0000u);
    TBitmapLayer* other = Paint(addLayer({30, 20, 40, 30}), 0xFF0000FFu);
    view.RenderBuffer();
    const auto move = [&](TBitmapLayer* layer, const FloatRect& to) {
        // The update spans the lambda: the layer is watched before it moves, and the update ends
        // when it goes out of scope.
        ImageView::AreaUpdate update(view);
        update.Watch(layer);
        layer->SetLocation(to);
    };
    const auto expectWholeRenderSame = [&] {
        // A deep copy is taken, so the comparison is against the area render and not against the
        // buffer after Invalidate.
        const QImage shown = view.RenderBuffer().copy();
        view.Invalidate();
        EXPECT_EQ(shown, view.RenderBuffer());
    };

    // Moved in part: only the old and new places are rendered, and they match a whole render.
    int renders = view.RenderCount();
    move(moved, {8, 7, 18, 17});
    view.RenderBuffer();
    // One area render took place, and it also counts as a render.
    EXPECT_EQ(view.AreaRenderCount(), 1);
    EXPECT_EQ(view.RenderCount(), renders + 1);
    expectWholeRenderSame();

    // A layer it cannot vouch for (freed meanwhile), or a zoom changed during it: all again.
    renders = view.RenderCount();
    {
        ImageView::AreaUpdate update(view);
        update.Watch(other);
        other->Free();
    }
    view.RenderBuffer();
    // Still one area render: the freed layer forced a whole render instead.
    EXPECT_EQ(view.AreaRenderCount(), 1);
    EXPECT_EQ(view.RenderCount(), renders + 1);
    {
        ImageView::AreaUpdate update(view);
        update.Watch(moved);
        view.SetScale(3);
        moved->SetLocation({1, 1, 6, 6});
    }
    view.RenderBuffer();
    // The zoom change inside the update also forced a whole render.
    EXPECT_EQ(view.AreaRenderCount(), 1);
    expectWholeRenderSame();

    // A change outside any area update still renders everything.
    moved->SetLocation({2, 2, 9, 9});
    view.RenderBuffer();
    // The move outside any update adds no area render.
    EXPECT_EQ(view.AreaRenderCount(), 1);
    expectWholeRenderSame();
}

TEST_F(ImageViewTest, OwnModelTakesTheZoomAndScrollBackFromAnotherContent)
{
    ImageViewModel other;
    other.SetBitmap(view.View().Bitmap());
    // Another model takes over the content, so the zoom set next applies to it.
    view.SetContent(&other);
    view.SetScale(4.0);
    const ViewMapping shown = view.Mapping();
    ASSERT_EQ(shown.scale, 4.0);
    view.SetContent(nullptr);
    // Switching back with nullptr copies that scale and offset into the view's own model.
    EXPECT_EQ(view.View().Scale(), shown.scale);
    EXPECT_EQ(view.View().Offset(), shown.offset);
}

TEST(GridLayer, PitchDoublesBelowEightPixels)
{
    // The pitch doubles until it is at least 8. For example 3 goes to 6 then 12, and 0.01 reaches
    // 10.24 after ten doublings, while 8.36 and 10 already suffice.
    const std::pair<double, double> cases[] = {{1.0, 8},   {0.25, 8},     {4.0, 8}, {8.36, 8.36},
                                               {10.0, 10}, {0.01, 10.24}, {3.0, 12}};
    for (auto [scale, pitch] : cases)
        EXPECT_DOUBLE_EQ(TGridLayer::Pitch(scale), pitch) << scale;
}

TEST(GridLayer, LinesCloseOnTheFarEdge)
{
    using Lines = std::vector<int>;
    EXPECT_EQ(TGridLayer::LinePositions(0, 32, 8), (Lines{0, 8, 16, 24, 32}));
    // Lines fall at the start and at each pitch after it, then one on the far edge. 29 + 8 would
    // pass 30, so 30 closes the grid.
    EXPECT_EQ(TGridLayer::LinePositions(5, 30, 8), (Lines{5, 13, 21, 29, 30}));
    // 32 x 8.36 = 267.52: the rounded steps never pile up an error along the canvas.
    const Lines lines = TGridLayer::LinePositions(0, 32 * 8.36, 8.36);
    EXPECT_EQ(lines.size(), 33u);
    // 25 * 8.36 = 209 exactly, since each line is rounded from its own multiple.
    EXPECT_EQ(lines[25], 209);
    EXPECT_EQ(lines.back(), 268);
}

TEST(GridLayer, PaintsDottedLinesOverItsArea)
{
    ImageViewModel model;
    QImage canvas(4, 4, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    model.SetBitmap(canvas);
    model.SetScale(4);
    model.SetOffset({2, 3});
    auto* grid = model.Layers().Add<TGridLayer>();
    // The grid covers the canvas on screen: 4 pixels at scale 4 from (2, 3) span 2 to 18 by 3 to
    // 19.
    grid->SetArea(model.BitmapRect());
    grid->SetColor(Qt::blue);
    QImage picture(24, 24, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    {
        PaintBuffer buffer(picture);
        model.Paint(buffer);
    }
    const QRgb blue = qRgb(0, 0, 255);
    // Pitch 8 from (2, 3): vertical lines at x 2, 10, 18 (the right edge), horizontal at
    // y 3, 11, 19 (the bottom edge); dots fall on every other pixel from each line's start.
    for (int y : {3, 11, 19}) {
        EXPECT_EQ(picture.pixel(2, y), blue);
        EXPECT_EQ(picture.pixel(4, y), blue);
        EXPECT_NE(picture.pixel(5, y), blue);
        EXPECT_EQ(picture.pixel(18, y), blue);
    }
    for (int x : {10, 18}) {
        EXPECT_EQ(picture.pixel(x, 5), blue);
        EXPECT_NE(picture.pixel(x, 6), blue);
    }
    EXPECT_NE(picture.pixel(20, 3), blue); // nothing beyond the area
    // Inside a cell the white canvas shows through.
    EXPECT_EQ(picture.pixel(6, 6), qRgb(255, 255, 255));
}

} // namespace
