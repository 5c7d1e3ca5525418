#include "layers2d/picture_layer.h"

#include "layers2d/layer.h"
#include "layers2d/project_limits.h"

#include <QImageReader>
#include <stdexcept>

TLayerX* AddPictureLayer(ImageViewModel& view, const QImage& picture, const QString& name,
                         QPointF centre, QSize projectSize)
{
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
    const double w = image.width(), h = image.height();
    layer->SetLocation(
        {centre.x() - w / 2, centre.y() - h / 2, centre.x() + w / 2, centre.y() + h / 2});
    layer->SetScaled(true);
    layer->SetMouseEvents(true);
    layer->Changed();
    return layer;
}

QImage ReadLayerPicture(const QString& fileName)
{
    QImageReader reader(fileName);
    const QSize size = reader.size();
    if (size.isValid() && !PictureSizeFits(size.width(), size.height()))
        throw PictureReadError(QStringLiteral("The picture \"%1\" is too large (%2 x %3 pixels).")
                                   .arg(fileName)
                                   .arg(size.width())
                                   .arg(size.height()));
    QImage image = reader.read();
    if (image.isNull())
        throw PictureReadError(QStringLiteral("Cannot read the picture \"%1\": %2")
                                   .arg(fileName, reader.errorString()));
    return image;
}
