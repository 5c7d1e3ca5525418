// One edit step of the 3D window's undo history over the fifty primitives, with a library
// material holding a 512 x 512 texture (1 MB of pixels) that the edits leave alone: a
// spin-box tick that merges into the step before, and a step of its own (counters: the bytes
// each such step adds by the history's count and by the process's resident memory); and the
// start of a history as a window opening makes it.
#include "bench/support/sample_scenes.h"
#include "editor3d/scene_history.h"
#include "platform/scene3d/scene_document.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

using namespace orlanda::scene3d;

namespace {

// Resident memory where the system tells it cheaply; 0 elsewhere.
double residentBytes()
{
#ifndef Q_OS_LINUX
    return 0;
#else
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
#endif
}

struct TexturedDocument {
    TexturedDocument()
    {
        moved = AddFiftyPrimitives(doc.scene()).objects.front();
        QImage picture(512, 512, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = 0xff000000u | quint32(x * 0x10203 + y * 0x30201);
        }
        LibMaterial& wood = doc.library().addMaterial(QStringLiteral("Wood"));
        wood.material.texture.image = picture;
        wood.material.texture.disabled = false;
        history.Reset();
    }
    // Each call moves the object somewhere new, so each Record has a change to keep.
    void move()
    {
        x += 0.01f;
        moved->setPosition({x, 0.0f, 0.0f});
    }

    SceneDocument doc;
    SceneObject* moved = nullptr;
    SceneHistory history{doc};
    float x = 0.0f;
};

void editStep(benchmark::State& state)
{
    const bool merged = state.range(0) != 0;
    const QString key = merged ? QStringLiteral("X") : QString();
    constexpr int kSteps = 40;
    TexturedDocument document;
    for (auto _ : state) {
        if (!merged && document.history.Stack().count() >= kSteps) {
            state.PauseTiming();
            document.history.Reset();
            state.ResumeTiming();
        }
        document.move();
        document.history.Record(QStringLiteral("Move"), key);
    }
    state.SetLabel(merged ? "merged tick" : "own step");
    if (merged)
        return;
    // What steps of their own hold, measured apart from the timed loop.
    document.history.Reset();
    const double resident = residentBytes();
    for (int i = 0; i < kSteps; ++i) {
        document.move();
        document.history.Record(QStringLiteral("Move"));
    }
    state.counters["CountedPerStep"] = double(document.history.Stack().heldBytes()) / kSteps;
    state.counters["ResidentPerStep"] = (residentBytes() - resident) / kSteps;
}
BENCHMARK(editStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void historyStart(benchmark::State& state)
{
    TexturedDocument document;
    for (auto _ : state) {
        SceneHistory history(document.doc);
        history.Reset();
        benchmark::DoNotOptimize(history.Stack().count());
    }
}
BENCHMARK(historyStart)->Unit(benchmark::kMillisecond);

} // namespace
