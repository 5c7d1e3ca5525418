#pragma once
// Writing pictures in the format their file name asks for: Qt writes PNG, BMP, JPEG, TIFF
// and WebP; GraphicsMagick writes what Qt cannot (GIF, TGA).
//
//   const QByteArray format = PictureFormatOf(fileName);     // "jpg", or empty
//   if (format.isEmpty()) refuse(WritablePictureTypesText());
//   const QByteArray bytes = EncodePicture(picture, format); // then save atomically

#include "platform/base/orlanda_error.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture that could not be encoded; the text names the reason.
class PictureWriteError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// The format for a file name's extension, in lower case ("png", "bmp", "jpg", "tif", "webp",
// "gif", "tga"; "jpeg" and "tiff" too), or empty when it names none of them.
QByteArray PictureFormatOf(const QString& fileName);

// "PNG, BMP, JPG, TIF, WEBP, GIF or TGA", for messages.
QString WritablePictureTypesText();

// The file's bytes; throws PictureWriteError.
QByteArray EncodePicture(const QImage& picture, const QByteArray& format);
