/*
 * Wraps the platform's whole-file read and atomic replace for icon and cursor files, turning each
 * failure into an EIconFileError that names the file with native separators.
 */
#include "export/icon_file_io.h"

#include "export/icon_exception.h"
#include "platform/system/atomic_file.h"
#include "platform/system/regular_file.h"

#include <QDir>

namespace {

// Used only in messages, where on Windows "dir/a.ico" shows as "dir\a.ico".
QString nativeName(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

} // namespace

QByteArray ReadIconFile(const QString& fileName, qint64 maxSize)
{
    const FileReadResult read = ReadRegularFile(fileName, maxSize);
    if (!read.failure)
        return read.bytes;
    // Any failure kind other than TooLarge or Read is reported as a failure to open, with the
    // platform's reason appended.
    switch (read.failure->kind) {
    case FileReadFailure::Kind::TooLarge:
        throw EIconFileError(QStringLiteral("Cannot open file \"%1\". The file is too large "
                                            "to be an icon or cursor file.")
                                 .arg(nativeName(fileName)));
    case FileReadFailure::Kind::Read:
        throw EIconFileError(QStringLiteral("Cannot read file \"%1\". %2")
                                 .arg(nativeName(fileName), read.failure->reason));
    default:
        throw EIconFileError(QStringLiteral("Cannot open file \"%1\". %2")
                                 .arg(nativeName(fileName), read.failure->reason));
    }
}

void WriteIconFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    const auto failure = ReplaceFileAtomically(fileName, bytes);
    if (!failure)
        return;
    throw EIconFileError(AtomicWriteFailureText(nativeName(fileName), *failure));
}
