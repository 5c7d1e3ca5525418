// The 2D view at 1000 x 800 over a 256 x 256 project of 20 shape layers (gradient fill,
// outline, shadow, a quarter of them smoothed), at 100 % and 800 %:
//  - Repaint: what a change of the project costs on screen: checkerboard, canvas, layers and
//    grid rendered into the view's buffer, the project painted as the 2D window paints it;
//  - MouseMove: a mouse move over the view of a 2D window, with its hair lines and status
//    text and the repaints Qt runs for them, which must not render the layers again.
#include "app/studio/main_window_project_host.h"
#include "bench/support/sample_projects.h"
#include "editor2d/form2d.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "platform/widgets/checkerboard.h"
#include "platform/widgets/grid_layer.h"
#include "platform/widgets/image_view.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// Sizes the widget so that its viewport, scroll bars included, is 1000 x 800.
void FitViewport(ImageView& view)
{
    for (int pass = 0; pass < 3; ++pass) {
        const QSize area = view.viewport()->size();
        view.resize(view.size() + QSize(1000, 800) - area);
        QCoreApplication::processEvents();
    }
}

void Repaint(benchmark::State& state)
{
    Project2D project;
    BuildTwentyLayerProject(project);
    ImageView view;
    view.SetContent(&project.Content());
    view.SetContentPainter([&](PaintBuffer& buffer) { PaintComposite(project.Content(), buffer); });
    view.SetBackgroundPainter([](QImage& buffer) {
        PaintCheckerboard(buffer, QColor(134, 134, 134), QColor(89, 89, 89));
    });
    auto* grid = view.Overlays().Layers().Add<TGridLayer>();
    view.show();
    view.SetScale(state.range(0) / 100.0);
    FitViewport(view);
    grid->SetArea(view.GetBitmapRect());
    if (view.viewport()->size() != QSize(1000, 800))
        state.SkipWithError("viewport not 1000 x 800");
    for (auto _ : state) {
        view.Invalidate();
        benchmark::DoNotOptimize(view.RenderBuffer().constBits());
    }
}

void MouseMove(benchmark::State& state)
{
    MainWindowProjectHost host(nullptr);
    TForm2d form(host, QSize(256, 256));
    form.ProjectWidth = form.ProjectHeight = 256;
    BuildTwentyLayerProject(form.Project());
    form.resize(1000 + 201 + 73 + 66 + 10, 800 + 89 + 66 + 10);
    form.show();
    form.SetZoom(state.range(0));
    QCoreApplication::processEvents();
    ImageView* view = form.Image321();
    view->RenderBuffer();
    const int renders = view->RenderCount();
    int x = 0;
    for (auto _ : state) {
        x = (x + 7) % 900;
        const QPointF at(50 + x, 50 + x / 2);
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
        QCoreApplication::processEvents();
    }
    if (view->RenderCount() != renders)
        state.SkipWithError("a mouse move rendered the layers again");
}

BENCHMARK(Repaint)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(MouseMove)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace
