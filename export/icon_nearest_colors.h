#pragma once

#include "export/icon_file_format.h"

#include <QByteArray>
#include <QList>

// The index of every pixel's nearest colour of a fixed palette (squared distance in RGB, the
// lowest index on a tie; alpha ignored), one byte a pixel. The palette holds 1..256 colours.
QByteArray NearestPaletteIndexes(const IconArgb* pixels, qsizetype count,
                                 const QList<IconArgb>& palette);

// The bits a picture is written from at a depth of 32, 24 or 8 bits. Pixels with alpha 0
// become mask pixels, and below 32 bits their colour bits are black, so that programs that
// draw with the mask alone see through them too; a 24-bit image is opaque. 8-bit images take
// the nearest colours of the 256-colour table.
TIconImageBits IconBitsOfPicture(TIconRgbaPicture picture, TIconPixelKind kind);
