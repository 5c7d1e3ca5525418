// Painting a 256 x 256 project of 20 shape layers (gradient fill, outline stroke, shadow, a
// quarter of them smoothed): the composite at 1:1, and a 1000 x 800 view at 400 % zoom.
//
// Times are process CPU time, so work Qt hands to its thread pool counts. Qt splits large
// span fills across that pool; the "one_thread" variants paint from a pool thread, where Qt
// keeps every fill on the painting thread: the pure single-core cost.
#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"

#include <benchmark/benchmark.h>

#include <QSemaphore>
#include <QThreadPool>
#include <functional>

namespace {

const ShapeKind Kinds[] = {ShapeKind::Ellipse, ShapeKind::Rectangle, ShapeKind::Poly,
                           ShapeKind::Ellipse, ShapeKind::Rectangle};

void BuildProject(ImageViewModel& view)
{
    QImage canvas(256, 256, QImage::Format_ARGB32);
    canvas.fill(qRgb(236, 233, 216));
    view.SetBitmap(canvas);
    for (int i = 0; i < 20; ++i) {
        TLayerX* layer = TLayerX::Create(view);
        const ShapeKind kind = Kinds[i % 5];
        layer->shapetype = kind;
        layer->OnPaint = PaintHandlerForKind(kind);
        const double x = (i * 37) % 170;
        const double y = (i * 53) % 170;
        layer->SetLocation({x, y, x + 50 + (i * 7) % 40, y + 40 + (i * 11) % 45});
        layer->fwidth2d = layer->fheight2d = 256;
        layer->seg = 40;
        layer->xpfill = true;
        layer->gradient.setStyle(static_cast<TGradientStyle>(1 + i % 23));
        layer->gradient.setColorbegin(0x20C0F0);
        layer->gradient.setColorend(0x603010);
        layer->linesize = 2.5f;
        layer->shadow.enabled = true;
        if (kind == ShapeKind::Poly) {
            layer->structchanged = true;
            layer->poly.contours[0] = {Fixed(0, 0), Fixed(60, 10), Fixed(50, 60), Fixed(25, 40),
                                       Fixed(5, 55)};
        }
        if (i % 4 == 0) {
            layer->polyinterface.fenabled = true;
            layer->polyinterface.fmode = static_cast<PolyKind>((i / 4) % 3);
        }
    }
}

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
    ImageViewModel view;
    BuildProject(view);
    QImage picture(256, 256, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] { view.RenderTo(picture); };
    for (auto _ : state) {
        oneThread ? OnPoolThread(paint) : paint();
        benchmark::ClobberMemory();
    }
}

void ZoomedView(benchmark::State& state, bool oneThread)
{
    ImageViewModel view;
    BuildProject(view);
    view.SetScale(4.0);
    view.SetOffset({-12, -112}); // the 1024-pixel canvas centred in the view
    QImage buffer(1000, 800, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        buffer.fill(0);
        PaintBuffer target(buffer);
        view.Paint(target);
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
