#pragma once
// The file names and files of the export's three savers.

#include <QImage>
#include <QString>

// ".ico" appended unless the name already ends in it, compared without regard to case.
QString IconFileName(const QString& chosen);
// ".CUR" appended whatever the name ends with.
QString CursorFileName(const QString& chosen);
// ".BMP" appended whatever the name ends with.
QString BitmapFileName(const QString& chosen);
// ".bmp" appended whatever the name ends with (alpha maps).
QString AlphaMapFileName(const QString& chosen);

// Writes the picture as an uncompressed BMP in its own pixel format: 32 bits per pixel with
// alpha for pictures that have an alpha channel, else without. Atomic; throws OrlandaError
// with the system's reason, or for an empty picture.
void SaveBitmapPicture(const QImage& picture, const QString& fileName);
