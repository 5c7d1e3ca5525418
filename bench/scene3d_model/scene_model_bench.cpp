// The scene model without OpenGL: building meshes of the heavier kinds, picking in a scene
// of 50 mixed primitives (a click and a rubber band), and writing and reading that scene.
#include "bench/support/sample_scenes.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/extruded_text.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/picking.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/round_objects.h"
#include "platform/scene3d/scene_stream.h"
#include "platform/scene3d/teapot.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orlanda::scene3d;

// A 50-primitive scene viewed by a camera at (0, 6, 9) with focal length 30, aimed at the scene's
// dummy target.
struct FiftyPrimitives {
    Scene scene;
    Camera* camera = nullptr;

    FiftyPrimitives()
    {
        const FiftyPrimitiveScene built = AddFiftyPrimitives(scene);
        SceneObject* root = scene.root();
        camera = static_cast<Camera*>(root->appendChild(std::make_unique<Camera>()));
        camera->setPosition({0, 6, 9});
        camera->setTargetObject(built.target);
        camera->setFocalLength(30);
        // The camera is appended before this loop runs, so it is one of the root children whose
        // meshes are built here. The picking and writing benches then time no first mesh build.
        for (int i = 0; i < root->childCount(); ++i)
            root->child(i)->mesh(); // built once, as the viewer would have
    }
};

void BM_TeapotMesh(benchmark::State& state)
{
    for (auto _ : state) {
        // Constructed inside the loop, so each iteration asks a new object for its mesh.
        Teapot teapot;
        benchmark::DoNotOptimize(teapot.mesh());
    }
}
BENCHMARK(BM_TeapotMesh)->Unit(benchmark::kMillisecond);

void BM_ExtrudedTextMesh(benchmark::State& state)
{
    for (auto _ : state) {
        ExtrudedText text;
        text.setText("Orlanda 3D");
        text.setExtrusion(0.15f);
        benchmark::DoNotOptimize(text.mesh());
    }
}
BENCHMARK(BM_ExtrudedTextMesh)->Unit(benchmark::kMillisecond);

void BM_PickClick(benchmark::State& state)
{
    FiftyPrimitives rig;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            pickNearestObject(rig.scene, *rig.camera, QSize(800, 600), QRect(399, 299, 3, 3)));
}
BENCHMARK(BM_PickClick)->Unit(benchmark::kMicrosecond);

void BM_PickRubberBand(benchmark::State& state)
{
    FiftyPrimitives rig;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            pickObjects(rig.scene, *rig.camera, QSize(800, 600), QRect(100, 100, 600, 400)));
}
BENCHMARK(BM_PickRubberBand)->Unit(benchmark::kMicrosecond);

void BM_WriteScene(benchmark::State& state)
{
    FiftyPrimitives rig;
    for (auto _ : state)
        benchmark::DoNotOptimize(writeScene(rig.scene));
}
BENCHMARK(BM_WriteScene)->Unit(benchmark::kMicrosecond);

void BM_ReadScene(benchmark::State& state)
{
    FiftyPrimitives rig;
    // Written once before the loop, so each iteration times only reading the same bytes.
    const QByteArray bytes = writeScene(rig.scene);
    for (auto _ : state) {
        // A fresh scene each iteration, so objects do not pile up from one read to the next.
        Scene scene;
        readScene(scene, bytes, nullptr);
        benchmark::DoNotOptimize(scene.objectCount());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadScene)->Unit(benchmark::kMicrosecond);

} // namespace
