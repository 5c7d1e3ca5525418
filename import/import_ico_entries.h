#pragma once
// What the icon import dialog shows and inserts of one image of an icon or cursor file,
// without widgets.

#include "export/icon_image.h"

#include <QImage>
#include <QString>

// "32x32x256 colors", "48x48x32 bit": the image's size and its palette size or bit count.
QString ImportFormatText(const TIconCursorImage& image);

// The picture a new layer gets: the colour bitmap's colours, opaque, Format_ARGB32.
QImage ImportLayerPicture(const TIconCursorImage& image);

// The AND mask turned into a grey alpha map: white where the mask marks an opaque pixel,
// black where it marks a transparent one, Format_ARGB32.
QImage ImportAlphaMap(const TIconCursorImage& image);
