// The 2D window's undo history under pencil strokes: 200 strokes, each a press, ten moves and
// a release on a 1024 x 1024 canvas at 50 %, each one undo step. Reported: the time of the
// 200 strokes with their steps, and as counters the bytes the steps hold, the cap, whether
// they stay under it and the steps kept; then one undo of every stroke and one redo.
// Argument 0 draws the same strokes with no history, for the cost of recording.
#include "app/studio/main_window_project_host.h"
#include "editor2d/form2d.h"
#include "editor2d/layer_history.h"
#include "editor2d/tool_controller.h"
#include "layers2d/project_2d.h"
#include "platform/widgets/image_view.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <random>

namespace {

void Send(ImageView& view, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

void PencilStrokesUndo(benchmark::State& state)
{
    constexpr int kStrokes = 200;
    qint64 held = 0;
    qint64 cap = 0;
    int steps = 0;
    double undoSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MainWindowProjectHost host(nullptr);
        auto form = std::make_unique<TForm2d>(host, QSize(1024, 1024));
        form->ProjectWidth = form->ProjectHeight = 1024;
        form->resize(1400, 1000);
        form->show();
        form->SetZoom(50);
        QCoreApplication::processEvents();
        ImageView& view = *form->Image321();
        form->Tools().pencilTool->click();
        const bool recording = state.range(0) != 0;
        if (!recording)
            form->Tools().History = nullptr;
        const QRectF r = view.GetBitmapRect();
        std::mt19937 random(7);
        std::uniform_real_distribution<double> unit(0.05, 0.95);
        auto at = [&](double x, double y) {
            return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
        };
        state.ResumeTiming();
        for (int stroke = 0; stroke < kStrokes; ++stroke) {
            QPointF p = at(unit(random), unit(random));
            Send(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
            for (int move = 0; move < 10; ++move) {
                p += QPointF(unit(random) * 12 - 6, unit(random) * 12 - 6);
                Send(view, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
            }
            Send(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        }
        state.PauseTiming();
        auto& stack = form->History().Stack();
        held = stack.heldBytes();
        cap = stack.memoryCap();
        steps = stack.count();
        const auto start = std::chrono::steady_clock::now();
        while (stack.canUndo())
            stack.undo();
        while (stack.canRedo())
            stack.redo();
        undoSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["held_MB"] = double(held) / (1024.0 * 1024.0);
    state.counters["cap_MB"] = double(cap) / (1024.0 * 1024.0);
    state.counters["under_cap"] = held <= cap ? 1 : 0;
    state.counters["steps"] = steps;
    state.counters["bytes_per_step"] = steps ? double(held) / steps : 0;
    state.counters["undo_redo_all_ms"] = undoSeconds * 1000;
}

} // namespace

BENCHMARK(PencilStrokesUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
