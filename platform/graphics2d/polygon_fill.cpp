/*
 * Fills and outlines fixed-point contours with QPainter. Contours with fewer than two points are
 * dropped, and the rest are converted to floating-point polygons. When the painter draws in device
 * pixels, a contour that reaches past a 64-pixel margin around the device is first clipped to that
 * margin box with four Sutherland-Hodgman passes. A single contour is drawn directly; several are
 * combined into one path so the fill rule applies across all of them. Each drawing function saves
 * the painter state and restores it at the end.
 */
#include "platform/graphics2d/polygon_fill.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <vector>

namespace {

QPolygonF ToPolygonF(const FixedContour& contour)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(contour.size()));
    for (const FixedPoint& p : contour) {
        polygon.append(QPointF(FixedToReal(p.X), FixedToReal(p.Y)));
    }
    return polygon;
}

Qt::FillRule ToFillRule(FillMode mode)
{
    return mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
}

// One pass of Sutherland-Hodgman: keeps the side of the line where inside() holds.
template <class Inside, class Cross>
QPolygonF ClipAgainst(const QPolygonF& in, Inside inside, Cross cross)
{
    QPolygonF out;
    const qsizetype n = in.size();
    out.reserve(n + 4);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = in[i];
        // The index wraps to 0 at the end, so the closing edge from the last point back to the
        // first is clipped too.
        const QPointF& b = in[(i + 1) % n];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        // A point inside is kept; an edge that crosses the line adds the crossing. For an inside
        // point a and an outside point b, the pass emits a and then the crossing.
        if (aIn) {
            out.append(a);
        }
        if (aIn != bIn) {
            out.append(cross(a, b));
        }
    }
    return out;
}

// Clips a closed contour to a box. Every contour clipped to the same convex box keeps the
// winding number of each point inside the box, so fills inside it stay exactly the same
// while the rasteriser no longer walks far outside the picture.
QPolygonF ClipToBox(const QPolygonF& polygon, const QRectF& box)
{
    const auto atX = [](const QPointF& a, const QPointF& b, double x) {
        // cross is called only when a and b lie on opposite sides of the line, so their x (or y)
        // values differ and the division is never by zero.
        return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    };
    const auto atY = [](const QPointF& a, const QPointF& b, double y) {
        return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
    QPolygonF p = polygon;
    // Each pass feeds its output into the next: left, right, top, then bottom. A contour lying
    // wholly on the outside of one edge comes out empty.
    p = ClipAgainst(
        p, [&](const QPointF& q) { return q.x() >= box.left(); },
        [&](const QPointF& a, const QPointF& b) { return atX(a, b, box.left()); });
    p = ClipAgainst(
        p, [&](const QPointF& q) { return q.x() <= box.right(); },
        [&](const QPointF& a, const QPointF& b) { return atX(a, b, box.right()); });
    p = ClipAgainst(
        p, [&](const QPointF& q) { return q.y() >= box.top(); },
        [&](const QPointF& a, const QPointF& b) { return atY(a, b, box.top()); });
    p = ClipAgainst(
        p, [&](const QPointF& q) { return q.y() <= box.bottom(); },
        [&](const QPointF& a, const QPointF& b) { return atY(a, b, box.bottom()); });
    return p;
}

// The contours as the painter should get them: clipped to a margin around the device when
// they reach far beyond it.
std::vector<QPolygonF> DevicePolygons(const QPainter& painter,
                                      const std::vector<FixedContour>& contours)
{
    std::vector<QPolygonF> polygons;
    polygons.reserve(contours.size());
    for (const FixedContour& c : contours) {
        // A contour of fewer than two points encloses nothing, so it is not passed on.
        if (c.size() >= 2) {
            polygons.push_back(ToPolygonF(c));
        }
    }
    const QPaintDevice* device = painter.device();
    // Under a transform, contour coordinates are not device pixels, so the box would not describe
    // the device and no clipping is done.
    if (device == nullptr || !painter.transform().isIdentity()) {
        return polygons;
    }
    constexpr double Margin = 64;
    // For an 800 by 600 device, the box is (-64, -64, 928, 728).
    const QRectF box(-Margin, -Margin, device->width() + 2 * Margin, device->height() + 2 * Margin);
    for (QPolygonF& p : polygons) {
        if (!box.contains(p.boundingRect())) {
            p = ClipToBox(p, box);
        }
    }
    return polygons;
}

} // namespace

void FillContours(QPainter& painter, const std::vector<FixedContour>& contours, FillMode fillMode,
                  bool antialiased, const QBrush& brush)
{
    std::vector<QPolygonF> polygons = DevicePolygons(painter, contours);
    // Clipping can leave a contour with fewer than two points, for example an empty one when it
    // lay wholly outside the box.
    std::erase_if(polygons, [](const QPolygonF& p) { return p.size() < 2; });
    if (polygons.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    // With several contours, one path with the fill rule decides overlaps and holes across all of
    // them together.
    if (polygons.size() == 1) {
        painter.drawPolygon(polygons.front(), ToFillRule(fillMode));
    } else {
        QPainterPath path;
        path.setFillRule(ToFillRule(fillMode));
        for (const QPolygonF& p : polygons) {
            path.addPolygon(p);
            path.closeSubpath();
        }
        painter.drawPath(path);
    }
    painter.restore();
}

void FillPolygon(QPainter& painter, const FixedPolygon& polygon, const QBrush& brush)
{
    FillContours(painter, polygon.contours, polygon.fillMode, polygon.antialiased, brush);
}

// The lines are not clipped to the box, and contours with fewer than two points are skipped, as in
// filling.
void DrawContourLines(QPainter& painter, const FixedPolygon& polygon, QRgb color, bool antialiased)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    QPen pen(QColor::fromRgba(color));
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const FixedContour& c : polygon.contours) {
        if (c.size() >= 2) {
            painter.drawPolygon(ToPolygonF(c));
        }
    }
    painter.restore();
}
