#pragma once
// Stretching pictures: nearest pixel, bilinear, and the fast "draft" resampler (box averaging
// when shrinking, bilinear when enlarging).

#include <QImage>
#include <QRectF>

class QPainter;

enum class Resampler { Nearest, Linear, Draft };

// A new Format_ARGB32 picture of width by height made from source. Each destination pixel
// centre maps to source coordinates ((x + 0.5) * sw / w, ...). Returns a null picture when
// the source is empty or the size is not positive.
QImage Resample(const QImage& source, int width, int height, Resampler resampler);

// Draws source stretched over dest (view pixels, fractional) with the painter's current
// composition mode and opacity.
void DrawStretched(QPainter& painter, const QRectF& dest, const QImage& source,
                   Resampler resampler);
