/*
 * Pixel-level editing of 32-bit canvas pictures. Single pixels and squares are written straight
 * into scan lines through Row, while longer lines go through a QPainter in Source mode. The flood
 * fill walks runs of one colour with a stack of spans, and ChangedRect compares two pictures row
 * by row to bound what an edit touched. Each drawing call does nothing on a null picture; the fill
 * may convert the picture to ARGB32 first.
 */
#include "platform/graphics2d/canvas_drawing.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Reads the scan line as 32-bit pixels, so callers must pass a picture of depth 32 and a y inside
// it.
QRgb* Row(QImage& canvas, int y)
{
    return reinterpret_cast<QRgb*>(canvas.scanLine(y));
}

} // namespace

void SetCanvasPixel(QImage& canvas, QPoint at, QRgb color)
{
    if (canvas.isNull() || !canvas.rect().contains(at))
        return;
    Row(canvas, at.y())[at.x()] = color;
}

void DrawCanvasLine(QImage& canvas, QPoint from, QPoint to, QRgb color, int width)
{
    if (canvas.isNull())
        return;
    if (from == to) {
        // A zero-length line becomes a filled w×w square around the point, shifted left and up for
        // even widths: width 4 covers x-1 to x+2. Clipping keeps fill_n inside each row.
        const int w = std::max(1, width);
        const QRect square(from.x() - (w - 1) / 2, from.y() - (w - 1) / 2, w, w);
        const QRect clipped = square & canvas.rect();
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            std::fill_n(Row(canvas, y) + clipped.left(), clipped.width(), color);
        return;
    }
    // Source: the pen's colour replaces the pixels, alpha included, as a canvas pen does.
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QPen pen{QColor::fromRgba(color)};
    pen.setWidth(std::max(1, width));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

bool FloodFillCanvas(QImage& canvas, QPoint seed, QRgb color)
{
    if (canvas.isNull() || !canvas.rect().contains(seed))
        return false;
    // Converting keeps Row's 32-bit reading valid; the fill then works on the converted copy
    // assigned back to canvas.
    if (canvas.format() != QImage::Format_ARGB32 && canvas.format() != QImage::Format_RGB32)
        canvas = canvas.convertToFormat(QImage::Format_ARGB32);
    const QRgb target = Row(canvas, seed.y())[seed.x()];
    // Filling with the target colour itself would re-queue filled runs endlessly, so this check
    // also keeps the loop finite.
    if (target == color)
        return false;
    const int width = canvas.width();
    const int height = canvas.height();
    // A span [left, right] of row y still to be scanned for the target colour.
    struct Span {
        int left, right, y;
    };
    std::vector<Span> stack;
    stack.push_back({seed.x(), seed.x(), seed.y()});
    while (!stack.empty()) {
        const Span span = stack.back();
        stack.pop_back();
        QRgb* row = Row(canvas, span.y);
        int x = span.left;
        while (x <= span.right) {
            if (row[x] != target) {
                ++x;
                continue;
            }
            // Widen to the whole run of the target colour, fill it, then queue the rows
            // above and below over the same run.
            int left = x;
            while (left > 0 && row[left - 1] == target)
                --left;
            int right = x;
            while (right + 1 < width && row[right + 1] == target)
                ++right;
            std::fill(row + left, row + right + 1, color);
            if (span.y > 0)
                stack.push_back({left, right, span.y - 1});
            if (span.y + 1 < height)
                stack.push_back({left, right, span.y + 1});
            // right + 1 is either past the row or not the target colour, so scanning resumes one
            // pixel beyond it.
            x = right + 2;
        }
    }
    return true;
}

QRect ChangedRect(const QImage& before, const QImage& after)
{
    if (before.size() != after.size() || before.format() != after.format() ||
        after.depth() != 32)
        return after.rect();
    const int width = after.width();
    int left = width, right = -1, top = after.height(), bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        // Whole rows are compared first. Only a differing row is walked from both ends, and both
        // walks stop because that row holds a difference.
        if (std::memcmp(a, b, size_t(width) * sizeof(QRgb)) == 0)
            continue;
        int first = 0;
        while (a[first] == b[first])
            ++first;
        int last = width - 1;
        while (a[last] == b[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    // With no differing row, right stays -1 and an empty rect results. The corners are inclusive,
    // so one changed pixel gives a 1×1 rect.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
