/*
 * Builds a layer's outline polygon in view coordinates when the layer is painted. The per-kind
 * builders either rebuild poly from the adjusted location (rectangles, ellipses, control points)
 * or refit the kept poly with FitOutlineToLocation. FitOutlineToLocation stores fitSource and
 * fitResult on the layer, so repeated fits restart from the same source and rounding does not
 * build up across fits. ApplyBasicOutlineAndRotation records the basic outline once and rotates
 * through RotateOutline. LocationFromOutline maps the outline back to the canvas location.
 */
#include "layers2d/shape_outlines.h"

#include "layers2d/layer.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// The square of a rectangle or control point: inset by 1 + pw from the adjusted location.
void SetInsetSquare(TLayerX& layer, const ViewMapping& mapping)
{
    const FloatRect r = layer.AdjustedLocation(mapping);
    // For example, with pw 2 and a location from 10 to 50, the square runs from 13 to 47.
    const double inset = 1.0 + layer.pw;
    layer.poly.Clear();
    layer.poly.Add(Fixed(r.Left + inset, r.Top + inset));
    layer.poly.Add(Fixed(r.Right - inset, r.Top + inset));
    layer.poly.Add(Fixed(r.Right - inset, r.Bottom - inset));
    layer.poly.Add(Fixed(r.Left + inset, r.Bottom - inset));
}

// cos and sin of the ellipse angles for a segment count: every paint of every ellipse needs
// them, and few different counts are in use at a time.
const std::vector<std::pair<double, double>>& EllipseAngles(int seg)
{
    // Each thread has its own cache, so no locking is needed. A returned reference stays valid
    // until a later call on the same thread clears the map.
    thread_local std::map<int, std::vector<std::pair<double, double>>> cache;
    auto found = cache.find(seg);
    if (found != cache.end()) {
        return found->second;
    }
    // Once 64 counts are cached, the whole map is dropped rather than evicting single entries.
    if (cache.size() >= 64) {
        cache.clear();
    }
    std::vector<std::pair<double, double>> angles;
    angles.reserve(static_cast<std::size_t>(seg));
    // Starts at i = 1, so the 0° point comes last as 360°; with seg 4 the angles are 90°, 180°,
    // 270° and 360°.
    for (int i = 1; i <= seg; ++i) {
        const double theta = (static_cast<double>(i) / seg) * 360.0 * (Pi / 180.0);
        angles.emplace_back(std::cos(theta), std::sin(theta));
    }
    return cache.emplace(seg, std::move(angles)).first->second;
}

} // namespace

ViewMapping MappingOf(const TLayerX& layer)
{
    return layer.View().Mapping();
}

bool BuildRectangleOutline(TLayerX& layer, const ViewMapping& mapping)
{
    // A user-edited shape keeps poly and is refitted unless it is being edited. Otherwise the
    // square is rebuilt, except when flattenlyrflag is set, in which case poly stays as it is.
    if (layer.structchanged) {
        if (!layer.editingstructure) {
            FitOutlineToLocation(layer, mapping);
        }
    } else if (!layer.flattenlyrflag) {
        SetInsetSquare(layer, mapping);
    }
    return true;
}

bool BuildEllipseOutline(TLayerX& layer, const ViewMapping& mapping)
{
    if (layer.structchanged) {
        if (!layer.editingstructure) {
            FitOutlineToLocation(layer, mapping);
        }
        return true;
    }
    const FloatRect r = layer.AdjustedLocation(mapping);
    const double rx = (r.Right - r.Left) / 2;
    const double ry = (r.Bottom - r.Top) / 2;
    const double cx = r.Left + rx;
    const double cy = r.Top + ry;
    // A seg of zero or less leaves poly cleared, yet the layer still paints.
    const int seg = std::min(layer.seg, MaxEllipseSegments);
    layer.poly.Clear();
    if (seg <= 0) {
        return true;
    }
    FixedContour& points = layer.poly.contours.front();
    points.reserve(static_cast<std::size_t>(seg));
    for (const auto& [cosTheta, sinTheta] : EllipseAngles(seg)) {
        // Whole view pixels.
        points.push_back(Fixed(RoundToInt(cx + rx * cosTheta), RoundToInt(cy + ry * sinTheta)));
    }
    return true;
}

