// Painting a 256 x 256 project of 20 shape layers (gradient fill, outline stroke, shadow, a
// quarter of them smoothed): the composite at 1:1, and a 1000 x 800 view at 400 % zoom.
//
// Times are process CPU time, so work Qt hands to its thread pool counts. Qt splits large
// span fills across that pool; the "one_thread" variants paint from a pool thread, where Qt
// keeps every fill on the painting thread: the pure single-core cost.
#include "bench/support/sample_projects.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "platform/graphics2d/paint_buffer.h"

#include <benchmark/benchmark.h>

#include <QSemaphore>
#include <QThreadPool>
#include <functional>

namespace {

// Runs work on a thread of Qt's global pool and waits for it.
void OnPoolThread(const std::function<void()>& work)
{
    QSemaphore done;
    QThreadPool::globalInstance()->start([&] {
        work();
        done.release();
    });
    done.acquire();
}

void Composite1to1(benchmark::State& state, bool oneThread)
{
    Project2D project;
    BuildTwentyLayerProject(project);
    QImage picture(256, 256, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        PaintBuffer target(picture);
        PaintComposite(project.Content(), target);
    };
    for (auto _ : state) {
        oneThread ? OnPoolThread(paint) : paint();
        benchmark::ClobberMemory();
    }
}

void ZoomedView(benchmark::State& state, bool oneThread)
{
    Project2D project;
    BuildTwentyLayerProject(project);
    const ViewMapping zoomed{4.0, {-12, -112}}; // the 1024-pixel canvas centred in the view
    QImage buffer(1000, 800, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        buffer.fill(0);
        PaintBuffer target(buffer, zoomed);
        PaintComposite(project.Content(), target);
    };
    for (auto _ : state) {
        oneThread ? OnPoolThread(paint) : paint();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(Composite1to1, qt_parallel_fills, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(Composite1to1, one_thread, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ZoomedView, qt_parallel_fills, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ZoomedView, one_thread, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace
