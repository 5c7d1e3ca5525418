/*
 * Reads a whole file into memory under a size limit and refuses anything but a regular file. On
 * Unix, the type and size are checked with fstat on the descriptor that was actually opened. That
 * descriptor is then switched back to blocking and read in 64 KiB chunks until end of file;
 * elsewhere QFile does the same checks. Every failure returns empty bytes with a FileReadFailure
 * giving its kind and reason.
 */
#include "platform/system/regular_file.h"

#include "platform/system/file_names.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Kind = FileReadFailure::Kind;

FileReadResult failed(Kind kind, const QString& reason)
{
    return {{}, FileReadFailure{kind, reason}};
}

QString tooLarge(qint64 maxSize)
{
    return QStringLiteral("It is larger than the %1 bytes accepted.").arg(maxSize);
}

#ifdef Q_OS_UNIX
// Closes the descriptor on every return. A negative one, as a failed open gives, is not closed,
// and copying is deleted so no descriptor is closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};
#endif

} // namespace

QString NotRegularFileReason()
{
    return QStringLiteral("It is not a regular file.");
}

FileReadResult ReadRegularFile(const QString& path, qint64 maxSize)
{
#ifdef Q_OS_UNIX
    // Without O_NONBLOCK, opening a pipe waits for a writer before we could look at it.
    const Descriptor fd(
        ::open(NativeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return failed(Kind::Open, qt_error_string(errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failed(Kind::Open, qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return failed(Kind::NotRegular, NotRegularFileReason());
    if (status.st_size > maxSize)
        return failed(Kind::TooLarge, tooLarge(maxSize));
    // Switched back to blocking reads now that the file is known to be regular; if the flags
    // cannot be read, they stay as they are.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    constexpr qint64 kChunk = qint64(64) << 10;
    QByteArray bytes;
    bytes.reserve(qsizetype(status.st_size + kChunk));
    for (;;) {
        // One byte beyond the limit tells a file that grew past it.
        const qint64 room = std::min(kChunk, maxSize + 1 - bytes.size());
        // With maxSize 100, room is 1 once 100 bytes are in; if that extra byte also arrives, the
        // next pass finds room 0 and reports TooLarge.
        if (room <= 0)
            return failed(Kind::TooLarge, tooLarge(maxSize));
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(room));
        const ssize_t got = ::read(fd.get(), bytes.data() + before, size_t(room));
        if (got < 0) {
            bytes.resize(before);
            // An interrupted read is retried after the buffer is cut back to its old size.
            if (errno == EINTR)
                continue;
            return failed(Kind::Read, qt_error_string(errno));
        }
        bytes.resize(before + qsizetype(got));
        if (got == 0)
            return {bytes, std::nullopt};
    }
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(Kind::Open, file.errorString());
    if (file.isSequential() || !QFileInfo(path).isFile())
        return failed(Kind::NotRegular, NotRegularFileReason());
    if (file.size() > maxSize)
        return failed(Kind::TooLarge, tooLarge(maxSize));
    // At most one byte past the limit is asked for, so a file that grew after the size check still
    // shows as too large.
    QByteArray bytes = file.read(std::min(file.size(), maxSize) + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(Kind::Read, file.errorString());
    if (bytes.size() > maxSize)
        return failed(Kind::TooLarge, tooLarge(maxSize));
    return {bytes, std::nullopt};
#endif
}
