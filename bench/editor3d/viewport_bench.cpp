// The 3D viewer with fifty primitives: one frame at 1024 x 768, one rubber-band pick over the
// whole view, one step of a Move drag (with and without the repaint it causes).
#include "bench/support/sample_scenes.h"
#include "editor3d/form3d.h"
#include "editor3d/scene_viewer.h"
#include "editor3d/viewport_mouse.h"
#include "platform/scene3d/picking.h"
#include "platform/scene3d/scene_document.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QTest>

using namespace orlanda::scene3d;

namespace {

class NullHost : public ProjectHost {
public:
    ProjectWindow* AddProjectPage(ProjectKind, QSize,
                                  const std::function<void(ProjectWindow&)>&) override
    {
        return nullptr;
    }
    void ShowStatusText(const QString&) override {}
    ThemeColors CurrentThemeColors() const override { return {}; }
    ProjectPreferences Preferences() const override { return {}; }
};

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
    NullHost host;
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
    window.form.Scn()->grabFramebuffer(); // compiles the shaders
    for (auto _ : state)
        benchmark::DoNotOptimize(window.form.Scn()->grabFramebuffer());
}
BENCHMARK(viewerFrame)->Unit(benchmark::kMillisecond);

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

void moveDragStep(benchmark::State& state)
{
    const bool repaint = state.range(0) != 0;
    FiftyObjectWindow window;
    if (repaint && !window.ok) {
        state.SkipWithError("no OpenGL context for a QOpenGLWidget");
        return;
    }
    SceneDocument& doc = window.form.Document();
    ViewportMouse& mouse = window.form.Mouse();
    mouse.viewport = QSize(1024, 768);
    mouse.mode = ViewportMouse::Mode::Move;
    SceneObject* moved = doc.FindObjectByName("Object0");
    doc.ReplaceSelection(moved);
    doc.SetPrimary(moved);
    ViewportPointer pointer;
    pointer.left = true;
    pointer.position = {512, 384};
    mouse.press(pointer);
    int step = 0;
    for (auto _ : state) {
        pointer.position = {512 + (step % 40) - 20, 384 + (step % 30) - 15};
        ++step;
        mouse.move(pointer);
        if (repaint)
            window.form.Scn()->grabFramebuffer();
    }
}
BENCHMARK(moveDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
