#pragma once
// The icon a Windows program file shows, for "Extract icon from EXE file...": of the file's
// first icon group that holds an image the icon list reads, its largest image (the deepest
// of equal sizes), as a 32-bit picture with straight alpha.
//
//   const QImage icon = ReadProgramFileIcon(fileName);   // throws EIconException

#include <QByteArray>
#include <QImage>
#include <QString>

// Program files larger than this are not read.
constexpr qint64 ProgramFileMaxSize = qint64(256) << 20;

// "No icon found in this file." (EIconException) when the bytes hold no icon the list reads.
QImage ProgramFileIcon(const QByteArray& file);

// The same for a file; EIconFileError when it cannot be read.
QImage ReadProgramFileIcon(const QString& fileName);
