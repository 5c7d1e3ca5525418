// The geometry each repaint does per layer: rebuild or refit the outline, rotate it, smooth
// it and flatten the curves, and grow the outline stroke. 200 layers per iteration.
#include "layers2d/curve_smoothing.h"
#include "layers2d/layer.h"
#include "layers2d/path_flattening.h"
#include "layers2d/shape_outlines.h"
#include "platform/graphics2d/image_view_model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// Layers built by Populate, and the divisor behind the per_layer counter.
constexpr int LayerCount = 200;

enum class Mix { Rectangles, Ellipses, SmoothedPolygons, Mixed };

// Produces 2 * points vertices that alternate between radius r and r / 2, spaced pi / points
// apart. For points = 5 that is 10 vertices, 36 degrees apart.
FixedContour Star(double cx, double cy, double r, int points)
{
    FixedContour c;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = i * std::numbers::pi / points;
        const double radius = (i % 2 == 0) ? r : r / 2;
        c.push_back(Fixed(cx + radius * std::cos(a), cy + radius * std::sin(a)));
    }
    return c;
}

void Populate(ImageViewModel& view, Mix mix)
{
    view.SetScale(4.0);
    view.SetOffset({20, 20});
    // Positions wrap at 200. For example, layer 31 gets x = 217 % 200 = 17 and y = 403 % 200 = 3,
    // so its rectangle is (17, 3, 42, 29).
    for (int i = 0; i < LayerCount; ++i) {
        TLayerX* layer = TLayerX::Create(view);
        const double x = (i * 7) % 200;
        const double y = (i * 13) % 200;
        layer->SetLocation({x, y, x + 24 + i % 30, y + 20 + i % 25});
        layer->frotationangle = (i % 3 == 0) ? 30.0f : 0.0f;
        layer->layerbsc_struct_flag = 1;
        // Mixed cycles rectangle, ellipse, polygon by i % 3. Otherwise the enum's own value picks
        // the case, so SmoothedPolygons (2) reaches the default branch.
        const int kind = mix == Mix::Mixed ? i % 3 : static_cast<int>(mix);
        switch (kind) {
        case 0:
            layer->shapetype = ShapeKind::Rectangle;
            break;
        case 1:
            layer->shapetype = ShapeKind::Ellipse;
            layer->seg = 15 + i % 30;
            break;
        default:
            layer->shapetype = ShapeKind::Poly;
            layer->structchanged = true;
            layer->poly.contours[0] = Star(100, 100, 40, 5 + i % 4);
            layer->polyinterface.fenabled = true;
            // Cycles the layers through the first three PolyKind values.
            layer->polyinterface.fmode = static_cast<PolyKind>(i % 3);
            break;
        }
    }
}

// Builds a Bezier path for each contour by the layer's smoothing mode, flattens it against the
// clip and returns the total number of polyline points. A mode outside the three cases leaves path
// default-constructed.
std::size_t Smooth(const TLayerX& layer, const FixedPolygon& p, const FixedRect& clip)
{
    std::size_t points = 0;
    for (const FixedContour& c : p.contours) {
        BezierPath path;
        switch (layer.polyinterface.fmode) {
        case PolyKind::RndPoly:
            path = RoundedPath(c, Fixed(layer.polyinterface.roundness));
            break;
        case PolyKind::TenPoly:
            path = TensionPath(c, layer.polyinterface.tension);
            break;
        case PolyKind::AdvPoly:
            path = AdvancedPath(c, layer.polyinterface.tension, layer.polyinterface.radius,
                                layer.polyinterface.bias);
            break;
        }
        points += FlattenPath(path, clip).polyline.size();
    }
    return points;
}

void Geometry(benchmark::State& state, Mix mix)
{
    ImageViewModel view;
    Populate(view, mix);
    // The layer list is fetched once, so the loop times only the geometry work.
    const std::vector<TLayerX*> layers = LayersOf(view);
    const FixedRect clip{0, 0, Fixed(1000.0), Fixed(800.0)};
    for (auto _ : state) {
        std::size_t points = 0;
        for (TLayerX* layer : layers) {
            switch (layer->shapetype) {
            case ShapeKind::Rectangle:
                BuildRectangleOutline(*layer);
                break;
            case ShapeKind::Ellipse:
                BuildEllipseOutline(*layer);
                break;
            default:
                BuildPolygonOutline(*layer);
                break;
            }
            // Rotation is applied before the stroke is grown, so the stroke follows the rotated
            // outline.
            ApplyBasicOutlineAndRotation(*layer);
            // Grows by half the line width on the outline.
            const FixedPolygon stroke = layer->poly.Outline().Grow(Fixed(layer->linesize / 2), 0.5);
            if (layer->polyinterface.fenabled) {
                points += Smooth(*layer, layer->poly, clip) + Smooth(*layer, stroke, clip);
            } else {
                // Unsmoothed layers count only the stroke's points.
                points += static_cast<std::size_t>(stroke.PointCount());
            }
        }
        benchmark::DoNotOptimize(points);
    }
    // Dividing the time by iterations times 200 through kIsRate | kInvert gives seconds per layer.
    // For example, 1 ms per iteration reports 5 microseconds per layer.
    state.counters["per_layer"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * LayerCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(Geometry, rectangles, Mix::Rectangles)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Geometry, ellipses, Mix::Ellipses)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Geometry, smoothed_polygons, Mix::SmoothedPolygons)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Geometry, mixed_200, Mix::Mixed)->Unit(benchmark::kMicrosecond);

} // namespace