bool BuildPolygonOutline(TLayerX& layer, const ViewMapping& mapping)
{
    // A nonzero opt2_flag suppresses the polygon's paint entirely.
    if (layer.opt2_flag != 0) {
        return false;
    }
    if (!layer.editingstructure) {
        FitOutlineToLocation(layer, mapping);
    }
    return true;
}

FixedContour LineOutline(QPoint down, QPoint move, int width)
{
    const double dx = down.x();
    const double dy = down.y();
    const double mx = move.x();
    const double my = move.y();
    // Example: from the press point (0,0) to the mouse point (10,0) with width 6, base is 45° and
    // slope is 0, so c = s ≈ 4.24. The points are (0,0), (4.24,−4.24), (10,0) and (5.76,4.24).
    const double base = (mx < dx ? 135.0 : 45.0) * Pi / 180.0;
    double slope;
    if (down.x() == move.x()) {
        slope = (dy > my ? 90.0 : -90.0) * Pi / 180.0;
    } else {
        slope = std::atan((dy - my) / (dx - mx));
    }
    const double phi = base - slope;
    const double c = std::cos(phi) * width;
    const double s = std::sin(phi) * width;
    // The direction of the drag decides which corners take the sine and cosine offsets.
    if (dx > mx) {
        return {Fixed(dx, dy), Fixed(dx - s, dy - c), Fixed(mx, my), Fixed(mx + s, my + c)};
    }
    return {Fixed(dx, dy), Fixed(dx + c, dy - s), Fixed(mx, my), Fixed(mx - c, my + s)};
}

bool BuildLineOutline(TLayerX& layer, const LineToolState& tool, const ViewMapping& mapping)
{
    if (!layer.editingstructure) {
        if (!tool.rotationDialogOpen) {
            FitOutlineToLocation(layer, mapping);
        } else if (layer.layerbsc_struct_flag != 0 && !layer.bsc_polyinfo.IsEmpty() &&
                   !layer.structchanged) {
            // While the rotation dialog turns the line, every paint rotates from the basic
            // outline; rotating the already rotated outline would add the angle up at each
            // repaint.
            layer.poly.contours = layer.bsc_polyinfo.contours;
        }
        return true;
    }
    // While the line is being drawn, the outline is replaced by the four points built from the
    // tool's press and mouse points.
    if (tool.lineToolActive) {
        layer.poly.Clear();
        layer.poly.contours.front() = LineOutline(tool.downPoint, tool.movePoint, tool.lineWidth);
    }
    return true;
}

bool BuildControlPointOutline(TLayerX& layer, const ViewMapping& mapping)
{
    SetInsetSquare(layer, mapping);
    return true;
}

