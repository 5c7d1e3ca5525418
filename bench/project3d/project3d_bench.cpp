// A 3D project rendered at the render dialog's sizes, and its file saved and loaded.
//
// Render: a teapot, a torus and 48 more primitives seen by the new project's camera, framed
// for a 600x480 view (a 1200x960 supersampled render) on Mesa's software renderer. The very
// first render of the process (EGL context, shader programs, every mesh) is measured on its
// own, then the first render of a new scene (its meshes built and uploaded), then repeated
// renders of the same scene at 48, 32, 16 and a custom 1024x768.
//
// File: 50 objects and two library materials with 512x512 textures (noise, which compresses
// as badly as photographs do): building the archive in memory, saving it atomically, and
// reading and applying it.
#include "export/export_scene_render.h"
#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/material_library.h"
#include "platform/scene3d/scene_document.h"
#include "project3d/scene_file.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace orlanda::scene3d;

constexpr int kKinds[] = {kSpherePrimitive,  kCubePrimitive,          kCylinderPrimitive,
                          kConePrimitive,    kTorusPrimitive,         kDiskPrimitive,
                          kPlanePrimitive,   kDodecahedronPrimitive,  kTubePrimitive,
                          kArrowPrimitive,   kTeapotPrimitive};

// Fifty objects in a 10 x 5 grid, the teapot and torus in front.
std::unique_ptr<SceneDocument> fiftyObjects()
{
    auto doc = std::make_unique<SceneDocument>();
    for (int i = 0; i < 50; ++i) {
        SceneObject* object = doc->AddPrimitive(kKinds[size_t(i) % std::size(kKinds)]);
        object->setPosition({float(i % 10) - 4.5f, float(i / 10) * 0.6f - 1.2f, -float(i / 10)});
        object->setScale({0.4f, 0.4f, 0.4f});
    }
    return doc;
}

QImage noise(int side, quint32 seed)
{
    QImage picture(side, side, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return picture;
}

std::unique_ptr<SceneDocument> fiftyObjectsTwoTextures()
{
    auto doc = fiftyObjects();
    for (int i = 0; i < 2; ++i) {
        LibMaterial& material =
            doc->library().addMaterial(QStringLiteral("Texture%1").arg(i + 1));
        material.material.texture.image = noise(512, quint32(i + 1));
        material.material.texture.disabled = false;
    }
    return doc;
}

bool glAvailable(benchmark::State& state)
{
    QString reason;
    if (EglOffscreenContext::available(&reason))
        return true;
    state.SkipWithError(reason.toStdString().c_str());
    return false;
}

SceneRenderSettings settingsFor(const benchmark::State& state)
{
    SceneRenderSettings settings;
    settings.target = QSize(int(state.range(0)), int(state.range(1)));
    settings.custom = state.range(0) != state.range(1);
    return settings;
}

// Must run first: nothing of the renderer exists yet in the process.
void RenderAtFirstInProcess(benchmark::State& state)
{
    if (!glAvailable(state))
        return;
    for (auto _ : state) {
        auto doc = fiftyObjects();
        benchmark::DoNotOptimize(RenderSceneAt(*doc, settingsFor(state)));
    }
}
BENCHMARK(RenderAtFirstInProcess)->Args({48, 48})->Iterations(1)->Unit(benchmark::kMillisecond);

void RenderAtNewScene(benchmark::State& state)
{
    if (!glAvailable(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = fiftyObjects();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RenderSceneAt(*doc, settingsFor(state)));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(RenderAtNewScene)->Args({48, 48})->Unit(benchmark::kMillisecond);

void RenderAtAgain(benchmark::State& state)
{
    if (!glAvailable(state))
        return;
    auto doc = fiftyObjects();
    const SceneRenderSettings settings = settingsFor(state);
    RenderSceneAt(*doc, settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderSceneAt(*doc, settings));
}
BENCHMARK(RenderAtAgain)
    ->Args({48, 48})
    ->Args({32, 32})
    ->Args({16, 16})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond);

void BuildSceneArchiveInMemory(benchmark::State& state)
{
    auto doc = fiftyObjectsTwoTextures();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray archive = BuildSceneArchive(*doc, QDateTime::currentDateTime());
        bytes = archive.size();
    }
    state.counters["archive_bytes"] = double(bytes);
}
BENCHMARK(BuildSceneArchiveInMemory)->Unit(benchmark::kMillisecond);

void SaveSceneFileAtomically(benchmark::State& state)
{
    auto doc = fiftyObjectsTwoTextures();
    QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveSceneFile(*doc, dir.filePath(QStringLiteral("scene"))));
}
BENCHMARK(SaveSceneFileAtomically)->Unit(benchmark::kMillisecond);

void LoadSceneFile(benchmark::State& state)
{
    auto saved = fiftyObjectsTwoTextures();
    QTemporaryDir dir;
    const QString file = SaveSceneFile(*saved, dir.filePath(QStringLiteral("scene")));
    SceneDocument doc;
    for (auto _ : state)
        ApplySceneFile(doc, ReadSceneFile(file));
}
BENCHMARK(LoadSceneFile)->Unit(benchmark::kMillisecond);

} // namespace
