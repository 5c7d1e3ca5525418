// The shape editor: dragging one point of a 200-point profile, as the structure view does
// on every pointer move (ground point, profile line, control line, preview solid), with the
// meshes the two views draw next built as well. One frame is 16 ms.
#include "platform/scene3d/camera.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/shape_editor_model.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace orlanda::scene3d;

void BM_DragPointOf200PointProfile(benchmark::State& state)
{
    ShapeEditorModel editor;
    editor.Prepare(int(state.range(0)), nullptr);
    // A wavy ring, so the extrusion's caps need a real tessellation.
    QStringList profile;
    for (int i = 0; i < 200; ++i) {
        const double angle = 2 * M_PI * i / 200;
        const double radius = 1 + 0.1 * std::sin(8 * angle);
        profile << ProfileLine(float(radius * std::cos(angle)), float(radius * std::sin(angle)),
                               QLatin1Char('.'));
    }
    editor.LoadProfile(profile);
    editor.SetEditPoints(true);
    const QSize view(480, 400);
    const QVector3D point(1.0f, 0.0f, 0.0f);
    const Camera& camera = *editor.StructureCamera();
    const QVector3D ndc = (camera.projectionMatrix(view) * camera.viewMatrix()).map(point);
    const QPoint pixel(int((ndc.x() + 1) / 2 * view.width()),
                       int(view.height() - (ndc.y() + 1) / 2 * view.height()));
    editor.StructurePress({pixel, true}, view);
    if (!editor.PickedMarker())
        state.SkipWithError("no marker under the pointer");
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ % 2) ? 3 : -3;
        editor.StructureMove({pixel + QPoint(dx, 1), true}, view);
        benchmark::DoNotOptimize(editor.PreviewSolid()->mesh());
        benchmark::DoNotOptimize(editor.ControlLine()->mesh());
    }
}
BENCHMARK(BM_DragPointOf200PointProfile)
    ->ArgName("mode")
    ->Arg(ShapeEditorModel::kNewExtrusion)
    ->Arg(ShapeEditorModel::kNewPipe)
    ->Arg(ShapeEditorModel::kNewRevolution)
    ->Unit(benchmark::kMillisecond);

} // namespace
