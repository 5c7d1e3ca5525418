#pragma once
// Reading pictures from outside for layers, picture brushes and textures. Qt's readers come
// first; GraphicsMagick reads the older formats Qt has no reader for (PCX, SGI, Photo CD,
// WMF, and Targa files Qt's reader refuses). A picture's size is checked against the bounds
// before it is decoded, and GraphicsMagick runs under resource limits, so a hostile file
// cannot make either library allocate without bound.
//
//   const QImage picture = DecodePicture(bytes, fileName);            // throws PictureReadError
//   const QImage texture = DecodePicture(bytes, fileName, PictureBounds::Square(4096));

#include "platform/base/orlanda_error.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// A picture file that cannot be read; the text is the user's and names the file.
class PictureReadError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// The largest picture accepted, per side and in all. The defaults are the BMP codec's.
struct PictureBounds {
    int maxSide = 16384;
    qint64 maxPixels = qint64(8192) * 8192;

    static PictureBounds Square(int side) { return {side, qint64(side) * side}; }
};

// Files larger than this are not read at all.
inline constexpr qint64 kMaxPictureFileBytes = qint64(512) << 20;

// Decodes a picture file's bytes; `fileName` gives the extension hint and names the file in
// messages. The content decides where it is clear (a PNG named .bmp is still read), so a
// picture brush can be loaded "whatever its extension". Throws PictureReadError when the
// format is one nothing here reads, the picture is past `bounds`, or the data is damaged.
QImage DecodePicture(const QByteArray& bytes, const QString& fileName,
                     const PictureBounds& bounds = {});

// One entry of the open-picture dialog's filter: its caption and its patterns.
struct PictureFilterEntry {
    QString caption;
    QStringList patterns; // "*.pcx", ...
};

// The entries of the open-picture dialog, "All (...)" first, in the dialog's order.
const QList<PictureFilterEntry>& PictureOpenFilterEntries();

// The same as one filter text for the dialog service: "Caption|*.a;*.b|...".
QString PictureOpenFilter();

// Whether a file with this extension (without the dot, any case) is one we can read.
bool IsReadablePictureExtension(const QString& extension);
