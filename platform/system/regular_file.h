#pragma once
// Reading a file from outside: only a regular file is read (a device such as /dev/zero never
// ends, a pipe without a writer blocks forever), checked on the opened handle, and never more
// than the caller's limit, however large the file is or grows while being read.
//
//   const FileReadResult read = ReadRegularFile(path, kMaxBytes);
//   if (read.failure)
//       throw MyError(QStringLiteral("Cannot open file \"%1\": %2").arg(path,
//       read.failure->reason));

#include <QByteArray>
#include <QString>

#include <optional>

struct FileReadFailure {
    enum class Kind { Open, NotRegular, TooLarge, Read };
    Kind kind;
    QString reason; // the system's own words where it has them
};

struct FileReadResult {
    QByteArray bytes;
    std::optional<FileReadFailure> failure;
};

FileReadResult ReadRegularFile(const QString& path, qint64 maxSize);

// The reason given when a path names something other than a regular file.
QString NotRegularFileReason();
