// The 3D viewer with fifty primitives: one frame at 1024 x 768 (multisampled 4x as when idle,
// and without, as while a button is held), one rubber-band pick over the whole view, one step
// of a Move drag and of an Orbit drag through the viewer's mouse events (with and without
// the repaint it causes). Run under xvfb-run with QT_QPA_PLATFORM=xcb; the process CPU time
// counts the software renderer's threads too.
#include "bench/support/sample_scenes.h"
#include "editor3d/form3d.h"
#include "editor3d/scene_viewer.h"
#include "editor3d/viewport_mouse.h"
#include "platform/scene3d/picking.h"
#include "platform/scene3d/scene_document.h"
#include "tests/support/recording_project_host.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTest>

using namespace orlanda::scene3d;

namespace {

// A 3D window whose viewer is 1024 x 768, showing the fifty primitives around the origin.
struct FiftyObjectWindow {
    FiftyObjectWindow()
    {
        AddFiftyPrimitives(form.Document().scene());
        form.Scn()->setFixedSize(1024, 768);
        form.show();
        ok = QTest::qWaitForWindowExposed(&form) && form.Scn()->context() &&
             form.Scn()->context()->isValid();
        Camera* camera = form.Document().camera();
        camera->setPosition({12, 9, 12});
        camera->setFocalLength(35);
        QCoreApplication::processEvents();
    }
    RecordingProjectHost host;
    Tform3d form{host};
    bool ok = false;
};

void viewerFrame(benchmark::State& state)
{
    FiftyObjectWindow window;
    if (!window.ok) {
        state.SkipWithError("no OpenGL context for a QOpenGLWidget");
        return;
    }
    window.form.Scn()->setAntialiasing(int(state.range(0)));
    window.form.Scn()->grabFramebuffer(); // compiles the shaders
    for (auto _ : state)
        benchmark::DoNotOptimize(window.form.Scn()->grabFramebuffer());
}
BENCHMARK(viewerFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void rubberBandPick(benchmark::State& state)
{
    SceneDocument doc;
    AddFiftyPrimitives(doc.scene());
    doc.camera()->setPosition({12, 9, 12});
    doc.camera()->setFocalLength(35);
    const QSize viewport(1024, 768);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            pickObjects(doc.scene(), *doc.camera(), viewport, QRect(10, 10, 1000, 740)));
}
BENCHMARK(rubberBandPick)->Unit(benchmark::kMillisecond);

void sendMouse(QWidget* viewer, QEvent::Type type, QPoint position)
{
    QMouseEvent event(type, QPointF(position), viewer->mapToGlobal(QPointF(position)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewer, &event);
}

// A drag in the given mode through the viewer, as the mouse would make it; each step is one
// pointer move and, with repaint, the frame it asks for.
void dragStep(benchmark::State& state, ViewportMouse::Mode mode)
{
    const bool repaint = state.range(0) != 0;
    FiftyObjectWindow window;
    if (!window.ok) {
        state.SkipWithError("no OpenGL context for a QOpenGLWidget");
        return;
    }
    SceneDocument& doc = window.form.Document();
    ViewportMouse& mouse = window.form.Mouse();
    mouse.mode = mode;
    SceneObject* moved = doc.FindObjectByName("Object0");
    doc.ReplaceSelection(moved);
    doc.SetPrimary(moved);
    QWidget* viewer = window.form.Scn();
    window.form.Scn()->grabFramebuffer(); // compiles the shaders
    sendMouse(viewer, QEvent::MouseButtonPress, {512, 384});
    int step = 0;
    for (auto _ : state) {
        sendMouse(viewer, QEvent::MouseMove, {512 + (step % 40) - 20, 384 + (step % 30) - 15});
        ++step;
        if (repaint)
            window.form.Scn()->grabFramebuffer();
    }
    sendMouse(viewer, QEvent::MouseButtonRelease, {512, 384});
}

void moveDragStep(benchmark::State& state)
{
    dragStep(state, ViewportMouse::Mode::Move);
}
BENCHMARK(moveDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void orbitDragStep(benchmark::State& state)
{
    dragStep(state, ViewportMouse::Mode::Orbit);
}
BENCHMARK(orbitDragStep)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
