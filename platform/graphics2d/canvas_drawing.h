#pragma once
// Drawing straight into a canvas picture (Format_ARGB32): the pencil's pixels and lines, the
// surface fill of the flood-fill tool, and where two versions of a picture differ.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

// Sets one pixel; a point outside the picture changes nothing.
void SetCanvasPixel(QImage& canvas, QPoint at, QRgb color);

// A line from `from` to `to` with a square pen of `width` pixels, without antialiasing, the
// end point included; what lies outside the picture is clipped.
void DrawCanvasLine(QImage& canvas, QPoint from, QPoint to, QRgb color, int width);

// Fills the 4-connected area of pixels that have the colour of the pixel at `seed` with
// `color`. Scanline fill with an explicit stack of spans: no recursion, and the stack never
// holds more than a few entries per row. Returns false (and changes nothing) for a seed
// outside the picture or an area already of that colour.
bool FloodFillCanvas(QImage& canvas, QPoint seed, QRgb color);

// The smallest rectangle holding every pixel that differs between two 32-bit pictures of one
// size and format (the whole picture otherwise); empty when none does.
QRect ChangedRect(const QImage& before, const QImage& after);
