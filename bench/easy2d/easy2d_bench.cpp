// The Easy 2D window with a 256 x 256 format (65,536 cells) in a 665 x 468 view:
//  - SelectFormat256: selecting the format, with the view's repaint it causes;
//  - FilledRectangleRelease256: letting go of a filled rectangle over most of the format (the
//    write-back into picture and cells, the cells' repaint and the preview), press and drag
//    not timed.
//  - PencilStrokes256: 200 pencil strokes of twenty moves each over the format, each one
//    undo step; the counter UndoBytes is what the steps hold (the rectangles they touched).
#include "easy2d/cell_view.h"
#include "easy2d/easy2d_window.h"
#include "projects/undo_history.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

struct Window {
    TfrmEasy2d form;
    TFormatPanel* panel = nullptr;

    Window()
    {
        form.ViewBack()->setFixedSize(665 + 80, 468 + 80);
        form.resize(1200, 800);
        form.show();
        QCoreApplication::processEvents();
        panel = form.AddFormat(256, 256);
    }
    bool sized() const { return form.View()->size() == QSize(665, 468); }
    QPoint at(int column, int row) const
    {
        const QSize cell = form.CurrentCellSize();
        return {column * cell.width() + 1, row * cell.height() + 1};
    }
};

void SelectFormat256(benchmark::State& state)
{
    Window w;
    if (!w.sized())
        state.SkipWithError("view not 665 x 468");
    for (auto _ : state) {
        w.form.SelectFormat(w.panel);
        w.form.View()->repaint();
    }
}

void FilledRectangleRelease256(benchmark::State& state)
{
    Window w;
    if (!w.sized())
        state.SkipWithError("view not 665 x 468");
    w.form.SelectTool(EasyTool::FilledRectangle);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.form.SetBrushColor(QColor::fromHsv(round++ % 360, 200, 200));
        Send(w.form.View(), QEvent::MouseButtonPress, w.at(10, 10), Qt::LeftButton, Qt::LeftButton);
        Send(w.form.View(), QEvent::MouseMove, w.at(200, 200), Qt::NoButton, Qt::LeftButton);
        state.ResumeTiming();
        Send(w.form.View(), QEvent::MouseButtonRelease, w.at(200, 200), Qt::LeftButton,
             Qt::NoButton);
        w.form.View()->repaint();
    }
}

void PencilStrokes256(benchmark::State& state)
{
    Window w;
    if (!w.sized())
        state.SkipWithError("view not 665 x 468");
    w.form.SelectTool(EasyTool::Pencil);
    auto& stack = static_cast<CappedUndoStack&>(*w.form.UndoStack());
    for (auto _ : state) {
        state.PauseTiming();
        stack.clear();
        state.ResumeTiming();
        for (int stroke = 0; stroke < 200; ++stroke) {
            w.form.SetPenColor(QColor::fromHsv(stroke % 360, 200, 200));
            const int row = stroke % 250;
            Send(w.form.View(), QEvent::MouseButtonPress, w.at(stroke % 200, row), Qt::LeftButton,
                 Qt::LeftButton);
            for (int move = 1; move <= 20; ++move)
                Send(w.form.View(), QEvent::MouseMove, w.at(stroke % 200 + move, row + move / 4),
                     Qt::NoButton, Qt::LeftButton);
            Send(w.form.View(), QEvent::MouseButtonRelease, w.at(stroke % 200 + 20, row + 5),
                 Qt::LeftButton, Qt::NoButton);
        }
    }
    state.counters["Steps"] = stack.count();
    state.counters["UndoBytes"] = double(stack.heldBytes());
}

} // namespace

BENCHMARK(SelectFormat256)->Unit(benchmark::kMillisecond);
BENCHMARK(FilledRectangleRelease256)->Unit(benchmark::kMillisecond);
BENCHMARK(PencilStrokes256)->Unit(benchmark::kMillisecond);
