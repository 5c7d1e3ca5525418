#pragma once
// File names as the system has them: bytes, nearly always UTF-8 but not always. A name taken
// from the system keeps every byte: valid UTF-8 reads as text, and each other byte becomes a
// stand-in character (U+DC80..U+DCFF, which valid text never holds alone) that NativeFileName
// turns back into that byte. So a file whose name is not UTF-8 can still be opened and saved.
//
//   const QString name = FileNameFromNative(argv[1]);
//   ::open(NativeFileName(name).constData(), O_RDONLY);

#include <QByteArray>
#include <QString>

QString FileNameFromNative(const QByteArray& name);
QByteArray NativeFileName(const QString& name);
