#pragma once

#include <QImage>
#include <QList>

// Maps every pixel of a picture to the nearest colour of a fixed palette (squared distance
// in RGB, the lowest index on a tie; alpha ignored). Returns a Format_Indexed8 picture whose
// colour table is the palette (which must hold 1..256 colours).
QImage ReduceToPalette(const QImage& picture, const QList<QRgb>& palette);
