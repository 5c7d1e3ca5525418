#pragma once
// The drawing tools of the Easy 2D window at pixel scale. Each tool draws its "ink" into a
// transparent picture of the format's size; WriteBack (pixel_format.h) then writes only those
// pixels, so whatever the tool did not touch keeps its colour and alpha.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

// The tool buttons, in the column's order; None when all are up.
enum class EasyTool {
    None,
    Fill,
    Pencil,
    Ellipse,
    FilledEllipse,
    Rectangle,
    FilledRectangle,
    RoundRect,
    FilledRoundRect,
    Line,
    Eraser
};

bool IsShapeTool(EasyTool tool);

// "Brush : " entries.
enum class HatchStyle { Solid, Horizontal, Vertical, Cross };

struct ShapeStyle {
    QColor pen = Qt::black;
    int penWidth = 1;
    bool dotted = false; // "Lines : " "Dots"
    QColor brush = QColor(0, 128, 128);
    HatchStyle hatch = HatchStyle::Solid;
};

// A rectangle as the platform's drawing calls take it: right and bottom exclusive.
struct CellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CellRect&) const = default;
};

// The rectangle from the start cell to the current cell, normalised, with its right edge one
// further when the mouse went right of the press point and its bottom one further when below.
CellRect ShapeRect(QPoint startCell, QPoint currentCell, bool movedRight, bool movedDown);

// The shape of a tool over the rectangle (the line runs from press cell to current cell).
QImage DrawShapeInk(QSize formatSize, EasyTool tool, const CellRect& rect, QPoint pressCell,
                    QPoint currentCell, const ShapeStyle& style);

// The region of pixels connected to the seed (four neighbours) that have exactly the seed's
// colour, in the colour; transparent elsewhere.
QImage FloodFillInk(const QImage& picture, QPoint seed, QColor color);
