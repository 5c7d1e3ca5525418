#pragma once

#include "export/icon_file_format.h"

#include <QByteArray>
#include <QList>

// The index of every pixel's nearest colour of a fixed palette (squared distance in RGB, the
// lowest index on a tie; alpha ignored), one byte a pixel. The palette holds 1..256 colours.
QByteArray NearestPaletteIndexes(const IconArgb* pixels, qsizetype count,
                                 const QList<IconArgb>& palette);
