#pragma once
// New picture layers: what "As a new bitmap layer...", a picture dropped on the view and
// AddBitmapLayer share. The layer goes on top of the view's layers, as large as the picture
// and centred on a canvas point, and is one the project file writes and reads back:
//
//   QImage picture = ReadLayerPicture(fileName);            // throws PictureReadError
//   TLayerX* layer = AddPictureLayer(project.Content(), picture, "star.png",
//                                    QPointF(16, 16), project.Size());

#include "platform/base/orlanda_error.h"
#include "platform/imaging/picture_reader.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

class ImageViewModel;
class TLayerX;

// Kind bitmap, antialiased, Tag 999, named as given; the picture (as Format_ARGB32) becomes
// the layer's picture, blended at the layer's opacity, and its source picture; location
// (centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2) in canvas pixels,
// scaled with the view; fwidth2d and fheight2d the project size. Throws std::invalid_argument
// for an empty picture, leaving the view as it was.
TLayerX* AddPictureLayer(ImageViewModel& view, const QImage& picture, const QString& name,
                         QPointF centre, QSize projectSize);

// Reads a picture file for a new layer, a picture brush or a texture, in any format
// DecodePicture reads; its size is checked against `bounds` (by default the project's limits
// for a layer's picture) before the picture is decoded. Throws PictureReadError naming the
// file when it cannot be read.
QImage ReadLayerPicture(const QString& fileName, const PictureBounds& bounds = {});
