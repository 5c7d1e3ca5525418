/*
 * Checks the layers of an ImageViewModel: Add creates a layer of the given class on top of the
 * stack, and reordering, freeing, hit testing and repaint requests all go through the view. The
 * order runs from index 0 at the bottom to the last index on top; freeing a layer or the view
 * deletes the layer objects, which QPointer watches to confirm it.
 */
#include "platform/graphics2d/custom_layer.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

namespace {

// A layer of another class than the positioned ones, like a grid overlay.
class OverlayLayer : public TCustomLayer {
public:
    using TCustomLayer::TCustomLayer;
};

// Copies the stack from bottom to top so a test can compare the whole order at once.
std::vector<TCustomLayer*> Stack(const ImageViewModel& view)
{
    std::vector<TCustomLayer*> layers;
    for (int i = 0; i < view.Layers().Count(); ++i) {
        layers.push_back(view.Layers()[i]);
    }
    return layers;
}

TEST(LayerCollection, NewLayersGoOnTopAndCanBeMoved)
{
    ImageViewModel view;
    auto* a = view.Layers().Add<TPositionedLayer>();
    auto* grid = view.Layers().Add<OverlayLayer>();
    auto* b = view.Layers().Add<TBitmapLayer>();
    EXPECT_EQ(Stack(view), (std::vector<TCustomLayer*>{a, grid, b}));
    EXPECT_EQ(b->Index(), 2);

    // SetIndex(0) lifts b out and puts it at the bottom, BringToFront puts it back on top, and
    // SetIndex(99) ends at the top index, 2.
    b->SetIndex(0);
    EXPECT_EQ(Stack(view), (std::vector<TCustomLayer*>{b, a, grid}));
    b->BringToFront();
    EXPECT_EQ(Stack(view), (std::vector<TCustomLayer*>{a, grid, b}));
    a->SetIndex(99); // clamped to the top
    EXPECT_EQ(Stack(view), (std::vector<TCustomLayer*>{grid, b, a}));
    // OfType keeps stack order and leaves the overlay out, while b, a TBitmapLayer, is listed
    // among the positioned layers; an index past the end gives nullptr.
    EXPECT_EQ(view.Layers().OfType<TPositionedLayer>(), (std::vector<TPositionedLayer*>{b, a}));
    EXPECT_EQ(view.Layers()[3], nullptr);
}

TEST(LayerCollection, FreeingALayerRemovesItAndClearsReferences)
{
    ImageViewModel view;
    auto* a = view.Layers().Add<TPositionedLayer>();
    auto* b = view.Layers().Add<TPositionedLayer>();
    QPointer<TCustomLayer> watch(a);
    QSignalSpy layersChanged(&view, &ImageViewModel::LayersChanged);

    // Freeing deletes a, so the watching QPointer goes null; the layer leaves the stack and
    // LayersChanged fires exactly once.
    a->Free();
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(Stack(view), (std::vector<TCustomLayer*>{b}));
    EXPECT_EQ(layersChanged.count(), 1);
    view.Layers().Remove(a); // not in the collection any more: nothing happens
    EXPECT_EQ(view.Layers().Count(), 1);
}

TEST(LayerCollection, ChangesRequestARepaint)
{
    ImageViewModel view;
    auto* layer = view.Layers().Add<TPositionedLayer>();
    QSignalSpy repaint(&view, &ImageViewModel::RepaintRequested);
    // Location, visibility, an explicit Changed and the view's scale each request one repaint,
    // four in all; setting the same location again requests none.
    layer->SetLocation({1, 2, 3, 4});
    layer->SetVisible(false);
    layer->Changed();
    view.SetScale(2.0);
    EXPECT_EQ(repaint.count(), 4);
    layer->SetLocation({1, 2, 3, 4}); // unchanged
    EXPECT_EQ(repaint.count(), 4);
}

TEST(PositionedLayer, ScaledLayersFollowZoomAndScroll)
{
    ImageViewModel view;
    view.SetScale(4.0);
    view.SetOffset({10, 20});
    auto* layer = view.Layers().Add<TPositionedLayer>();
    layer->SetLocation({1, 2, 3, 5});
    EXPECT_EQ(layer->AdjustedLocation(), layer->Location()) << "not scaled";
    // Once scaled, each edge maps as value · 4 plus the offset: left 1 → 14, top 2 → 28, right 3 →
    // 22, bottom 5 → 40.
    layer->SetScaled(true);
    EXPECT_EQ(layer->AdjustedLocation(), (FloatRect{14, 28, 22, 40}));
}

TEST(ImageViewModel, HitTestingFindsTheTopmostLayerTakingMouseInput)
{
    ImageViewModel view;
    // bottom and top take mouse input; deaf lies above both over the whole area but never had
    // SetMouseEvents, so hit testing passes through it.
    auto* bottom = view.Layers().Add<TPositionedLayer>();
    bottom->SetLocation({0, 0, 10, 10});
    bottom->SetMouseEvents(true);
    auto* top = view.Layers().Add<TPositionedLayer>();
    top->SetLocation({5, 5, 10, 10});
    top->SetMouseEvents(true);
    auto* deaf = view.Layers().Add<TPositionedLayer>();
    deaf->SetLocation({0, 0, 10, 10});

    const struct {
        QPointF point;
        TCustomLayer* expected;
    } cases[] = {
        {{5, 5}, top},                            // left and top edges belong to the layer
        {{4.9, 4.9}, bottom},                     // only the bottom layer there
        {{9.9, 9.9}, top},    {{10, 5}, nullptr}, // right edge excluded
        {{5, 10}, nullptr},                       // bottom edge excluded
    };
    // LayerAt returns the topmost hit, so top wins over bottom where the two overlap.
    for (const auto& c : cases) {
        EXPECT_EQ(view.LayerAt(c.point), c.expected) << c.point.x() << "," << c.point.y();
    }
    top->SetVisible(false);
    EXPECT_EQ(view.LayerAt({6, 6}), bottom) << "hidden layers take no input";
}

TEST(ImageViewModel, FreeingTheViewFreesItsLayers)
{
    QPointer<TCustomLayer> watch;
    {
        // The view owns the layer; leaving the block destroys the view and the layer with it.
        ImageViewModel view;
        watch = view.Layers().Add<TBitmapLayer>();
    }
    EXPECT_TRUE(watch.isNull());
}

} // namespace
