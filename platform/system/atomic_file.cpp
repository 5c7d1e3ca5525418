#include "platform/system/atomic_file.h"

#include "platform/system/file_names.h"
#include "platform/system/regular_file.h"

#include <QBuffer>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#include <QSaveFile>
#endif

namespace {

using Stage = AtomicWriteFailure::Stage;

#ifdef Q_OS_UNIX

// Done on the system's own calls rather than through QSaveFile: only so do a file name that
// is not UTF-8, a short write on a full disk ("Unknown error" from Qt's buffered device) and
// a failed flush before the rename all come out right, with the system's own words.

QString systemReason(int error)
{
    return qt_error_string(error);
}

// The file a link points to is replaced, not the link; a dangling link is replaced itself.
QByteArray resolveLink(const QByteArray& target)
{
    struct stat status {};
    if (::lstat(target.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return target;
    char resolved[PATH_MAX];
    return ::realpath(target.constData(), resolved) ? QByteArray(resolved) : target;
}

QByteArray folderOf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : target.left(slash);
}

QString writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return systemReason(errno);
        if (written == 0)
            return systemReason(ENOSPC);
        done += written;
    }
    return {};
}

QString syncFile(int fd)
{
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0 ? QString() : systemReason(errno);
}

// So that the rename itself survives a crash.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::optional<AtomicWriteFailure> replace(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = resolveLink(NativeFileName(path));
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    // Renaming over a device, pipe, socket or folder would replace it with a plain file
    // (run as root, even /dev/null).
    if (exists && !S_ISREG(existing.st_mode))
        return AtomicWriteFailure{Stage::Create, NotRegularFileReason()};

    // Beside the target, so the rename stays on one file system; hidden, and new each time.
    const QByteArray folder = folderOf(target);
    // Shortened, so that the temporary name fits where the target's name just fits.
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1).left(200);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "/." + base + '.' +
                    QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return AtomicWriteFailure{Stage::Create, systemReason(errno)};
    }
    if (fd < 0)
        return AtomicWriteFailure{Stage::Create, systemReason(EEXIST)};

    QString failure;
    // The new file keeps the old one's permissions.
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        failure = systemReason(errno);
    if (failure.isEmpty())
        failure = writeAll(fd, bytes);
    if (failure.isEmpty())
        failure = syncFile(fd);
    if (::close(fd) != 0 && failure.isEmpty())
        failure = systemReason(errno);
    if (!failure.isEmpty()) {
        ::unlink(temporary.constData());
        return AtomicWriteFailure{Stage::Write, failure};
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return AtomicWriteFailure{Stage::Commit, systemReason(error)};
    }
    syncFolder(folder);
    return std::nullopt;
}

#else

std::optional<AtomicWriteFailure> replace(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return AtomicWriteFailure{Stage::Create, NotRegularFileReason()};
    QSaveFile file(path);
    // Never fall back to writing over the target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return AtomicWriteFailure{Stage::Create, file.errorString()};
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return AtomicWriteFailure{Stage::Write, reason};
    }
    if (!file.commit())
        return AtomicWriteFailure{Stage::Commit, file.errorString()};
    return std::nullopt;
}

#endif

} // namespace

std::optional<AtomicWriteFailure>
ReplaceFileAtomically(const QString& path, const std::function<QString(QIODevice&)>& write)
{
    // Written to memory first, so that only the file layer's own failures, with the system's
    // words, come from writing to the disk.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    const QString failure = write(content);
    if (!failure.isEmpty())
        return AtomicWriteFailure{Stage::Write, failure};
    return replace(path, content.data());
}

std::optional<AtomicWriteFailure> ReplaceFileAtomically(const QString& path,
                                                        const QByteArray& bytes)
{
    return replace(path, bytes);
}

QString AtomicWriteFailureText(const QString& fileName, const AtomicWriteFailure& failure)
{
    const QString text = failure.stage == AtomicWriteFailure::Stage::Create
                             ? QStringLiteral("Cannot create file \"%1\". %2")
                             : QStringLiteral("Cannot write file \"%1\". %2");
    return text.arg(fileName, failure.reason);
}
