#pragma once
// Vertex editing: one small square layer (kind "ctrlpoint") per vertex of a layer's first
// contour, which the user drags to move that vertex.

#include "platform/graphics2d/color.h"
#include "platform/graphics2d/view_mapping.h"

#include <QPoint>
#include <vector>

class ImageViewModel;
class TLayerX;

// Appends a control point for every point of the layer's first contour to the layer's view:
// named "RectLayer" followed by the vertex index, 10 by 10 view pixels around the vertex
// (rounded to whole pixels), not scaled with the view, filled with fillColor and edged with
// edgeColor (the preferences' control-point colours). Returns them in vertex order.
std::vector<TLayerX*> CreateControlPoints(TLayerX& layer, TColor fillColor, TColor edgeColor);

// Frees every control point of the view, top of the stack first.
void DeleteControlPoints(ImageViewModel& view);

// Dragging a control point to a view point: the owner's vertex moves there, the owner becomes
// user-defined (structchanged) and takes the location of its outline's bounds, mapped back to
// canvas pixels with the view's mapping (the window's zoom and scroll; the owner's own view's
// when none is given), and the control point is centred on the point. A control point whose
// owner or vertex is gone does nothing.
void DragControlPoint(TLayerX& controlPoint, QPoint viewPoint, const ViewMapping& mapping);
void DragControlPoint(TLayerX& controlPoint, QPoint viewPoint);
