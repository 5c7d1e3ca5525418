#include "layers2d/curve_smoothing.h"
#include "layers2d/layer.h"
#include "layers2d/layer_painting.h"
#include "layers2d/path_flattening.h"
#include "layers2d/shape_outlines.h"
#include "platform/graphics2d/paint_buffer.h"
#include "platform/graphics2d/polygon_fill.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

FixedRect BufferClip(const PaintBuffer& buffer)
{
    return {0, 0, Fixed(buffer.Width()), Fixed(buffer.Height())};
}

BezierPath SmoothedPath(const SmoothingSettings& s, const FixedContour& contour)
{
    switch (s.fmode) {
    case PolyKind::TenPoly:
        return TensionPath(contour, s.tension);
    case PolyKind::AdvPoly:
        return AdvancedPath(contour, s.tension, s.radius, s.bias);
    case PolyKind::RndPoly:
        break;
    }
    return RoundedPath(contour, Fixed(static_cast<double>(s.roundness)));
}

// Every contour becomes a bezier path by the layer's smoothing kind, flattened against the
// buffer. A contour wholly outside one side of the buffer cannot contribute to any pixel
// inside it, so it alone is dropped.
std::vector<FixedContour> SmoothedPolylines(const TLayerX& layer, const FixedPolygon& polygon,
                                            const FixedRect& clip)
{
    std::vector<FixedContour> polylines;
    polylines.reserve(polygon.contours.size());
    for (const FixedContour& contour : polygon.contours) {
        FlattenResult flat = FlattenPath(SmoothedPath(layer.polyinterface, contour), clip);
        if (!flat.outsideClip && flat.polyline.size() >= 2) {
            polylines.push_back(std::move(flat.polyline));
        }
    }
    return polylines;
}

// The smoothed polylines are filled together, always antialiased.
void SmoothedFill(QPainter& painter, const TLayerX& layer, const FixedPolygon& polygon,
                  const QBrush& brush, FillMode rule, const FixedRect& clip)
{
    FillContours(painter, SmoothedPolylines(layer, polygon, clip), rule, true, brush);
}

// The buffer pixels a fill of the contours can touch, antialiasing included.
QRect FillArea(const std::vector<FixedContour>& contours, const QRect& buffer)
{
    TFixed left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const FixedContour& contour : contours) {
        for (const FixedPoint& p : contour) {
            left = any ? std::min(left, p.X) : p.X;
            right = any ? std::max(right, p.X) : p.X;
            top = any ? std::min(top, p.Y) : p.Y;
            bottom = any ? std::max(bottom, p.Y) : p.Y;
            any = true;
        }
    }
    if (!any)
        return {};
    const QRectF bounds(QPointF(std::floor(left / 65536.0) - 1, std::floor(top / 65536.0) - 1),
                        QPointF(std::ceil(right / 65536.0) + 1, std::ceil(bottom / 65536.0) + 1));
    return bounds.toAlignedRect() & buffer;
}

// Rounded smoothing fills pattern fills and the stroke non-zero; everything else is even-odd.
FillMode SmoothedRule(const TLayerX& layer, bool nonZeroWhenRounded)
{
    return layer.polyinterface.fmode == PolyKind::RndPoly && nonZeroWhenRounded
               ? FillMode::Winding
               : FillMode::Alternate;
}

QBrush ColorBrush(QRgb color)
{
    return QBrush(QColor::fromRgba(color));
}

// A plain stretch whose first and last columns and rows take the picture's first and last,
// so a gradient spans its whole ramp across the layer. Every pixel comes out opaque. `part`
// picks the piece of the stretched w by h pattern to make, in pattern pixels; outside the
// pattern it repeats, as the brush tiles it.
QImage StretchOpaque(const QImage& source, int w, int h, const QRect& part)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    QImage out(part.size(), QImage::Format_RGB32);
    const auto sample = [](qint64 d, int destSize, int sourceSize) {
        const qint64 inside = ((d % destSize) + destSize) % destSize;
        return destSize <= 1 ? 0 : RoundToInt(double(inside) * (sourceSize - 1) / (destSize - 1));
    };
    std::vector<int> columns(static_cast<std::size_t>(part.width()));
    for (int x = 0; x < part.width(); ++x) {
        columns[static_cast<std::size_t>(x)] = sample(qint64(part.left()) + x, w, src.width());
    }
    for (int y = 0; y < part.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(
            src.constScanLine(sample(qint64(part.top()) + y, h, src.height())));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            line[x] = in[columns[static_cast<std::size_t>(x)]] | 0xFF000000u;
        }
    }
    return out;
}

