#pragma once
// A full disk as a test can make one: under RLIMIT_FSIZE every write past the limit fails
// with EFBIG ("File too large"), with SIGXFSZ ignored so that the write reports the error
// instead of ending the process. Tests see what a full disk shows: a failed write or flush.

#include <QProcess>

#include <csignal>
#include <sys/resource.h>

inline void LimitFileSizes(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// For the lifetime of the object, in this process; files made before keep their bytes.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        LimitFileSizes(bytes);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// Runs a child process with the limit set between fork and exec.
inline void LimitFileSizesOf(QProcess& process, rlim_t bytes)
{
    process.setChildProcessModifier([bytes] { LimitFileSizes(bytes); });
}
