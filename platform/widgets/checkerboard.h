#pragma once

#include <QColor>
#include <QImage>

// Covers the whole picture with 32 x 32 squares that keep their size whatever the zoom:
// column i takes colorB when (i div 32) is even and colorA when odd; rows whose (j div 32) is
// even take the opposite pattern, so the top-left square is colorA. Two rows are prepared
// once and copied line by line, which keeps a full-view repaint cheap.
void PaintCheckerboard(QImage& picture, const QColor& colorA, const QColor& colorB);

inline constexpr int CheckerSquare = 32;
