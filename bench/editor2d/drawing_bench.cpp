// The drawing tools on a 20-layer 256 x 256 project at 800 % in a 1000 x 800 view: one mouse
// move with the left button held, including the repaint it causes (view and preview):
//  - FrameDrag: the selection frame moving a layer;
//  - ControlPointDrag: a vertex of an edited ellipse dragged;
//  - PencilStroke: the pencil drawing on the canvas;
//  - LineDrag: the line tool drawing a line from the press;
// each also with the preview rendered at every move (preview:1), the slowest move of a drag.
// The drags count the process' CPU time, so the painting on the pool thread shows in it.
// And the canvas tools on a 4096 x 4096 canvas: FloodFill of the whole canvas and a long
// PencilLine.
#include "app/studio/main_window_project_host.h"
#include "bench/support/sample_projects.h"
#include "editor2d/form2d.h"
#include "editor2d/tool_controller.h"
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "platform/graphics2d/canvas_drawing.h"
#include "platform/widgets/image_view.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

void Send(ImageView& view, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

struct Window {
    MainWindowProjectHost host{nullptr};
    TForm2d form{host, QSize(256, 256)};
    ImageView* view = nullptr;

    Window()
    {
        form.ProjectWidth = form.ProjectHeight = 256;
        BuildTwentyLayerProject(form.Project());
        form.AttachLayerHandlers();
        form.show();
        view = form.Image321();
        form.SetZoom(800);
        // The viewport, scroll bars shown, at 1000 x 800, whatever the window's frame takes.
        for (int pass = 0; pass < 3; ++pass) {
            form.resize(form.size() + QSize(1000, 800) - view->viewport()->size());
            QCoreApplication::processEvents();
        }

        view->RenderBuffer();
    }
    bool sized() const { return view->viewport()->size() == QSize(1000, 800); }
    // A view point over canvas pixel (x, y).
    QPointF at(double x, double y) const
    {
        const QRectF r = view->GetBitmapRect();
        return {r.left() + x * view->Scale(), r.top() + y * view->Scale()};
    }
    // One move with the left button held and the repaints it causes.
    void moveHeld(QPointF p)
    {
        Send(*view, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view->RenderBuffer().constBits());
    }
};

// Presses at start, then times moves with the button held along a zigzag from there. The
// preview follows a held drag on a short timer, which moves sent back to back seldom reach;
// withPreview renders it at every move too, the cost of the move at which the timer fires.
void DragFrom(benchmark::State& state, Window& w, QPointF start, QPointF step)
{
    const bool withPreview = state.range(0) != 0;
    Send(*w.view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        i = (i + 1) % 40;
        w.moveHeld(start + i * step);
        if (withPreview)
            w.form.UpdatePreview();
    }
    Send(*w.view, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
}

void FrameDrag(benchmark::State& state)
{
    Window w;
    if (!w.sized())
        state.SkipWithError("viewport not 1000 x 800");
    // The sample's layers lie all over the canvas: the view's centre is on one of them.
    const QPointF start = QRectF(w.view->GetViewportRect()).center();
    DragFrom(state, w, start, {3, 2});
    if (!w.form.SelectedLayer())
        state.SkipWithError("no layer under the view's centre");
}

void ControlPointDrag(benchmark::State& state)
{
    Window w;
    if (!w.sized())
        state.SkipWithError("viewport not 1000 x 800");
    TLayerX* ellipse = TLayerX::Create(w.form.View());
    ellipse->shapetype = ShapeKind::Ellipse;
    ellipse->fwidth2d = ellipse->fheight2d = 256;
    ellipse->SetLocation({100, 100, 140, 140});
    w.form.AttachLayerHandlers();
    w.form.SelectLayer(ellipse);
    w.form.Tools().EditStructureClick();
    TLayerX* point = nullptr;
    for (TLayerX* layer : w.form.Project().Layers())
        if (layer->shapetype == ShapeKind::CtrlPoint && !point)
            point = layer;
    if (!point) {
        state.SkipWithError("no control points");
        return;
    }
    DragFrom(state, w, {point->Location().Left + 5, point->Location().Top + 5}, {3, 2});
}

// A stroke of a canvas tool from one point of the canvas.
void ToolDrag(benchmark::State& state, QToolButton* ToolController::*tool)
{
    Window w;
    if (!w.sized())
        state.SkipWithError("viewport not 1000 x 800");
    (w.form.Tools().*tool)->click();
    DragFrom(state, w, w.at(60.5, 60.5), {5, 3});
}

void PencilStroke(benchmark::State& state)
{
    ToolDrag(state, &ToolController::pencilTool);
}

void LineDrag(benchmark::State& state)
{
    ToolDrag(state, &ToolController::lineTool);
}

void FloodFill(benchmark::State& state)
{
    QImage canvas(4096, 4096, QImage::Format_ARGB32);
    canvas.fill(0xFFFFFFFFu);
    bool white = true;
    for (auto _ : state) {
        // Alternate colours so each round fills the whole canvas again.
        white = !white;
        FloodFillCanvas(canvas, {2048, 2048}, white ? 0xFFFFFFFFu : 0xFF00FF00u);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

void PencilLine(benchmark::State& state)
{
    QImage canvas(4096, 4096, QImage::Format_ARGB32);
    canvas.fill(0xFFFFFFFFu);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        DrawCanvasLine(canvas, {0, step}, {4095, 4095 - step}, 0xFF0000FFu, 1);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

// Each drag is measured without (0) and with (1) the preview's render in the move.
void DragRuns(benchmark::internal::Benchmark* drag)
{
    drag->ArgName("preview")
        ->Arg(0)
        ->Arg(1)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(FrameDrag)->Apply(DragRuns);
BENCHMARK(ControlPointDrag)->Apply(DragRuns);
BENCHMARK(PencilStroke)->Apply(DragRuns);
BENCHMARK(LineDrag)->Apply(DragRuns);
BENCHMARK(FloodFill)->Unit(benchmark::kMillisecond);
BENCHMARK(PencilLine)->Unit(benchmark::kMillisecond);

} // namespace
