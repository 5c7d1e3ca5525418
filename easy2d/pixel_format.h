#pragma once
// The model of one Easy 2D format: its picture and the cells that show it enlarged, one cell
// per pixel. No widgets here; the window paints the cells and turns the mouse into cells.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <vector>

// One pixel of a format as the view shows it.
struct TPixelCell {
    QRgb color = 0xFFFFFFFF;
    int left = 0, top = 0, right = 0, bottom = 0; // view pixels; right and bottom exclusive
    int column = 0, row = 0, index = 0;
};

// One format: the picture that is saved and its cells in column-major order
// (index = column * height + row).
struct PIFormat {
    QImage picture; // Format_ARGB32, straight alpha
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<TPixelCell> cells;

    QSize Size() const { return QSize(int(width), int(height)); }
};

// How a cell build treats the colours.
enum class CellBuild {
    Blank,       // a new format: picture and cells opaque white
    FromPicture, // a loaded or changed picture: cells take its pixels
    Keep,        // select or resize: colours stay
};

// The cell size of a format in a view: truncated below a width of 256, rounded (ties to
// even) from 256 on. The format's width alone picks the rule.
QSize CellSize(QSize viewSize, QSize formatSize);

// A format of the size with an opaque white picture and blank cells (rectangles not yet set).
PIFormat MakeFormat(int width, int height);
// A format holding a copy of the picture (converted to ARGB32) with cells from its pixels.
PIFormat MakeFormat(const QImage& picture);

// Sets the colours as the build says and every cell's rectangle for the cell size.
// progress(column) runs once per column.
void BuildCells(PIFormat& format, QSize cellSize, CellBuild build,
                const std::function<void(int column)>& progress = {});

// The index of the cell under a view point, or -1 outside every cell.
int HitTest(const PIFormat& format, QSize cellSize, QPoint point);

// The picture as the cells show it: every pixel opaque, at 1:1.
QImage OpaqueCellPicture(const PIFormat& format);

// Writes what a tool drew back into the format. ink is the format's size, transparent where
// the tool left the picture alone. Only drawn pixels that are not pure white are written,
// fully opaque, into picture and cells; every other pixel keeps its colour and its alpha.
// progress(column) runs once per column. Returns the number of pixels written.
int WriteBack(PIFormat& format, const QImage& ink,
              const std::function<void(int column)>& progress = {});

// Sets one pixel of picture and cell (pencil and eraser).
void SetPixel(PIFormat& format, int column, int row, QRgb color);
