#include "editor2d/selection_frame.h"

#include "platform/graphics2d/paint_buffer.h"

#include <QPainter>
#include <QPen>

TSelectionFrame::TSelectionFrame(ImageViewModel& overlays) : TPositionedLayer(overlays)
{
    SetVisible(false);
}

void TSelectionFrame::Attach(TPositionedLayer* layer)
{
    layer_ = layer;
    SetVisible(layer != nullptr);
    SetMouseEvents(layer != nullptr);
    Changed();
}

void TSelectionFrame::DoPaint(PaintBuffer& buffer)
{
    // The frame follows the layer as it is now, not a copy taken at Attach.
    if (!layer_)
        return;
    const FloatRect r = layer_->AdjustedLocation(buffer.Mapping());
    if (!(r.Width() > 0 && r.Height() > 0))
        return;
    QPainter& p = buffer.Painter();
    p.save();
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.ToQRectF().adjusted(0, 0, -1, -1));
    p.restore();
}
