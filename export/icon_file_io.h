#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole file of at most maxSize bytes; EIconFileError when it cannot be opened or
// read or is larger.
QByteArray ReadIconFile(const QString& fileName, qint64 maxSize);

// Writes bytes as the complete new content of a file: a temporary file beside it is renamed
// over the target only when everything was written, so a failure leaves the old file intact.
// EIconFileError on any failure.
void WriteIconFileAtomically(const QString& fileName, const QByteArray& bytes);
