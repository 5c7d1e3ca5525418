#include "platform/system/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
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

} // namespace

std::optional<AtomicWriteFailure> ReplaceFileAtomically(
    const QString& path, const std::function<QString(QIODevice&)>& write)
{
    using Stage = AtomicWriteFailure::Stage;
    QSaveFile file(path);
    // Never fall back to writing over the target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return AtomicWriteFailure{Stage::Create, file.errorString()};
    const QString writeFailure = write(file);
    if (!writeFailure.isEmpty()) {
        file.cancelWriting();
        return AtomicWriteFailure{Stage::Write, writeFailure};
    }
    if (!file.commit())
        return AtomicWriteFailure{Stage::Commit, file.errorString()};
    syncFolderOf(path);
    return std::nullopt;
}

std::optional<AtomicWriteFailure> ReplaceFileAtomically(const QString& path,
                                                        const QByteArray& bytes)
{
    return ReplaceFileAtomically(path, [&bytes](QIODevice& device) {
        return device.write(bytes) == bytes.size() ? QString() : device.errorString();
    });
}
