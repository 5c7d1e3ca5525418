/*
 * Builds the on-paint callbacks that layers carry. Each shape callback casts the layer to TLayerX
 * and builds its outline at the buffer's mapping. Only when that succeeds does it paint the shape
 * and flatten it into the canvas. PaintHandlerForKind picks a callback by kind and
 * LinePaintHandler binds the line tool's state. AttachPaintHandler installs a callback on one
 * layer, and AttachPaintHandlers does so for every layer of a view.
 */
#include "layers2d/paint_handlers.h"

#include "layers2d/layer.h"
#include "layers2d/layer_painting.h"
#include "platform/graphics2d/paint_buffer.h"

namespace {

using OutlineBuilder = bool (*)(TLayerX&, const ViewMapping&);

// Wraps an outline builder into a handler that leaves the layer unpainted when it is not a TLayerX
// or its outline cannot be built.
TCustomLayer::PaintHandler ShapeHandler(OutlineBuilder build)
{
    return [build](TCustomLayer& layer, PaintBuffer& buffer) {
        auto* shape = qobject_cast<TLayerX*>(&layer);
        if (shape == nullptr || !build(*shape, buffer.Mapping())) {
            return;
        }
        PaintShape(*shape, buffer);
        FlattenIntoCanvas(*shape, buffer);
    };
}

} // namespace

TCustomLayer::PaintHandler PaintHandlerForKind(ShapeKind kind)
{
    switch (kind) {
    case ShapeKind::Ellipse:
        return ShapeHandler(
            [](TLayerX& l, const ViewMapping& m) { return BuildEllipseOutline(l, m); });
    case ShapeKind::Rectangle:
        return ShapeHandler(
            [](TLayerX& l, const ViewMapping& m) { return BuildRectangleOutline(l, m); });
    case ShapeKind::Poly:
        return ShapeHandler(
            [](TLayerX& l, const ViewMapping& m) { return BuildPolygonOutline(l, m); });
    case ShapeKind::CtrlPoint:
        return ShapeHandler(
            [](TLayerX& l, const ViewMapping& m) { return BuildControlPointOutline(l, m); });
    case ShapeKind::Line:
        // The empty function makes the handler use a default-constructed LineToolState at every
        // paint.
        return LinePaintHandler({});
    case ShapeKind::Text:
        return [](TCustomLayer& layer, PaintBuffer& buffer) {
            if (auto* text = qobject_cast<TLayerX*>(&layer)) {
                PaintText(*text, buffer);
            }
        };
    // These kinds fall through to the empty handler returned below.
    case ShapeKind::Bitmap:
    case ShapeKind::Other:
        break;
    }
    return {};
}

TCustomLayer::PaintHandler LinePaintHandler(std::function<LineToolState()> toolState)
{
    return [toolState = std::move(toolState)](TCustomLayer& layer, PaintBuffer& buffer) {
        auto* line = qobject_cast<TLayerX*>(&layer);
        if (line == nullptr) {
            return;
        }
        // When a tool function is bound, it is called at each paint, so the outline follows the
        // tool's current state rather than its state when the handler was made.
        const LineToolState state = toolState ? toolState() : LineToolState{};
        if (!BuildLineOutline(*line, state, buffer.Mapping())) {
            return;
        }
        PaintShape(*line, buffer);
        FlattenIntoCanvas(*line, buffer);
    };
}

void AttachPaintHandler(TLayerX& layer, std::function<LineToolState()> lineTool)
{
    // Control-point layers reach the default case and get no handler here, although
    // PaintHandlerForKind has one for them.
    switch (layer.shapetype) {
    case ShapeKind::Ellipse:
    case ShapeKind::Rectangle:
    case ShapeKind::Text:
    case ShapeKind::Poly:
        layer.OnPaint = PaintHandlerForKind(layer.shapetype);
        break;
    case ShapeKind::Line:
        layer.OnPaint = LinePaintHandler(std::move(lineTool));
        break;
    default:
        layer.OnPaint = nullptr;
        break;
    }
}

void AttachPaintHandlers(const ImageViewModel& view, const std::function<LineToolState()>& lineTool)
{
    for (TLayerX* layer : LayersOf(view)) {
        AttachPaintHandler(*layer, lineTool);
        // Layers marked with PictureLayerTag get their bitmap blending at the layer's falpha, the
        // same setting AddPictureLayer gives a new picture layer.
        if (layer->Tag == PictureLayerTag) {
            layer->Bitmap().drawMode = DrawMode::Blend;
            layer->Bitmap().masterAlpha = layer->falpha;
        }
    }
}
