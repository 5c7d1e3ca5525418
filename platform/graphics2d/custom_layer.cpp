#include "platform/graphics2d/custom_layer.h"

#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"

#include <algorithm>

TCustomLayer::TCustomLayer(ImageViewModel& view) : view_(&view) {}

TCustomLayer::~TCustomLayer() = default;

int TCustomLayer::Index() const
{
    return view_->Layers().IndexOf(this);
}

void TCustomLayer::SetIndex(int index)
{
    view_->Layers().Move(this, index);
}

void TCustomLayer::BringToFront()
{
    SetIndex(view_->Layers().Count() - 1);
}

void TCustomLayer::SendToBack()
{
    SetIndex(0);
}

void TCustomLayer::SetVisible(bool visible)
{
    if (visible_ != visible) {
        visible_ = visible;
        Changed();
    }
}

void TCustomLayer::Changed()
{
    view_->Changed();
}

void TCustomLayer::Free()
{
    view_->Layers().Remove(this);
}

bool TCustomLayer::HitTest(const QPointF&) const
{
    return false;
}

void TCustomLayer::Paint(PaintBuffer& buffer)
{
    DoPaint(buffer);
    if (OnPaint) {
        OnPaint(*this, buffer);
    }
}

void TCustomLayer::DoPaint(PaintBuffer&) {}

TPositionedLayer::TPositionedLayer(ImageViewModel& view) : TCustomLayer(view) {}

void TPositionedLayer::SetLocation(const FloatRect& location)
{
    if (!(location_ == location)) {
        location_ = location;
        Changed();
    }
}

void TPositionedLayer::SetScaled(bool scaled)
{
    if (scaled_ != scaled) {
        scaled_ = scaled;
        Changed();
    }
}

FloatRect TPositionedLayer::AdjustedLocation() const
{
    if (!scaled_) {
        return location_;
    }
    const double s = View().Scale();
    const QPointF o = View().Offset();
    return {location_.Left * s + o.x(), location_.Top * s + o.y(), location_.Right * s + o.x(),
            location_.Bottom * s + o.y()};
}

bool TPositionedLayer::HitTest(const QPointF& p) const
{
    const FloatRect r = AdjustedLocation();
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

TBitmapLayer::TBitmapLayer(ImageViewModel& view) : TPositionedLayer(view) {}

void TBitmapLayer::DoPaint(PaintBuffer& buffer)
{
    if (bitmap_.IsEmpty()) {
        return;
    }
    const FloatRect r = AdjustedLocation();
    if (!(r.Width() > 0 && r.Height() > 0)) {
        return;
    }
    QPainter& p = buffer.Painter();
    p.save();
    if (bitmap_.drawMode == DrawMode::Opaque) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
    } else {
        SetExactOpacity(p, bitmap_.masterAlpha);
    }
    DrawStretched(p, r.ToQRectF(), bitmap_.image, BitmapResampler());
    p.restore();
}
