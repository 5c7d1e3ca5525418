/*
 * Reads a material's texture picture through the layer picture loader, bounded to a square of
 * kMaxTextureSide.
 */
#include "editor3d/texture_picture.h"

#include "layers2d/picture_layer.h"

QImage ReadTexturePicture(const QString& fileName)
{
    return ReadLayerPicture(fileName, PictureBounds::Square(kMaxTextureSide));
}
