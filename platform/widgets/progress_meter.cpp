/*
 * Maps done over total to a percentage, then onto the bar's own range, throttled by the clock.
 * Nothing is shown before firstShowAfter, and after that a new value at most every showEvery.
 */
#include "platform/widgets/progress_meter.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

ProgressMeter::ProgressMeter(QProgressBar* bar, qint64 total, Clock clock)
    : bar_(bar), total_(total), clock_(std::move(clock))
{
    // With no clock given, a shared started timer keeps the lambda copyable.
    if (!clock_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock_ = [timer] { return timer->elapsed(); };
    }
    nextShow_ = clock_() + firstShowAfter;
}

ProgressMeter::~ProgressMeter()
{
    if (bar_)
        bar_->setValue(bar_->minimum());
}

void ProgressMeter::Advance(qint64 done)
{
    if (!bar_ || total_ <= 0)
        return;
    // askedPercent_ starts at 0, so steps under 1% never read the clock. For example, 37 of 200
    // gives 18, and a 0..50 bar then shows 9.
    const int percent = int(std::clamp<qint64>(done * 100 / total_, 0, 100));
    // The clock is asked at most once per percent.
    if (percent == askedPercent_)
        return;
    askedPercent_ = percent;
    const qint64 now = clock_();
    if (now < nextShow_)
        return;
    nextShow_ = now + showEvery;
    const qint64 span = qint64(bar_->maximum()) - bar_->minimum();
    bar_->setValue(int(bar_->minimum() + span * percent / 100));
}
