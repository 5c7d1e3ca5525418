#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// Runs work(i) for every i in [0, count), on the calling thread and up to seven more, each
// taking the next index as it finishes one. Returns when all are done; the exception of the
// lowest index that threw is rethrown then. A thread that cannot start leaves its share to
// the others, so running out of threads only costs speed. With parallel false, or one
// index, everything runs on the calling thread.
template <class Work>
void ParallelFor(std::size_t count, Work&& work, bool parallel = true)
{
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const unsigned threads =
        parallel ? std::clamp(std::thread::hardware_concurrency(), 1u, 8u) : 1u;
    {
        // jthreads join however this block is left.
        std::vector<std::jthread> pool;
        pool.reserve(threads);
        try {
            for (unsigned t = 1; t < threads && t < count; ++t)
                pool.emplace_back(run);
        } catch (const std::system_error&) {
        }
        run();
    }
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}
