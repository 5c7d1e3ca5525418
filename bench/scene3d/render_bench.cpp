// Off-screen renders of a scene of 50 mixed primitives, lit, some transparent, on whatever
// GL the machine has (Mesa's llvmpipe on the team's machines and CI): at icon size and at
// screen size, with and without multisampling.
#include "bench/support/sample_scenes.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/gl/offscreen_render.h"
#include "platform/scene3d/gl/scene_render_list.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orlanda::scene3d;

struct FiftyPrimitives {
    Scene scene;
    Camera* camera = nullptr;

    FiftyPrimitives()
    {
        const FiftyPrimitiveScene built = AddFiftyPrimitives(scene);
        for (int i = 0; i < 50; ++i) {
            SceneObject* object = built.objects[size_t(i)];
            Material& material = object->material();
            material.front.diffuse = {0.2f + 0.015f * float(i), 0.5f, 0.8f - 0.01f * float(i), 1};
            material.front.specular = {1, 1, 1, 1};
            material.front.setShininess(40);
            if (i % 7 == 0) {
                material.blendingMode = BlendingMode::Transparency;
                material.front.diffuse.setW(0.5f);
            }
            object->notifyChange();
        }
        SceneObject* root = scene.root();
        auto* light = root->appendChild(std::make_unique<LightSource>());
        light->setPosition({5, 4, 3});
        camera = static_cast<Camera*>(root->appendChild(std::make_unique<Camera>()));
        camera->setPosition({0, 6, 14});
        camera->setTargetObject(built.target);
    }
};

void renderScene(benchmark::State& state)
{
    QString reason;
    if (!EglOffscreenContext::available(&reason)) {
        state.SkipWithError(reason.toStdString().c_str());
        return;
    }
    const QSize size(int(state.range(0)), int(state.range(1)));
    FiftyPrimitives scene;
    RenderSettings settings;
    settings.samples = int(state.range(2));
    // Meshes are built and shaders compiled once, as in a viewer that has shown the scene.
    renderOffscreen(buildRenderList(scene.scene, *scene.camera, size), size, settings);
    for (auto _ : state) {
        const RenderList list = buildRenderList(scene.scene, *scene.camera, size);
        benchmark::DoNotOptimize(renderOffscreen(list, size, settings));
    }
    state.SetLabel(EglOffscreenContext::shared().rendererName().toStdString());
}

BENCHMARK(renderScene)
    ->ArgNames({"w", "h", "samples"})
    ->Args({96, 96, 0})
    ->Args({96, 96, 4})
    ->Args({1024, 768, 0})
    ->Args({1024, 768, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
