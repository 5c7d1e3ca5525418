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

// The picture save window's formats: "BMP" (32 bits with alpha, our codec), "JPEG" (Qt's
// encoder at its default quality), "GIF" (at most 256 colours) and "TGA" (24 bits); the last
// two through GraphicsMagick. Pictures are flattened onto their colours for the three
// formats without alpha. Throws PictureWriteError for another format or a failed encoding.
QByteArray EncodeSavedPicture(const QImage& picture, const QString& saveFormat);

// The file name the save window writes for a typed name: unless its extension, with the dot
// and letter case as typed, is exactly "." and the format, "." and the format are appended
// ("pic" and "pic.jpeg" become "pic.JPEG" and "pic.jpeg.JPEG"; "pic.JPEG" stays).
QString SavedPictureFileName(const QString& typed, const QString& saveFormat);
