/*
 * Implements the layer classes by keeping a pointer to the owning view and passing ordering,
 * removal and repaint requests to the view's layer collection or to the view itself. Setters call
 * Changed only when the value differs, so setting the same value again causes no repaint. A paint
 * runs the subclass's DoPaint and then OnPaint; hit tests use the view's mapping. Bitmap layers
 * stretch their picture, or its white silhouette, over their adjusted rectangle.
 */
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
    // The last index is the topmost slot, since index 0 paints first.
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
    // The collection destroys the layer here, so nothing may use this object once the call
    // returns.
    view_->Layers().Remove(this);
}

bool TCustomLayer::HitTestAt(const QPointF&, const ViewMapping&) const
{
    return false;
}

bool TCustomLayer::HitTest(const QPointF& viewPoint) const
{
    return HitTestAt(viewPoint, view_->Mapping());
}

void TCustomLayer::Paint(PaintBuffer& buffer)
{
    // The subclass's own drawing comes first, so an OnPaint handler draws on top of it.
    DoPaint(buffer);
    if (OnPaint) {
        OnPaint(*this, buffer);
    }
}

void TCustomLayer::DoPaint(PaintBuffer&) {}

QRectF TCustomLayer::KnownPaintBounds(const ViewMapping&) const
{
    return {};
}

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

FloatRect TPositionedLayer::AdjustedLocation(const ViewMapping& mapping) const
{
    return scaled_ ? mapping.Map(location_) : location_;
}

FloatRect TPositionedLayer::AdjustedLocation() const
{
    return AdjustedLocation(View().Mapping());
}

bool TPositionedLayer::HitTestAt(const QPointF& p, const ViewMapping& mapping) const
{
    const FloatRect r = AdjustedLocation(mapping);
    // The rectangle is half-open: with Left 8 and Right 24, x = 8 hits but x = 24 does not, so two
    // abutting layers never both claim a point on their shared edge.
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

QImage WhiteSilhouette(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Setting the low 24 bits makes red, green and blue 255 and leaves the alpha byte
            // alone; 0x80123456 becomes 0x80FFFFFF.
            line[x] |= 0x00FFFFFFu;
        }
    }
    return out;
}

TBitmapLayer::TBitmapLayer(ImageViewModel& view) : TPositionedLayer(view) {}

QImage TBitmapLayer::SilhouettePicture() const
{
    return WhiteSilhouette(bitmap_.image);
}

void TBitmapLayer::DoPaint(PaintBuffer& buffer)
{
    const SilhouetteStyle& style = buffer.Style();
    QImage silhouette;
    if (style.on) {
        silhouette = SilhouettePicture();
    }
    const QImage& picture = style.on ? silhouette : bitmap_.image;
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        return;
    }
    const FloatRect r = AdjustedLocation(buffer.Mapping());
    if (!(r.Width() > 0 && r.Height() > 0)) {
        return;
    }
    QPainter& p = buffer.Painter();
    p.save();
    // Opaque mode replaces the destination pixels, alpha included. Blend mode draws at
    // masterAlpha, except in a silhouette paint without keepOpacity, which draws at full opacity.
    if (bitmap_.drawMode == DrawMode::Opaque) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
    } else {
        SetExactOpacity(p, style.on && !style.keepOpacity ? 255 : bitmap_.masterAlpha);
    }
    DrawStretched(p, r.ToQRectF(), picture, BitmapResampler());
    // Restoring undoes the composition mode and opacity, so the next layer starts from the
    // buffer's own painter state.
    p.restore();
}
