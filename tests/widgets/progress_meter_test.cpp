/*
 * ProgressMeter is checked against a QProgressBar, with a clock supplied by each test, so time is
 * stepped by hand instead of waited for. Quick work must leave the bar untouched. Long work must
 * move the bar a bounded number of times and leave it at 0 once the meter is destroyed. A bar
 * deleted in mid-work must not be used. Bar shows the bar and counts its paints through an event
 * filter.
 */
#include "platform/widgets/progress_meter.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts the paints a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Bar {
    Bar()
    {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setFormat(QStringLiteral("%p%"));
        bar->installEventFilter(&counter);
        bar->show();
        QApplication::processEvents();
        // Paints from the first show are not counted.
        counter.paints = 0;
    }
    // The counter is declared before the bar, so the bar is destroyed first and never sends events
    // to a freed filter.
    PaintCounter counter;
    std::unique_ptr<QProgressBar> bar = std::make_unique<QProgressBar>();
};

TEST(ProgressMeter, QuickWorkLeavesTheBarAlone)
{
    Bar shown;
    QSignalSpy changes(shown.bar.get(), &QProgressBar::valueChanged);
    {
        // The clock never moves, so the meter never reaches the time of its first show.
        ProgressMeter meter(shown.bar.get(), 65536, [] { return qint64(0); });
        for (int done = 1; done <= 65536; ++done)
            meter.Advance(done);
    }
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(shown.counter.paints, 0);
    EXPECT_EQ(shown.bar->value(), 0);
}

TEST(ProgressMeter, LongWorkMovesTheBarForwardAFewTimesASecondThenEndsAtItsStart)
{
    Bar shown;
    QSignalSpy changes(shown.bar.get(), &QProgressBar::valueChanged);
    qint64 now = 0;
    QList<qint64> shownAt;
    QObject::connect(shown.bar.get(), &QProgressBar::valueChanged, [&] { shownAt << now; });
    {
        // Ten seconds of work in a thousand steps.
        ProgressMeter meter(shown.bar.get(), 1000, [&] { return now; });
        for (int done = 1; done <= 1000; ++done) {
            now += 10;
            meter.Advance(done);
        }
    }
    ASSERT_GE(changes.count(), 2);
    // As many values as tenths of a second at most, each ahead of the one before.
    EXPECT_LE(changes.count(), 10000 / ProgressMeter::showEvery + 1);
    EXPECT_GE(shownAt.first(), ProgressMeter::firstShowAfter);
    for (qsizetype i = 1; i + 1 < changes.count(); ++i) {
        EXPECT_GT(changes[i][0].toInt(), changes[i - 1][0].toInt());
        EXPECT_GE(shownAt[i] - shownAt[i - 1], ProgressMeter::showEvery);
    }
    // The last change is the reset to 0, so the change before it is the last progress shown.
    EXPECT_GE(changes[changes.count() - 2][0].toInt(), 95); // the end of the work is shown
    EXPECT_EQ(shown.bar->value(), 0);
    EXPECT_LE(shown.counter.paints, changes.count());
}

TEST(ProgressMeter, ABarGoneBeforeTheWorkEndsIsLeftAlone)
{
    Bar shown;
    qint64 now = 0;
    // Each clock reading moves time on a second, so Advance(5) shows 50 at once.
    ProgressMeter meter(shown.bar.get(), 10, [&] { return now += 1000; });
    meter.Advance(5);
    EXPECT_EQ(shown.bar->value(), 50);
    shown.bar.reset();
    // This call must leave the deleted bar alone.
    meter.Advance(10);
}

} // namespace
