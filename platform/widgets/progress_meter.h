#pragma once
// Shows on a progress bar how far work done in one go has come. A bar paints itself at once
// whenever its shown value changes, so told every step it is painted a hundred times for
// work that is over in a blink. The meter leaves the bar alone until the work has run long
// enough to be waited for, then moves it a few times a second at most, and only to a value
// that shows another percentage. When the meter ends the bar is back at its minimum.
//
//   ProgressMeter meter(bar, columns);
//   for (int column = 0; column < columns; ++column) { ...; meter.Advance(column + 1); }

#include <QPointer>
#include <QProgressBar>
#include <functional>

class ProgressMeter {
public:
    // Milliseconds from any fixed point, never going back.
    using Clock = std::function<qint64()>;
    // Work that ends sooner is not shown at all.
    static constexpr qint64 firstShowAfter = 200;
    // The least time between two values shown.
    static constexpr qint64 showEvery = 100;

    // total steps of work; the clock is a monotonic one unless given.
    ProgressMeter(QProgressBar* bar, qint64 total, Clock clock = {});
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // done of the total steps are over.
    void Advance(qint64 done);

private:
    QPointer<QProgressBar> bar_;
    qint64 total_;
    Clock clock_;
    qint64 nextShow_;
    int askedPercent_ = 0;
};