void FitOutlineToLocation(TLayerX& layer, const ViewMapping& mapping)
{
    // 64-bit sides: a wild location must not overflow the differences below.
    const FloatRect r = layer.AdjustedLocation(mapping);
    const std::int64_t left = RoundToInt(r.Left);
    const std::int64_t top = RoundToInt(r.Top);
    const std::int64_t right = RoundToInt(r.Right);
    const std::int64_t bottom = RoundToInt(r.Bottom);
    // Rounded locations thinner than 2 pixels leave poly unchanged.
    if (right - left < 2 || bottom - top < 2) {
        return;
    }
    if (layer.poly.contours == layer.fitResult) {
        // Untouched since the last fit: start again from what that fit started from.
        layer.poly.contours = layer.fitSource;
    } else {
        // Something changed poly since the last fit, so it becomes the new source.
        layer.fitSource = layer.poly.contours;
    }
    const TFixed fixedLeft = Fixed(double(left));
    const TFixed fixedTop = Fixed(double(top));
    for (FixedContour& contour : layer.poly.contours) {
        if (contour.empty()) {
            continue;
        }
        // Each contour is fitted on its own bounds to the whole location.
        TFixed pl = contour.front().X;
        TFixed pt = contour.front().Y;
        TFixed pr = pl;
        TFixed pb = pt;
        for (const FixedPoint& p : contour) {
            pl = std::min(pl, p.X);
            pt = std::min(pt, p.Y);
            pr = std::max(pr, p.X);
            pb = std::max(pb, p.Y);
        }
        // Skipping flat contours avoids a division by zero in the scale factors.
        if (pr == pl || pb == pt) {
            continue;
        }
        // Example: a contour 4 units wide fitted to a location from 10 to 30 gives sx = 5, so a
        // point at x = 2 lands at 10 + 2 × 5 = 20.
        const TFixed sx = Fixed(double(right - left) / FixedToReal(std::int64_t(pr) - pl));
        const TFixed sy = Fixed(double(bottom - top) / FixedToReal(std::int64_t(pb) - pt));
        for (FixedPoint& p : contour) {
            p.X = SaturateFixed(std::int64_t(fixedLeft) +
                                FixedMul(SaturateFixed(std::int64_t(p.X) - pl), sx));
            p.Y = SaturateFixed(std::int64_t(fixedTop) +
                                FixedMul(SaturateFixed(std::int64_t(p.Y) - pt), sy));
        }
    }
    // Recorded so that the next fit can tell whether poly has been touched since.
    layer.fitResult = layer.poly.contours;
}

void LocationFromOutline(TLayerX& layer, const ViewMapping& mapping)
{
    const FixedContour& first = layer.poly.FirstContour();
    const double scale = mapping.scale;
    // The negated comparison also rejects a NaN scale.
    if (first.empty() || !(scale > 0)) {
        return;
    }
    FixedPolygon bounds;
    bounds.contours.front() = first;
    const FixedRect b = bounds.BoundsRect();
    const QPointF origin = mapping.offset;
    // Inverts view = canvas × scale + offset; with scale 2 and offset x 10, a bound at view x 30
    // gives a canvas x of 10.
    const double left = (FixedToReal(b.Left) - origin.x()) / scale;
    const double top = (FixedToReal(b.Top) - origin.y()) / scale;
    layer.SetLocation({left, top, left + (FixedToReal(b.Right) - FixedToReal(b.Left)) / scale,
                       top + (FixedToReal(b.Bottom) - FixedToReal(b.Top)) / scale});
}

void ApplyBasicOutlineAndRotation(TLayerX& layer, const ViewMapping& mapping)
{
    // The first paint captures the merged outline as the basic one, with angle 0; setting the flag
    // keeps that capture for later paints.
    if (layer.layerbsc_struct_flag == 0) {
        layer.bsc_polyinfo = layer.poly.Merged();
        layer.frotationangle = 0;
        layer.layerbsc_struct_flag = 1;
    }
    if (layer.frotationangle != 0 && !layer.editingstructure && !layer.structchanged) {
        RotateOutline(layer, mapping);
    }
    // When opt_flag is 1, the outline is rotated regardless of editing or structchanged.
    if (layer.opt_flag == 1) {
        RotateOutline(layer, mapping);
    }
}

void RotateOutline(TLayerX& layer, const ViewMapping& mapping)
{
    // Copied first because poly is overwritten on the next lines.
    const FixedPolygon base = layer.structchanged ? layer.bsc_polyinfo : layer.poly;
    const FloatRect r = layer.AdjustedLocation(mapping);
    const double hw = (r.Right - r.Left) / 2;
    const double hh = (r.Bottom - r.Top) / 2;
    const double a = layer.frotationangle * Pi / 180.0;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    layer.poly.contours = base.contours;
    for (FixedContour& contour : layer.poly.contours) {
        for (FixedPoint& p : contour) {
            // Coordinates are taken relative to the centre of the location. Because y grows
            // downward, 90° turns a point to the right of the centre into one below it, which is a
            // clockwise turn on screen.
            const double dx = FixedToReal(p.X) - r.Left - hw;
            const double dy = FixedToReal(p.Y) - r.Top - hh;
            p = Fixed(r.Left + (cosA * dx - sinA * dy) + hw, r.Top + (sinA * dx + cosA * dy) + hh);
        }
    }
}