// The picture stretched as `wanted` says, from the layer's kept patterns when one was made
// from it; a new one goes first and pushes out the other if both would exceed `maxPixels`.
// gradientImage and fillPattern are left sharing a kept pattern or null, so they hold no
// memory of their own.
const QImage& StretchedOpaque(TLayerX& layer, const TLayerX::PatternSource& wanted,
                              const QImage& source, qint64 maxPixels)
{
    auto& kept = layer.keptPatterns;
    const auto pixels = [](const QImage& image) { return qint64(image.width()) * image.height(); };
    if (kept[1].source == wanted && !kept[1].image.isNull()) {
        std::swap(kept[0], kept[1]);
    } else if (!(kept[0].source == wanted) || kept[0].image.isNull()) {
        const QSize size = wanted.size;
        kept[1] = std::move(kept[0]);
        kept[0] = {wanted,
                   StretchOpaque(source, size.width(), size.height(), QRect(QPoint(), size))};
        if (pixels(kept[0].image) + pixels(kept[1].image) > maxPixels)
            kept[1] = {};
    }
    layer.fillPattern = kept[0].image;
    layer.gradientImage = QImage();
    for (const TLayerX::KeptPattern& pattern : kept) {
        if (pattern.source.kind == 1 && !pattern.image.isNull()) {
            layer.gradientImage = pattern.image;
            break;
        }
    }
    return kept[0].image;
}

struct Fill {
    bool pattern = false;
    QBrush brush;
    int opacity = 255;
};

// Patterns up to this many pixels are stretched once and cached on the layer; a larger layer (a
// big project zoomed far in) lets the brush scale the picture instead of allocating it.
constexpr qint64 MaxStretchedPattern = qint64(2048) * 2048;
// Above this many pixels (a layer zoomed in) only the piece of the pattern that the fill
// shows in the buffer is stretched, for this paint alone: however many layers a view holds,
// they never keep more than the small patterns, and no layer more than this many pixels of them.
constexpr qint64 MaxCachedPattern = qint64(512) * 512;

// A brush tiling `picture` stretched to w by h from the layer's rounded top-left, for a fill
// that touches no buffer pixel outside `area`.
QBrush PatternBrush(TLayerX& layer, const QImage& picture, int kind, std::int64_t id, int w, int h,
                    const FloatRect& r, const QRect& area)
{
    const QPoint origin(RoundToInt(r.Left), RoundToInt(r.Top));
    const QTransform anchor = QTransform::fromTranslate(origin.x(), origin.y());
    if (qint64(w) * h > MaxStretchedPattern) {
        const QImage opaquePicture = picture.convertToFormat(QImage::Format_RGB32);
        QBrush brush(opaquePicture);
        brush.setTransform(QTransform::fromScale(double(w) / opaquePicture.width(),
                                                 double(h) / opaquePicture.height()) *
                           anchor);
        return brush;
    }
    if (qint64(w) * h > MaxCachedPattern) {
        if (area.isEmpty())
            return QBrush(Qt::black); // paints no pixel of the buffer
        QBrush brush(StretchOpaque(picture, w, h, area.translated(-origin)));
        brush.setTransform(QTransform::fromTranslate(area.left(), area.top()));
        return brush;
    }
    QBrush brush(StretchedOpaque(layer, {kind, id, QSize(w, h)}, picture, MaxCachedPattern));
    brush.setTransform(anchor);
    return brush;
}

// Step 6: exactly one fill, or none.
std::optional<Fill> ChooseFill(TLayerX& layer, const LayerInk& ink, int w, int h,
                               const FloatRect& r, const QRect& area)
{
    if (ink.gradientFill) {
        layer.gradient.setWidth(w);
        layer.gradient.setHeight(h);
        const QImage& picture = layer.gradient.Picture();
        const auto version = static_cast<std::int64_t>(layer.gradient.PictureVersion());
        return Fill{true, PatternBrush(layer, picture, 1, version, w, h, r, area), ink.fillAlpha};
    }
    if (ink.pictureFill) {
        if (layer.fillPicture.isNull() || layer.fillPicture.width() == 0 ||
            layer.fillPicture.height() == 0) {
            return std::nullopt;
        }
        return Fill{
            true,
            PatternBrush(layer, layer.fillPicture, 2, layer.fillPicture.cacheKey(), w, h, r, area),
            ink.fillAlpha};
    }
    if (ink.solidFill) {
        return Fill{false, ColorBrush(withAlpha(ink.brush, ink.fillAlpha)), 255};
    }
    return std::nullopt;
}

} // namespace

void TLayerX::ForgetPatterns()
{
    keptPatterns = {};
}

