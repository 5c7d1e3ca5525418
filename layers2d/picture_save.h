#pragma once
// Writing the project picture from the picture save window: encoded in memory in the
// window's format, then saved atomically, so a failed save leaves an older file as it was.
//
//   const QString path = SavedPictureFileName(chosen, "JPEG");
//   SavePictureFile(path, picture, "JPEG");   // throws PictureWriteError

#include "platform/imaging/picture_writer.h"

#include <QImage>
#include <QString>

// `saveFormat` is "BMP", "GIF", "JPEG" or "TGA" (EncodeSavedPicture). Throws
// PictureWriteError naming the file when it cannot be encoded or written.
void SavePictureFile(const QString& fileName, const QImage& picture, const QString& saveFormat);
