/*
 * A layer that draws a dotted grid straight into the paint buffer's image. Pitch picks the screen
 * spacing from the zoom, and LinePositions turns it into rounded line coordinates across the area.
 * DoPaint then writes every other pixel along each line, clipped to the image. The setters call
 * Changed only when the value actually differs.
 */
#include "platform/widgets/grid_layer.h"

#include "platform/graphics2d/fixed_point.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"

#include <algorithm>

TGridLayer::TGridLayer(ImageViewModel& view) : TCustomLayer(view)
{
    SetMouseEvents(false);
}

void TGridLayer::SetArea(const QRectF& area)
{
    if (area_ != area) {
        area_ = area;
        Changed();
    }
}

void TGridLayer::SetColor(const QColor& color)
{
    if (color_ != color) {
        color_ = color;
        Changed();
    }
}

double TGridLayer::Pitch(double scale)
{
    // Zero, negative or NaN scales give 0, which DoPaint takes to mean no grid. For example, a
    // scale of 3 doubles to 6 and then to 12.
    if (!(scale > 0))
        return 0;
    double pitch = scale;
    while (pitch < 8)
        pitch *= 2;
    return pitch;
}

std::vector<int> TGridLayer::LinePositions(double start, double end, double pitch)
{
    std::vector<int> positions;
    if (!(pitch > 0) || end < start)
        return positions;
    // Multiplied, not summed, so that rounding errors do not add up along the canvas.
    for (long k = 0;; ++k) {
        const double at = start + k * pitch;
        if (at > end)
            break;
        positions.push_back(RoundToInt(at));
    }
    const int last = RoundToInt(end);
    // For example, start 0, end 20 and pitch 8 give 0, 8 and 16, then 20 as the closing line.
    if (positions.empty() || positions.back() != last)
        positions.push_back(last);
    return positions;
}

void TGridLayer::DoPaint(PaintBuffer& buffer)
{
    const double pitch = Pitch(buffer.Mapping().scale);
    if (!(pitch > 0) || area_.isEmpty())
        return;
    QImage& image = buffer.Image();
    const int width = image.width();
    const int height = image.height();
    // Alpha is forced to opaque, since the pixels are written directly without blending.
    const QRgb color = color_.rgb() | 0xff000000u;
    const int left = RoundToInt(area_.left());
    const int right = RoundToInt(area_.right());
    const int top = RoundToInt(area_.top());
    const int bottom = RoundToInt(area_.bottom());

    // Dots alternate with gaps from the start of each line, also where the line is clipped.
    const int xFrom = std::max(left, 0);
    const int xTo = std::min(right, width - 1);
    for (int y : LinePositions(area_.top(), area_.bottom(), pitch)) {
        if (y < 0 || y >= height)
            continue;
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Starting on the parity of the unclipped start keeps the dots where they would be without
        // clipping. For example, left -3 and xFrom 0 start at 1, giving dots at -3, -1, 1 and so
        // on.
        for (int x = xFrom + ((xFrom - left) & 1); x <= xTo; x += 2)
            row[x] = color;
    }
    const int yFrom = std::max(top, 0);
    const int yTo = std::min(bottom, height - 1);
    for (int x : LinePositions(area_.left(), area_.right(), pitch)) {
        if (x < 0 || x >= width)
            continue;
        for (int y = yFrom + ((yFrom - top) & 1); y <= yTo; y += 2)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = color;
    }
}
