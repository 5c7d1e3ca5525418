/*
 * Creates, removes and drags the vertex handles of a layer. Each handle is its own TLayerX in the
 * owner's view and records its owner and the index of its vertex in ctrlselfid. Dragging a handle
 * writes the new point into that vertex of the owner's first contour, then recomputes the owner's
 * location from its outline.
 */
#include "layers2d/control_points.h"

#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/shape_outlines.h"
#include "platform/graphics2d/image_view_model.h"

namespace {

FloatRect SquareAround(QPoint p)
{
    // A 10 by 10 square centred on the point: (20, 30) gives left 15, top 25, right 35, bottom 35.
    return {p.x() - 5.0, p.y() - 5.0, p.x() + 5.0, p.y() + 5.0};
}

} // namespace

std::vector<TLayerX*> CreateControlPoints(TLayerX& layer, TColor fillColor, TColor edgeColor)
{
    std::vector<TLayerX*> points;
    const FixedContour vertices = layer.poly.FirstContour();
    ImageViewModel& view = layer.View();
    for (std::size_t j = 0; j < vertices.size(); ++j) {
        const QPoint at(FixedToPixel(vertices[j].X), FixedToPixel(vertices[j].Y));
        TLayerX* point = TLayerX::Create(view);
        point->fwidth2d = layer.fwidth2d;
        point->fheight2d = layer.fheight2d;
        point->layername = QStringLiteral("RectLayer") + QString::number(j);
        point->SetScaled(false);
        point->SetLocation(SquareAround(at));
        point->SetMouseEvents(true);
        point->shapetype = ShapeKind::CtrlPoint;
        point->useoutlinepoly = false;
        point->arenderedge = true;
        point->arenderbrush = true;
        point->bc = fillColor;
        point->aedgecolor = edgeColor;
        point->fantialiased = false;
        point->ownerLayer = &layer;
        // This index ties the handle to its vertex, and DragControlPoint uses it to find which
        // vertex to move.
        point->ctrlselfid = static_cast<int>(j);
        point->Tag = 1;
        point->OnPaint = PaintHandlerForKind(ShapeKind::CtrlPoint);
        points.push_back(point);
    }
    return points;
}

void DeleteControlPoints(ImageViewModel& view)
{
    // Walking from the last index down keeps the indices still to be visited valid if a freed
    // layer leaves the list.
    for (int i = view.Layers().Count() - 1; i >= 0; --i) {
        auto* layer = dynamic_cast<TLayerX*>(view.Layers().Items(i));
        if (layer != nullptr && layer->shapetype == ShapeKind::CtrlPoint) {
            layer->Free();
        }
    }
}

void DragControlPoint(TLayerX& controlPoint, QPoint viewPoint)
{
    if (TLayerX* owner = controlPoint.ownerLayer.data())
        DragControlPoint(controlPoint, viewPoint, MappingOf(*owner));
}

void DragControlPoint(TLayerX& controlPoint, QPoint viewPoint, const ViewMapping& mapping)
{
    TLayerX* owner = controlPoint.ownerLayer.data();
    if (owner == nullptr) {
        return;
    }
    FixedContour& vertices = owner->poly.FirstContour();
    const int index = controlPoint.ctrlselfid;
    // The contour may have fewer vertices than when the handles were made, so a stale index
    // changes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
        return;
    }
    vertices[static_cast<std::size_t>(index)] = Fixed(viewPoint.x(), viewPoint.y());
    owner->structchanged = true;
    owner->Changed();
    // The location is recomputed only after the vertex has moved, so it covers the new outline.
    LocationFromOutline(*owner, mapping);
    controlPoint.SetLocation(SquareAround(viewPoint));
}
