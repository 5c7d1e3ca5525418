/*
 * Turns the tool state into "ink", a transparent image the format's size that holds only what the
 * tool drew. ShapeRect normalises a dragged cell rectangle, and DrawShapeInk paints one shape with
 * a ShapeStyle's pen and brush. FloodFillInk marks the four-connected region that has the seed's
 * exact colour. Antialiasing is off and every colour is made opaque, so each ink pixel is either
 * fully drawn or left at alpha 0, which is the test WriteBack uses.
 */
#include "easy2d/pixel_tools.h"

#include <QPainter>
#include <algorithm>
#include <vector>

bool IsShapeTool(EasyTool tool)
{
    // Fill, Pencil, Eraser and None are not shapes.
    switch (tool) {
    case EasyTool::Ellipse:
    case EasyTool::FilledEllipse:
    case EasyTool::Rectangle:
    case EasyTool::FilledRectangle:
    case EasyTool::RoundRect:
    case EasyTool::FilledRoundRect:
    case EasyTool::Line:
        return true;
    default:
        return false;
    }
}

CellRect ShapeRect(QPoint startCell, QPoint currentCell, bool movedRight, bool movedDown)
{
    // Example: start (5,3), current (2,7), movedRight false, movedDown true gives left 2, top 3,
    // right 5, bottom 8.
    CellRect rect{std::min(startCell.x(), currentCell.x()), std::min(startCell.y(), currentCell.y()),
                  std::max(startCell.x(), currentCell.x()),
                  std::max(startCell.y(), currentCell.y())};
    if (movedRight)
        ++rect.right;
    if (movedDown)
        ++rect.bottom;
    return rect;
}

namespace {

Qt::BrushStyle BrushStyleOf(HatchStyle hatch)
{
    // Solid, and any value not matched below, gives a plain solid brush.
    switch (hatch) {
    case HatchStyle::Horizontal:
        return Qt::HorPattern;
    case HatchStyle::Vertical:
        return Qt::VerPattern;
    case HatchStyle::Cross:
        return Qt::CrossPattern;
    case HatchStyle::Solid:
        break;
    }
    return Qt::SolidPattern;
}

bool IsFilled(EasyTool tool)
{
    return tool == EasyTool::FilledEllipse || tool == EasyTool::FilledRectangle ||
           tool == EasyTool::FilledRoundRect;
}

} // namespace

QImage DrawShapeInk(QSize formatSize, EasyTool tool, const CellRect& rect, QPoint pressCell,
                    QPoint currentCell, const ShapeStyle& style)
{
    // The transparent fill marks every pixel as untouched until the painter draws on it.
    QImage ink(formatSize, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QPainter painter(&ink);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // rgb() drops each colour's alpha, so pen and brush ink is opaque. A pen width of zero or
    // below is raised to 1.
    QPen pen(QColor(style.pen.rgb()), std::max(1, style.penWidth),
             style.dotted ? Qt::DotLine : Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    // A hatch brush paints only its pattern lines, and the gaps stay transparent, so WriteBack
    // keeps the old pixels there.
    painter.setBrush(IsFilled(tool) ? QBrush(QColor(style.brush.rgb()), BrushStyleOf(style.hatch))
                                    : QBrush(Qt::NoBrush));
    if (tool == EasyTool::Line) {
        // A line runs from the press cell to the current cell; the rectangle is not used.
        painter.drawLine(pressCell, currentCell);
        return ink;
    }
    // The platform's calls take right and bottom as exclusive; an empty rectangle draws nothing.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return ink;
    // The width and height are reduced by one because an unantialiased outline covers x to x +
    // width. Example: left 2, right 5 gives width 2, so columns 2, 3 and 4 are drawn, ending
    // before the exclusive right edge.
    const QRect box(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
    switch (tool) {
    case EasyTool::Ellipse:
    case EasyTool::FilledEllipse:
        painter.drawEllipse(box);
        break;
    case EasyTool::Rectangle:
    case EasyTool::FilledRectangle:
        painter.drawRect(box);
        break;
    case EasyTool::RoundRect:
    case EasyTool::FilledRoundRect:
        painter.drawRoundedRect(box, 4, 4); // corners of 8 x 8 ellipses
        break;
    default:
        break;
    }
    return ink;
}

QImage FloodFillInk(const QImage& source, QPoint seed, QColor color)
{
    // The seed colour is compared as a full ARGB value, so two pixels of the same RGB but
    // different alpha are different regions.
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    QImage ink(picture.size(), QImage::Format_ARGB32);
    ink.fill(Qt::transparent);
    // A seed outside the picture returns ink with nothing drawn.
    if (!picture.rect().contains(seed))
        return ink;
    const QRgb target = picture.pixel(seed);
    // The fill is forced opaque so WriteBack treats every filled pixel as drawn.
    const QRgb fill = color.rgb() | 0xFF000000u;
    const int width = picture.width();
    // Pixels are marked seen when pushed, not when popped, so each enters the stack at most once.
    // The explicit stack avoids recursion depth on large regions.
    std::vector<bool> seen(size_t(width) * size_t(picture.height()), false);
    std::vector<QPoint> stack{seed};
    seen[size_t(seed.y()) * width + seed.x()] = true;
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        ink.setPixel(p, fill);
        const QPoint next[4] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1},
                                {p.x(), p.y() - 1}};
        // Four neighbours only: diagonal pixels of the same colour are not joined.
        for (const QPoint& n : next) {
            if (!picture.rect().contains(n))
                continue;
            const size_t at = size_t(n.y()) * width + n.x();
            if (seen[at] || picture.pixel(n) != target)
                continue;
            seen[at] = true;
            stack.push_back(n);
        }
    }
    return ink;
}
