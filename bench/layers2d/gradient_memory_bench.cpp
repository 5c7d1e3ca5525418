// Memory of gradient fills in a view zoomed to 2500 %: the 20-layer sample project (and five
// of it stacked, 100 layers) painted into a 1000 x 800 view scrolled over the whole 6400 x
// 6400 canvas, so that every layer is shown at least once. Counters: the pattern pictures the
// layers keep afterwards, the resident peak (VmHWM) above what the process held before and
// the process's whole peak.
// Run one case per process for a clean peak:
//   layers2d_gradient_memory_bench --benchmark_filter=GradientsAt2500/20
#include "bench/support/sample_projects.h"
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "platform/graphics2d/paint_buffer.h"

#include <benchmark/benchmark.h>

#include <QFile>

namespace {

qint64 statusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() *
                   1024;
    }
    return -1;
}

void GradientsAt2500(benchmark::State& state)
{
    const qint64 before = statusBytes("VmRSS:");
    Project2D project;
    for (int i = 0; i < state.range(0) / 20; ++i)
        BuildTwentyLayerProject(project);
    constexpr double scale = 25.0;
    const int side = int(256 * scale);
    QImage buffer(1000, 800, QImage::Format_ARGB32_Premultiplied);
    quint64 checksum = 0;
    for (auto _ : state) {
        checksum = 0;
        for (int y = 0; y < side; y += buffer.height()) {
            for (int x = 0; x < side; x += buffer.width()) {
                buffer.fill(0);
                {
                    PaintBuffer target(buffer, ViewMapping{scale, QPointF(-x, -y)});
                    PaintComposite(project.Content(), target);
                }
                for (int row = 0; row < buffer.height(); row += 7) {
                    const auto* line = reinterpret_cast<const quint32*>(buffer.constScanLine(row));
                    for (int col = 0; col < buffer.width(); ++col)
                        checksum = checksum * 31 + line[col];
                }
            }
        }
    }
    qint64 kept = 0;
    for (const TLayerX* layer : LayersOf(project.Content())) {
        kept += layer->gradientImage.sizeInBytes();
        if (layer->fillPattern.cacheKey() != layer->gradientImage.cacheKey())
            kept += layer->fillPattern.sizeInBytes();
    }
    constexpr double MiB = 1024.0 * 1024.0;
    state.counters["patterns_kept_MiB"] = double(kept) / MiB;
    state.counters["peak_MiB"] = double(statusBytes("VmHWM:") - before) / MiB;
    state.counters["process_peak_MiB"] = double(statusBytes("VmHWM:")) / MiB;
    // The same pixels before and after a change of the painter give the same number.
    state.counters["pixels_checksum"] = double(checksum % 1000000007ull);
}
BENCHMARK(GradientsAt2500)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
