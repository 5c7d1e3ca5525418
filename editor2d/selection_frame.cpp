/*
 * Draws the selection frame over the selected layer and turns mouse drags on it into new layer
 * locations. HandleAt is the one hit test: it checks the handles first, in the order of the
 * Handles table, then the inside of the frame. BeginDrag stores the grabbed handle, the press
 * point and the layer's location. Each DragTo rebuilds the location from that stored one and the
 * whole mouse offset, so the result depends only on the press and the present point. EndDrag, a
 * missed BeginDrag or a new Attach drops the drag. Painting reads the layer's present adjusted
 * location.
 */
#include "editor2d/selection_frame.h"

#include "platform/graphics2d/paint_buffer.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

struct HandlePlace {
    TSelectionFrame::Handle handle;
    double fx, fy; // place on the frame, 0 left/top .. 1 right/bottom
};

// The eight handles run clockwise from the top left. On a frame so small that handles overlap, the
// earlier entry wins the hit test.
constexpr HandlePlace Handles[] = {
    {TSelectionFrame::Handle::TopLeft, 0, 0},     {TSelectionFrame::Handle::Top, 0.5, 0},
    {TSelectionFrame::Handle::TopRight, 1, 0},    {TSelectionFrame::Handle::Right, 1, 0.5},
    {TSelectionFrame::Handle::BottomRight, 1, 1}, {TSelectionFrame::Handle::Bottom, 0.5, 1},
    {TSelectionFrame::Handle::BottomLeft, 0, 1},  {TSelectionFrame::Handle::Left, 0, 0.5},
};

QPointF PlaceOn(const FloatRect& r, const HandlePlace& place)
{
    return {r.Left + place.fx * r.Width(), r.Top + place.fy * r.Height()};
}

} // namespace

TSelectionFrame::TSelectionFrame(ImageViewModel& overlays) : TPositionedLayer(overlays)
{
    SetVisible(false);
}

void TSelectionFrame::Attach(TPositionedLayer* layer, bool sizeHandles)
{
    // A drag begun on the previous layer must not go on moving this one.
    drag_.reset();
    layer_ = layer;
    sizeHandles_ = sizeHandles;
    SetVisible(layer != nullptr);
    SetMouseEvents(layer != nullptr);
    Changed();
}

std::optional<TSelectionFrame::Handle> TSelectionFrame::HandleAt(const QPointF& p,
                                                                 const ViewMapping& mapping) const
{
    // layer_ is a QPointer, so a destroyed layer reads as null here.
    if (!layer_ || !Visible())
        return std::nullopt;
    const FloatRect r = layer_->AdjustedLocation(mapping);
    if (sizeHandles_) {
        for (const HandlePlace& place : Handles) {
            const QPointF at = PlaceOn(r, place);
            // A press counts when it is within 4 view pixels of the handle's point on both axes,
            // so a press just outside a corner still grabs it.
            if (std::abs(p.x() - at.x()) <= HandleReach && std::abs(p.y() - at.y()) <= HandleReach)
                return place.handle;
        }
    }
    if (p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom)
        return Handle::Move;
    return std::nullopt;
}

bool TSelectionFrame::HitTestAt(const QPointF& viewPoint, const ViewMapping& mapping) const
{
    return HandleAt(viewPoint, mapping).has_value();
}

bool TSelectionFrame::BeginDrag(const QPointF& viewPoint, const ViewMapping& mapping)
{
    const std::optional<Handle> handle = HandleAt(viewPoint, mapping);
    if (!handle) {
        drag_.reset();
        return false;
    }
    drag_ = Drag{*handle, viewPoint, layer_->Location()};
    return true;
}

void TSelectionFrame::DragTo(const QPointF& viewPoint, const ViewMapping& mapping)
{
    if (!drag_ || !layer_)
        return;
    // Layers scaled with the view move by canvas pixels; the others (control points) by view
    // pixels.
    const double scale = layer_->Scaled() && mapping.scale > 0 ? mapping.scale : 1.0;
    // Example: at a mapping scale of 4, a mouse move of 8 view pixels moves a scaled layer by 2
    // canvas pixels.
    const double dx = (viewPoint.x() - drag_->start.x()) / scale;
    const double dy = (viewPoint.y() - drag_->start.y()) / scale;
    FloatRect r = drag_->location;
    using H = Handle;
    const H h = drag_->handle;
    if (h == H::Move) {
        r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    } else {
        if (h == H::Left || h == H::TopLeft || h == H::BottomLeft)
            r.Left = std::min(r.Left + dx, r.Right - MinimumSize);
        if (h == H::Right || h == H::TopRight || h == H::BottomRight)
            r.Right = std::max(r.Right + dx, r.Left + MinimumSize);
        if (h == H::Top || h == H::TopLeft || h == H::TopRight)
            r.Top = std::min(r.Top + dy, r.Bottom - MinimumSize);
        if (h == H::Bottom || h == H::BottomLeft || h == H::BottomRight)
            r.Bottom = std::max(r.Bottom + dy, r.Top + MinimumSize);
    }
    // An unchanged location sends no change notifications.
    if (r == layer_->Location())
        return;
    layer_->SetLocation(r);
    layer_->Changed();
    Changed();
}

QRectF TSelectionFrame::KnownPaintBounds(const ViewMapping& mapping) const
{
    if (!layer_)
        return {};
    // The handles reach three pixels beyond the corners, and one more where they round down.
    const FloatRect r = layer_->AdjustedLocation(mapping);
    return r.ToQRectF().normalized().adjusted(-5, -5, 5, 5);
}

void TSelectionFrame::EndDrag()
{
    drag_.reset();
}

void TSelectionFrame::DoPaint(PaintBuffer& buffer)
{
    // The frame follows the layer as it is now, not a copy taken at Attach.
    if (!layer_)
        return;
    const FloatRect r = layer_->AdjustedLocation(buffer.Mapping());
    // The test is written as a negation so that a NaN size is rejected too.
    if (!(r.Width() > 0 && r.Height() > 0))
        return;
    QPainter& p = buffer.Painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The box is shrunk by one pixel so its right and bottom lines fall inside the layer's area.
    const QRectF box = r.ToQRectF().adjusted(0, 0, -1, -1);
    QPen white(Qt::white);
    white.setCosmetic(true);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    QPen dashed(Qt::black);
    dashed.setStyle(Qt::DashLine);
    dashed.setCosmetic(true);
    // The dashes go over a solid white line, so the outline shows as black and white dashes on any
    // background.
    p.setPen(dashed);
    p.drawRect(box);
    if (sizeHandles_) {
        QPen edge(Qt::black);
        edge.setCosmetic(true);
        p.setPen(edge);
        p.setBrush(Qt::white);
        for (const HandlePlace& place : Handles) {
            const QPointF at = PlaceOn(r, place);
            // Each handle is a 6-pixel square around the floored point: at x 10.6 it spans 7 to
            // 13.
            p.drawRect(QRectF(std::floor(at.x()) - 3, std::floor(at.y()) - 3, 6, 6));
        }
    }
    p.restore();
}
