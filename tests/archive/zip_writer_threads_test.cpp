// Compression runs on several threads; starting one can fail when the system is out of
// threads. This program stands in for the system's thread start and processor count.
#include "platform/archive/zip_archive.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/sysinfo.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> threadStartsLeft{-1}; // -1: every start succeeds
std::atomic<int> processors{0};        // 0: the real count

} // namespace

// Replaces the C library's processor count: a nonzero processors value is returned as is,
// otherwise the call goes on to the next definition, which dlsym with RTLD_NEXT finds once.
extern "C" int get_nprocs() noexcept
{
    if (const int count = processors.load())
        return count;
    static const auto real = reinterpret_cast<int (*)()>(dlsym(RTLD_NEXT, "get_nprocs"));
    return real();
}

// Replaces thread start in the same way. While threadStartsLeft is positive each start uses one
// up; at zero every further start fails with EAGAIN.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) noexcept
{
    static const auto real =
        reinterpret_cast<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>(
            dlsym(RTLD_NEXT, "pthread_create"));
    int left = threadStartsLeft.load();
    // Compare-exchange keeps concurrent starts from using the same unit. With 3 starts, the calls
    // see 3, 2, 1 and succeed, and the fourth sees 0 and fails; -1 skips the loop.
    while (left > 0 && !threadStartsLeft.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0)
        return EAGAIN;
    return real(thread, attributes, start, argument);
}

TEST(ZipWriterThreads, AThreadThatCannotStartLeavesItsShareToTheOthers)
{
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 40; ++i)
        entries.push_back({QStringLiteral("e%1.bmp").arg(i, 2, 10, QLatin1Char('0')),
                           QByteArray("pixels ").repeated(100 + i), QDateTime()});
    // Eight processors with 3, 1 or 0 thread starts allowed. Each time the writer must still
    // produce all 40 entries.
    for (const int starts : {3, 1, 0}) {
        SCOPED_TRACE(testing::Message() << starts << " of 7 threads start");
        processors = 8;
        threadStartsLeft = starts;
        QByteArray archive;
        try {
            archive = writeZipArchive(entries);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // Reset before reading back, so the reader and later tests see the real system.
        threadStartsLeft = -1;
        processors = 0;
        // An empty archive means the exception was already reported.
        if (archive.isEmpty())
            continue;

        const ZipReadResult back = readZipArchive(archive);
        EXPECT_TRUE(back.warnings.isEmpty());
        ASSERT_EQ(back.entries.size(), entries.size());
        // Zero-padded names e00 to e39 keep input order when sorted by name; without padding e10
        // would sort before e2.
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(back.entries[i].name, entries[i].name);
            EXPECT_EQ(back.entries[i].data, entries[i].data);
        }
    }
}
