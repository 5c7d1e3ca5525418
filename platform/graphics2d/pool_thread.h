#pragma once

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <exception>

// Qt splits large fills, conversions and scalings over its thread pool unless it already
// runs on one of the pool's threads; on two cores the hand-offs cost more than they save.
// Painting runs through here: on a pool thread while the calling thread waits, the same
// pixels with Qt's work kept on that one thread. Where the pool has no thread free, or
// this already is one of its threads, the work runs right here.
template <class Work>
void RunOnPoolThread(Work&& work)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        work();
        return;
    }
    QSemaphore finished;
    std::exception_ptr error;
    const bool started = pool->tryStart([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        finished.release();
    });
    if (!started) {
        work();
        return;
    }
    finished.acquire();
    if (error)
        std::rethrow_exception(error);
}