LayerInk InkOf(const TLayerX& layer, const SilhouetteStyle& style)
{
    if (!style.on) {
        return {layer.xpfill, layer.bitmapfill,   layer.arenderbrush, layer.bc,
                layer.pc,     layer.shadow.color, layer.falpha,       layer.borderopacity};
    }
    const bool keep = style.keepOpacity;
    return {false,
            false,
            layer.arenderbrush || layer.xpfill || layer.bitmapfill,
            clWhite,
            clWhite,
            clWhite,
            keep ? layer.falpha : 255,
            keep ? layer.borderopacity : 255};
}

void PaintShadow(TLayerX& layer, PaintBuffer& buffer)
{
    const ShadowSettings& shadow = layer.shadow;
    if (shadow.steps < 1) {
        return; // the per-step opacity needs at least one step
    }
    const int stepAlpha = RoundToInt(shadow.alpha / double(shadow.steps));
    if (stepAlpha <= 0) {
        return; // every piece would be invisible
    }
    FixedPolygon sp;
    sp.antialiased = layer.fantialiased;
    for (const FixedContour& c : layer.poly.contours) {
        for (const FixedPoint& p : c) {
            sp.Add(Fixed(double(FixedToPixel(p.X)) + shadow.offx,
                         double(FixedToPixel(p.Y)) + shadow.offy));
        }
    }
    const FixedPolygon so = sp.Outline();
    const QBrush brush = ColorBrush(withAlpha(InkOf(layer, buffer.Style()).shadow, stepAlpha));
    const FixedRect clip = BufferClip(buffer);
    QPainter& painter = buffer.Painter();
    const int budgetSteps = std::max(1, ShadowPointBudget / std::max(1, sp.PointCount()));
    const int steps = std::min({shadow.steps, MaxShadowSteps, budgetSteps});
    for (int s = steps; s >= 0; --s) {
        const FixedPolygon& base = shadow.filled ? sp : so;
        sp = base.Grow(Fixed(s * static_cast<double>(shadow.mull)), 0.5);
        sp.closed = true;
        sp.fillMode = FillMode::Winding;
        sp.antialiased = layer.fantialiased;
        if (layer.polyinterface.fenabled) {
            SmoothedFill(painter, layer, sp, brush, FillMode::Alternate, clip);
        } else {
            FillPolygon(painter, sp, brush);
        }
    }
    layer.shadowPolygon = sp;
}

void PaintShape(TLayerX& layer, PaintBuffer& buffer)
{
    ApplyBasicOutlineAndRotation(layer, buffer.Mapping());
    const FloatRect r = layer.AdjustedLocation(buffer.Mapping());
    const LayerInk ink = InkOf(layer, buffer.Style());
    const int w = std::max(2, RoundToInt(r.Right - r.Left));
    const int h = std::max(2, RoundToInt(r.Bottom - r.Top));
    layer.poly.antialiased = layer.fantialiased;
    const bool smoothed = layer.polyinterface.fenabled;
    const FixedRect clip = BufferClip(buffer);

    if (layer.shapetype != ShapeKind::CtrlPoint && layer.shadow.enabled) {
        PaintShadow(layer, buffer);
    }

    QPainter& painter = buffer.Painter();
    std::vector<FixedContour> polylines;
    if (smoothed) {
        polylines = SmoothedPolylines(layer, layer.poly, clip);
    }
    const std::vector<FixedContour>& filled = smoothed ? polylines : layer.poly.contours;
    if (const std::optional<Fill> fill =
            ChooseFill(layer, ink, w, h, r, FillArea(filled, buffer.Bounds()))) {
        painter.save();
        SetExactOpacity(painter, fill->opacity);
        if (smoothed) {
            FillContours(painter, polylines, SmoothedRule(layer, fill->pattern), true, fill->brush);
        } else {
            FillContours(painter, layer.poly.contours, FillMode::Alternate, layer.poly.antialiased,
                         fill->brush);
        }
        painter.restore();
    }

    if (layer.arenderedge) {
        DrawContourLines(painter, layer.poly, opaque(layer.aedgecolor), layer.fantialiased);
    }

    if (layer.useoutlinepoly) {
        FixedPolygon stroke =
            layer.poly.Outline().Grow(Fixed(static_cast<double>(layer.linesize) / 2), 0.5);
        stroke.closed = true;
        stroke.fillMode = FillMode::Winding;
        stroke.antialiased = layer.poly.antialiased;
        const QBrush brush = ColorBrush(withAlpha(ink.pen, ink.borderAlpha));
        if (smoothed) {
            SmoothedFill(painter, layer, stroke, brush, SmoothedRule(layer, true), clip);
        } else {
            FillPolygon(painter, stroke, brush);
        }
        layer.outlinePolygon = std::move(stroke);
    }
}
