#include "export/icon_file_io.h"

#include "export/icon_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QString nativeName(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// The rename is durable only once the folder itself reaches the disk.
void syncFolderOf(const QString& fileName)
{
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(fileName);
#endif
}

} // namespace

QByteArray ReadIconFile(const QString& fileName, qint64 maxSize)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EIconFileError(QStringLiteral("Cannot open file \"%1\". %2")
                                 .arg(nativeName(fileName), file.errorString()));
    if (file.size() > maxSize)
        throw EIconFileError(QStringLiteral("Cannot open file \"%1\". The file is too large "
                                            "to be an icon or cursor file.")
                                 .arg(nativeName(fileName)));
    QByteArray bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw EIconFileError(QStringLiteral("Cannot read file \"%1\". %2")
                                 .arg(nativeName(fileName), file.errorString()));
    if (bytes.size() > maxSize)
        throw EIconFileError(QStringLiteral("Cannot open file \"%1\". The file is too large "
                                            "to be an icon or cursor file.")
                                 .arg(nativeName(fileName)));
    return bytes;
}

void WriteIconFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // Never fall back to writing over the target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw EIconFileError(QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(nativeName(fileName), file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EIconFileError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(nativeName(fileName), reason));
    }
    if (!file.commit())
        throw EIconFileError(QStringLiteral("Cannot write file \"%1\". %2")
                                 .arg(nativeName(fileName), file.errorString()));
    syncFolderOf(fileName);
}
