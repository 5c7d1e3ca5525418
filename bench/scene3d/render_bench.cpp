// Off-screen renders of a scene of 50 mixed primitives on whatever GL the machine has
// (Mesa's llvmpipe on the team's machines and CI): icon size and screen size.
#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/gl/offscreen_render.h"
#include "tests/scene3d_gl/gl_test_scenes.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

using namespace orlanda::scene3d;

RenderList fiftyPrimitives(const QSize& size)
{
    RenderList list;
    list.camera = testing::perspectiveCamera({0, 6, 14}, size);
    RenderLight light;
    light.position = {5, 4, 3, 1};
    list.lights.push_back(light);
    for (int i = 0; i < 50; ++i) {
        RenderItem item;
        switch (i % 3) {
        case 0: item.mesh = testing::sphereMesh(0.5f, 24, 24); break;
        case 1: item.mesh = testing::cubeMesh(0.8f); break;
        default: item.mesh = testing::squareMesh(0.5f); break;
        }
        item.model.translate(float(i % 10) - 4.5f, 0.0f, float(i / 10) * 1.5f - 3.0f);
        item.material.front.diffuse = {0.2f + 0.015f * i, 0.5f, 0.8f - 0.01f * i, 1};
        item.material.front.specular = {1, 1, 1, 1};
        item.material.front.shininess = 40;
        if (i % 7 == 0) {
            item.material.blending = BlendingMode::Transparency;
            item.material.front.diffuse.setW(0.5f);
        }
        list.items.push_back(std::move(item));
    }
    return list;
}

void renderScene(benchmark::State& state)
{
    QString reason;
    if (!EglOffscreenContext::available(&reason)) {
        state.SkipWithError(reason.toStdString().c_str());
        return;
    }
    const QSize size(int(state.range(0)), int(state.range(1)));
    const RenderList list = fiftyPrimitives(size);
    RenderSettings settings;
    settings.samples = int(state.range(2));
    renderOffscreen(list, size, settings); // compile shaders and upload meshes once
    for (auto _ : state)
        benchmark::DoNotOptimize(renderOffscreen(list, size, settings));
    state.SetLabel(EglOffscreenContext::shared().rendererName().toStdString());
}

BENCHMARK(renderScene)
    ->ArgNames({"w", "h", "samples"})
    ->Args({96, 96, 0})
    ->Args({96, 96, 4})
    ->Args({1024, 768, 0})
    ->Args({1024, 768, 4})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
