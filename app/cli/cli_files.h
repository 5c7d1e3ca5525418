#pragma once

#include <QImage>
#include <QString>
#include <QTextStream>

// Refuses, before any work, a picture file name whose extension names no format we write
// (PNG, BMP, JPG, TIF, WEBP, GIF, TGA). Throws std::runtime_error naming them.
void CheckPictureFileName(const QString& path);

// Writes a picture in the format its extension names, next to the target and renamed over
// it, so a failed command never leaves a partial output file. Throws std::runtime_error
// with the reason.
void WritePictureAtomically(const QImage& picture, const QString& path);

// Error and warning lines all start with "orlanda-cli: ", one prefix for every line of a
// text that holds several.
void PrintError(QTextStream& err, const QString& text);
void PrintWarning(QTextStream& err, const QString& text);
