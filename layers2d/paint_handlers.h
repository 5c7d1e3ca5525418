#pragma once
// The on-paint callback of each layer kind: it builds the kind's outline (shape_outlines.h)
// and paints the layer into the view's buffer.

#include "layers2d/layer_enums.h"
#include "layers2d/shape_outlines.h"
#include "platform/graphics2d/custom_layer.h"

class ImageViewModel;
class TLayerX;

#include <functional>

// The handler for a kind: ellipse, rectangle, polygon, control point and text get theirs; a
// line gets one with the line tool idle; picture and other layers get none (an empty
// handler), since the base paints their picture.
TCustomLayer::PaintHandler PaintHandlerForKind(ShapeKind kind);

// The line handler bound to the 2D window's line tool, asked at every paint.
TCustomLayer::PaintHandler LinePaintHandler(std::function<LineToolState()> toolState);

// Ellipse, rectangle, text and polygon layers get their kind's handler, a line layer the line
// handler bound to lineTool (none: the tool idle), other kinds none.
void AttachPaintHandler(TLayerX& layer, std::function<LineToolState()> lineTool = {});

// After a project was read into the view: every layer its handler as above; picture layers
// (Tag 999) blend at their opacity.
void AttachPaintHandlers(const ImageViewModel& view,
                         const std::function<LineToolState()>& lineTool = {});
