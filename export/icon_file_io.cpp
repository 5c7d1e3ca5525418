#include "export/icon_file_io.h"

#include "export/icon_exception.h"
#include "platform/system/atomic_file.h"

#include <QDir>
#include <QFile>

namespace {

QString nativeName(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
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
    const auto failure = ReplaceFileAtomically(fileName, bytes);
    if (!failure)
        return;
    const QString text = failure->stage == AtomicWriteFailure::Stage::Create
                             ? QStringLiteral("Cannot create file \"%1\". %2")
                             : QStringLiteral("Cannot write file \"%1\". %2");
    throw EIconFileError(text.arg(nativeName(fileName), failure->reason));
}
