#include "platform/system/atomic_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

void syncFolderOf([[maybe_unused]] const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

// Renaming over a device, pipe, socket or folder would replace it with a plain file (run as
// root, even /dev/null). A link is followed: what counts is what it points to.
bool isExistingNonRegularFile([[maybe_unused]] const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
#else
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
#endif
}

// Writes the bytes through the handle itself: a full disk often shows as a short write and
// then a failing one, which Qt's buffered device reports as "Unknown error".
QString writeAll(QSaveFile& file, const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return qt_error_string(errno);
        if (written == 0)
            return qt_error_string(ENOSPC);
        done += written;
    }
    return {};
#else
    if (file.write(bytes) != bytes.size() || !file.flush())
        return file.errorString();
    return {};
#endif
}

// Everything must be on the disk before the rename: QSaveFile::commit() does not report a
// failed flush of data it still buffers, and the rename must not outrun the data.
QString syncToDisk([[maybe_unused]] QSaveFile& file)
{
#ifdef Q_OS_UNIX
    int result;
    do
        result = ::fsync(file.handle());
    while (result != 0 && errno == EINTR);
    if (result != 0)
        return qt_error_string(errno);
#endif
    return {};
}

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
        return AtomicWriteFailure{AtomicWriteFailure::Stage::Write, failure};
    return ReplaceFileAtomically(path, content.data());
}

std::optional<AtomicWriteFailure> ReplaceFileAtomically(const QString& path,
                                                        const QByteArray& bytes)
{
    using Stage = AtomicWriteFailure::Stage;
    if (isExistingNonRegularFile(path))
        return AtomicWriteFailure{Stage::Create, QStringLiteral("It is not a regular file.")};
    QSaveFile file(path);
    // Never fall back to writing over the target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return AtomicWriteFailure{Stage::Create, file.errorString()};
    QString failure = writeAll(file, bytes);
    if (failure.isEmpty())
        failure = syncToDisk(file);
    if (!failure.isEmpty()) {
        file.cancelWriting(); // the temporary file goes with the QSaveFile
        return AtomicWriteFailure{Stage::Write, failure};
    }
    if (!file.commit())
        return AtomicWriteFailure{Stage::Commit, file.errorString()};
    syncFolderOf(path);
    return std::nullopt;
}
