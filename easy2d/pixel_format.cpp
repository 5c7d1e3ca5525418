/*
 * Keeps a format's picture and its per-pixel cells in step. MakeFormat builds both, and BuildCells
 * sets each cell's colour and view rectangle. SetPixel and WriteBack change the picture and the
 * matching cell together, so painting the cells shows what will be saved. Cells are stored
 * column-major, so every index here is column * height + row. CellSize and HitTest convert between
 * view pixels and cells for one cell size, and OpaqueCellPicture turns the cells back into a 1:1
 * opaque image.
 */
#include "easy2d/pixel_format.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb opaqueWhite = 0xFFFFFFFF;

// std::nearbyint follows the current floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

} // namespace

QSize CellSize(QSize viewSize, QSize formatSize)
{
    // A zero or negative format size gives an empty cell size instead of dividing by zero.
    if (formatSize.width() <= 0 || formatSize.height() <= 0)
        return {0, 0};
    const double w = double(viewSize.width()) / formatSize.width();
    const double h = double(viewSize.height()) / formatSize.height();
    // Example: a 640-pixel view over 256 columns gives 2.5, which rounds to 2. A 250-pixel view
    // over 100 columns also gives 2.5, which is truncated to 2. A 300-pixel view over 256 columns
    // gives about 1.17, which rounds to 1.
    if (formatSize.width() < 256)
        return {int(w), int(h)};
    return {RoundHalfEven(w), RoundHalfEven(h)};
}

PIFormat MakeFormat(int width, int height)
{
    PIFormat format;
    format.width = std::uint32_t(width);
    format.height = std::uint32_t(height);
    format.picture = QImage(width, height, QImage::Format_ARGB32);
    // A zero cell size leaves every rectangle at (0,0,0,0) until BuildCells runs again with a real
    // cell size.
    BuildCells(format, {0, 0}, CellBuild::Blank);
    return format;
}

PIFormat MakeFormat(const QImage& picture)
{
    PIFormat format;
    format.width = std::uint32_t(picture.width());
    format.height = std::uint32_t(picture.height());
    // Converting first makes pixel() return straight ARGB values, which the cells then copy
    // unchanged.
    format.picture = picture.convertToFormat(QImage::Format_ARGB32);
    BuildCells(format, {0, 0}, CellBuild::FromPicture);
    return format;
}

void BuildCells(PIFormat& format, QSize cellSize, CellBuild build,
                const std::function<void(int column)>& progress)
{
    const int width = int(format.width);
    const int height = int(format.height);
    // resize keeps the cells already there, which is how CellBuild::Keep keeps colours. Added
    // cells start at their default opaque white.
    format.cells.resize(size_t(width) * size_t(height));
    if (build == CellBuild::Blank)
        format.picture.fill(opaqueWhite);
    const int cw = cellSize.width();
    const int ch = cellSize.height();
    for (int column = 0; column < width; ++column) {
        for (int row = 0; row < height; ++row) {
            // Example: with height 4, column 2 and row 1 give index 9.
            const int index = column * height + row;
            TPixelCell& cell = format.cells[size_t(index)];
            if (build == CellBuild::Blank)
                cell.color = opaqueWhite;
            else if (build == CellBuild::FromPicture)
                cell.color = format.picture.pixel(column, row);
            // Example: with 8 x 8 cells, column 2 row 1 covers left 16, top 8, right 24, bottom
            // 16. The right and bottom edges are exclusive, so neighbouring cells share edges
            // without overlapping.
            cell.left = cw * column;
            cell.top = ch * row;
            cell.right = cell.left + cw;
            cell.bottom = cell.top + ch;
            cell.column = column;
            cell.row = row;
            cell.index = index;
        }
        // Called once each column is finished, with that column's number, so a bar ranged
        // 0..width-1 ends full.
        if (progress)
            progress(column);
    }
}

int HitTest(const PIFormat& format, QSize cellSize, QPoint point)
{
    // The cells tile the view without overlapping, so the first cell holding the point is the
    // one its column and row name.
    const int cw = cellSize.width();
    const int ch = cellSize.height();
    // Negative points are rejected before dividing. Integer division rounds toward zero, so x = -3
    // with a cell width of 8 would otherwise land in column 0.
    if (cw <= 0 || ch <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / cw;
    const int row = point.y() / ch;
    if (column >= int(format.width) || row >= int(format.height))
        return -1;
    // Example: cell size 8 x 8, point (20, 5), format height 10 gives column 2, row 0, index 20.
    return column * int(format.height) + row;
}

QImage OpaqueCellPicture(const PIFormat& format)
{
    // RGB32 ignores alpha, but OR-ing 0xFF000000 still stores every pixel with full alpha,
    // whatever the cell's colour holds.
    QImage picture(format.Size(), QImage::Format_RGB32);
    const int height = int(format.height);
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int column = 0; column < int(format.width); ++column)
            line[column] = format.cells[size_t(column) * height + row].color | 0xFF000000u;
    }
    return picture;
}

int WriteBack(PIFormat& format, const QImage& drawn,
              const std::function<void(int column)>& progress)
{
    const QImage ink = drawn.convertToFormat(QImage::Format_ARGB32);
    // Only the area both images cover is visited, so an ink picture of a different size cannot
    // index past the cells.
    const int width = std::min(int(format.width), ink.width());
    const int height = std::min(int(format.height), ink.height());
    int written = 0;
    for (int column = 0; column < width; ++column) {
        for (int row = 0; row < height; ++row) {
            const QRgb pixel = ink.pixel(column, row);
            if (qAlpha(pixel) == 0)
                continue; // the tool left this pixel alone
            // Alpha is forced to 255 before the white test. A half-transparent white is skipped
            // too, and 0x80FF0000 is written as 0xFFFF0000.
            const QRgb color = pixel | 0xFF000000u;
            if (color == opaqueWhite)
                continue; // pure white is never written
            SetPixel(format, column, row, color);
            ++written;
        }
        if (progress)
            progress(column);
    }
    return written;
}

void SetPixel(PIFormat& format, int column, int row, QRgb color)
{
    // Points outside the format are ignored silently, so callers may pass cells off the edge.
    if (column < 0 || row < 0 || column >= int(format.width) || row >= int(format.height))
        return;
    format.picture.setPixel(column, row, color);
    // The index is built in size_t so it matches the column * height + row order of BuildCells.
    format.cells[size_t(column) * format.height + size_t(row)].color = color;
}
