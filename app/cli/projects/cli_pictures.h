#pragma once

#include <QImage>
#include <QString>

// Refuses, before any work, a picture file name whose extension names no format we write
// (PNG, BMP, JPG, TIF, WEBP, GIF, TGA). Throws std::runtime_error naming them.
void CheckPictureFileName(const QString& path);

// Writes a picture in the format its extension names, next to the target and renamed over
// it, so a failed command never leaves a partial output file. Throws std::runtime_error
// with the reason.
void WritePictureAtomically(const QImage& picture, const QString& path);
