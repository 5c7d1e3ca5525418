// Drags on the 2D view repaint only where something moved; what the view then shows must be
// the picture a whole repaint gives, pixel for pixel, at any zoom and scroll.
#include "bench/support/sample_projects.h"
#include "editor2d/preview_panel.h"
#include "editor2d/selection_frame.h"
#include "editor2d/tool_controller.h"
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/spin_edit.h"
#include "tests/editor2d/studio_fixture.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

struct ViewSetting {
    const char* name;
    int zoom;
    // The fraction is applied to each bar's maximum in SetUp and truncated by int(): a maximum of
    // 1000 with 0.8 gives the value 800.
    double scrollX, scrollY; // share of each scroll bar's range
};

// Each parameter gets a fresh twenty-layer project, zoomed and scrolled as the setting says and
// rendered once, before any test drag starts.
class DragRepaintTest : public StudioFixture, public ::testing::WithParamInterface<ViewSetting> {
protected:
    void SetUp() override
    {
        form = quickNew(QStringLiteral("32x32"));
        ASSERT_NE(form, nullptr);
        form->ProjectWidth = form->ProjectHeight = 256;
        BuildTwentyLayerProject(form->Project());
        form->AttachLayerHandlers();
        view = form->Image321();
        // The zoom is applied and its events processed before the scroll shares are read, so
        // maximum() is the range at the new zoom rather than the old one.
        form->SetZoom(GetParam().zoom);
        QCoreApplication::processEvents();
        QScrollBar* h = view->horizontalScrollBar();
        QScrollBar* v = view->verticalScrollBar();
        h->setValue(int(h->maximum() * GetParam().scrollX));
        v->setValue(int(v->maximum() * GetParam().scrollY));
        QCoreApplication::processEvents();
        // This first render fills the buffer with a whole repaint of the starting view; the
        // partial repaints during the drags are drawn over it.
        view->RenderBuffer();
    }

    // Presses and moves go to the viewport widget, and the floating-point view position is rounded
    // to whole pixels here.
    void press(QPointF p) { QTest::mousePress(view->viewport(), Qt::LeftButton, {}, p.toPoint()); }
    void release(QPointF p)
    {
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, p.toPoint());
    }
    // Moves with the button held, each followed by the repaint it causes.
    void dragAlong(QPointF from, QPointF step, int steps)
    {
        press(from);
        QPointF p = from;
        for (int i = 0; i < steps; ++i) {
            p += step;
            // The move reports no button as its cause but LeftButton as held, which is how a drag
            // move reaches the view.
            QMouseEvent move(QEvent::MouseMove, p, view->viewport()->mapToGlobal(p),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &move);
            QCoreApplication::processEvents();
            // Rendering after every step makes each step's partial repaint happen now, so the
            // intermediate repaints feed into the final comparison, not only the last one.
            view->RenderBuffer();
        }
        release(p);
        QCoreApplication::processEvents();
    }
    // A view point where a press takes the layer (null: any layer), and that layer.
    std::pair<TLayerX*, QPointF> pointOn(TLayerX* wanted = nullptr) const
    {
        const QRect area = view->GetViewportRect();
        for (int j = 1; j < 12; ++j)
            for (int i = 1; i < 12; ++i) {
                const QPointF p(area.width() * i / 12.0, area.height() * j / 12.0);
                auto* hit = qobject_cast<TLayerX*>(view->View().LayerAt(p, view->Mapping()));
                if (hit && hit->shapetype != ShapeKind::CtrlPoint && (!wanted || hit == wanted))
                    return {hit, p};
            }
        return {nullptr, {}};
    }
    // What the view shows after the drags against a whole repaint of the same state.
    void expectSameAsWholeRepaint(int areaRendersBefore)
    {
        // Without at least one partial repaint after the count taken before the drags, the
        // comparison below would set one whole repaint against another and prove nothing.
        EXPECT_GT(view->AreaRenderCount(), areaRendersBefore) << "no repaint in part ran";
        // copy() detaches the shown pixels before Invalidate makes the next RenderBuffer repaint
        // the whole view.
        const QImage shown = view->RenderBuffer().copy();
        view->Invalidate();
        const QImage whole = view->RenderBuffer();
        ASSERT_EQ(shown.size(), whole.size());
        int differing = 0;
        QPoint first(-1, -1);
        // Every differing pixel is counted, but only the first is recorded, because the
        // post-increment equals zero just once.
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (shown.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                    first = {x, y};
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }

    TForm2d* form = nullptr;
    ImageView* view = nullptr;
};

// The layer is moved by six steps of (7, 5), that is (42, 30), then pressed again and moved by
// (-45, 20), then dragged from one pixel inside its frame's bottom-right corner by (-24, -20).
TEST_P(DragRepaintTest, MovingAndResizingALayerWithTheFrame)
{
    const auto [layer, start] = pointOn();
    ASSERT_NE(layer, nullptr);
    const int before = view->AreaRenderCount();
    dragAlong(start, {7, 5}, 6);
    ASSERT_EQ(form->Tools().SelectionFrame()->Layer(), layer);
    // The start point may no longer lie over the moved layer, so a point on that same layer is
    // looked up again.
    const QPointF again = pointOn(layer).second;
    dragAlong(again, {-9, 4}, 5);
    ASSERT_EQ(form->Tools().SelectionFrame()->Layer(), layer);
    const QRectF frame = layer->AdjustedLocation(view->Mapping()).ToQRectF();
    dragAlong(frame.bottomRight() - QPointF(1, 1), {-6, -5}, 4);
    expectSameAsWholeRepaint(before);
}

