/*
 * Creates picture layers and reads picture files for them. AddPictureLayer converts the picture to
 * ARGB32 once and stores that copy as both the layer's bitmap and its source picture. It places
 * the layer centred on the given point at the picture's own size. ReadLayerPicture reads the file
 * and decodes it, and turns a read failure into a PictureReadError.
 */
#include "layers2d/picture_layer.h"

#include "layers2d/layer.h"
#include "layers2d/project_limits.h"

#include "platform/system/regular_file.h"

#include <algorithm>
#include <stdexcept>

TLayerX* AddPictureLayer(ImageViewModel& view, const QImage& picture, const QString& name,
                         QPointF centre, QSize projectSize)
{
    // Checked before TLayerX::Create, so an empty picture adds no layer to the view.
    if (picture.isNull())
        throw std::invalid_argument("a picture layer needs a picture");
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    TLayerX* layer = TLayerX::Create(view);
    layer->shapetype = ShapeKind::Bitmap;
    layer->fantialiased = true;
    layer->layername = name;
    layer->Bitmap().image = image;
    layer->Bitmap().drawMode = DrawMode::Blend;
    layer->Bitmap().masterAlpha = layer->falpha;
    layer->sourcePicture = image;
    layer->Tag = PictureLayerTag;
    layer->fwidth2d = projectSize.width();
    layer->fheight2d = projectSize.height();
    // For example, a 100 x 60 picture centred on (16, 16) gets the location (-34, -14, 66, 46).
    const double w = image.width(), h = image.height();
    layer->SetLocation(
        {centre.x() - w / 2, centre.y() - h / 2, centre.x() + w / 2, centre.y() + h / 2});
    layer->SetScaled(true);
    layer->SetMouseEvents(true);
    layer->Changed();
    return layer;
}

QImage ReadLayerPicture(const QString& fileName, const PictureBounds& bounds)
{
    // Each bound is the smaller of the requested value and the project limit, so a caller can only
    // tighten the limits.
    const PictureBounds limits{std::min(bounds.maxSide, kProjectLimits.maxSide),
                               std::min(bounds.maxPixels, kProjectLimits.maxPixels)};
    const FileReadResult read = ReadRegularFile(fileName, kMaxPictureFileBytes);
    if (read.failure) {
        // The limit is shown in MiB by shifting the byte count right by 20.
        if (read.failure->kind == FileReadFailure::Kind::TooLarge)
            throw PictureReadError(
                QStringLiteral("The picture \"%1\" is too large: a picture file can have at "
                               "most %2 MiB.")
                    .arg(fileName)
                    .arg(kMaxPictureFileBytes >> 20));
        throw PictureReadError(QStringLiteral("Cannot read the picture \"%1\": %2")
                                   .arg(fileName, read.failure->reason));
    }
    return DecodePicture(read.bytes, fileName, limits);
}
