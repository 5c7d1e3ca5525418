#pragma once

#include <QByteArray>
#include <QString>

// Text of our project files and entry names. Files written by older versions are
// single-byte Windows-1252 text; we write plain ASCII as it is and anything beyond it as
// UTF-8, so nothing a user types is lost. Reading tells the two apart: bytes that form
// valid UTF-8 are UTF-8, everything else is Windows-1252.
QString decodeLegacyText(const QByteArray& bytes);
QByteArray encodeLegacyText(const QString& text);
bool isPlainAscii(const QByteArray& bytes);