TEST_P(DragRepaintTest, DraggingAControlPoint)
{
    // The first layer whose outline the view shows a control point of.
    TLayerX* point = nullptr;
    // Each candidate layer is selected and its structure editing is switched on. When no control
    // point centre falls inside the viewport, editing is switched off again before the next layer
    // is tried.
    for (TLayerX* layer : form->Project().Layers()) {
        // Once a point is found, the remaining layers are skipped, so the layer that supplied it
        // stays in structure editing.
        if (point || layer->shapetype == ShapeKind::CtrlPoint)
            continue;
        form->Tools().SelectLayer(layer);
        form->Tools().EditStructureClick();
        for (TLayerX* candidate : form->Project().Layers())
            if (candidate->shapetype == ShapeKind::CtrlPoint &&
                QRectF(view->GetViewportRect()).contains(candidate->Location().ToQRectF().center()))
                point = candidate;
        if (!point)
            form->Tools().EditStructureClick();
    }
    ASSERT_NE(point, nullptr);
    // The control points change what the view shows, so the partial repaints must start from a
    // render that already includes them.
    view->RenderBuffer();
    const int before = view->AreaRenderCount();
    dragAlong(point->Location().ToQRectF().center(), {11, -6}, 5);
    expectSameAsWholeRepaint(before);
}

TEST_P(DragRepaintTest, PencilStrokeOverLayers)
{
    form->Tools().pencilTool->click();
    const QPointF middle = QRectF(view->GetViewportRect()).center();
    const int before = view->AreaRenderCount();
    dragAlong(middle, {13, 7}, 6);
    // The second stroke is three pixels wide and starts 200 pixels left of the middle and 100
    // below it, so a wider stroke's repaint area is checked as well.
    form->Tools().CanvasPenWidth = 3;
    dragAlong(middle + QPointF(-200, 100), {17, -11}, 5);
    expectSameAsWholeRepaint(before);
}

TEST_P(DragRepaintTest, DrawingALineOverLayers)
{
    form->Tools().lineTool->click();
    const QPointF middle = QRectF(view->GetViewportRect()).center();
    form->Tools().lineWidth->setValue(3);
    const int before = view->AreaRenderCount();
    dragAlong(middle, {23, 9}, 6);
    dragAlong(middle + QPointF(-150, 80), {-13, -17}, 5);
    expectSameAsWholeRepaint(before);
}

// Moves with the button held leave the preview to a short timer rather than rendering it
// each time; it catches up while the button stays down and is exact once it is released.
TEST_P(DragRepaintTest, ThePreviewCatchesUpDuringTheDragAndIsExactAfterIt)
{
    const auto [layer, start] = pointOn();
    ASSERT_NE(layer, nullptr);
    int previews = 0;
    QObject::connect(&form->Tools(), &ToolController::PreviewNeeded, [&] { ++previews; });
    const auto move = [&](QPointF p) {
        QMouseEvent event(QEvent::MouseMove, p, view->viewport()->mapToGlobal(p), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    press(start);
    // The counter is reset after the press so that only the previews caused by moves and the
    // release are counted.
    previews = 0;
    QPointF p = start;
    for (int i = 0; i < 8; ++i)
        move(p += QPointF(4, 3));
    EXPECT_EQ(previews, 0) << "no preview rendered for each move";
    // Waiting 150 ms lets the timer fire; a count of one shows that the eight moves were merged
    // into one preview.
    QTest::qWait(150);
    EXPECT_EQ(previews, 1) << "one for the moves so far, while the button is held";
    move(p += QPointF(-20, 9));
    release(p);
    // The count is checked straight after the release with no wait, so the release renders its
    // preview at once, not through the timer.
    EXPECT_EQ(previews, 2) << "one at the release";
    const QImage exact =
        RenderComposite(form->Project(), {form->ProjectWidth, form->ProjectHeight});
    // The panel must match a fresh composite of the whole project at project size.
    EXPECT_EQ(form->FashionPanel1()->Image()->Picture(), exact);
    QTest::qWait(100);
    // A second wait past the timer interval shows that the release left no timer armed to render
    // again.
    EXPECT_EQ(previews, 2) << "nothing left pending";
}

// The three settings cover two zooms and different scroll positions; each setting's name becomes
// the test's suffix.
INSTANTIATE_TEST_SUITE_P(Views, DragRepaintTest,
                         ::testing::Values(ViewSetting{"Zoom800Middle", 800, 0.5, 0.5},
                                           ViewSetting{"Zoom800Scrolled", 800, 0.8, 0.25},
                                           ViewSetting{"Zoom300", 300, 0.3, 0.6}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
