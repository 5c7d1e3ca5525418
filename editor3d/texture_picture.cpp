#include "editor3d/texture_picture.h"

#include "layers2d/picture_layer.h"

#include <QImageReader>

QImage ReadTexturePicture(const QString& fileName)
{
    auto tooLarge = [&](QSize size) {
        return PictureReadError(
            QStringLiteral("The picture \"%1\" is too large for a texture (%2 x %3 pixels; at "
                           "most %4 x %4).")
                .arg(fileName)
                .arg(size.width())
                .arg(size.height())
                .arg(kMaxTextureSide));
    };
    auto fits = [](QSize size) {
        return size.width() <= kMaxTextureSide && size.height() <= kMaxTextureSide;
    };
    // The header's size first, so that a huge picture is refused before it is decoded.
    const QSize declared = QImageReader(fileName).size();
    if (declared.isValid() && !fits(declared))
        throw tooLarge(declared);
    QImage image = ReadLayerPicture(fileName);
    if (!fits(image.size()))
        throw tooLarge(image.size());
    return image;
}
