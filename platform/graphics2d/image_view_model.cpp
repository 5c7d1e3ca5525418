/*
 * Holds the canvas picture, a zoom and an offset, and an owned stack of layers, and paints them or
 * finds the layer under a point. The setters store the value and emit RepaintRequested through
 * Changed; the layer collection reports changes back through LayersChangedInternal. Painting sets
 * the buffer's mapping, copies the canvas opaque and then paints the visible layers bottom to top
 * through the buffer's one painter. The destructor raises destroying_ before clearing the layers,
 * so the per-layer notifications emit nothing.
 */
#include "platform/graphics2d/image_view_model.h"

#include "platform/graphics2d/custom_layer.h"
#include "platform/graphics2d/paint_buffer.h"

#include <QPainter>

ImageViewModel::ImageViewModel(QObject* parent) : QObject(parent), layers_(*this) {}

ImageViewModel::~ImageViewModel()
{
    // Set before Clear, because each Delete calls LayersChangedInternal and no signal may be
    // emitted from a half-destroyed model.
    destroying_ = true;
    layers_.Clear();
}

void ImageViewModel::SetBitmap(const QImage& picture)
{
    // The conversion keeps Bitmap() in Format_ARGB32 whatever format the caller passes; unlike the
    // other setters, this one always requests a repaint.
    bitmap_ = picture.convertToFormat(QImage::Format_ARGB32);
    Changed();
}

void ImageViewModel::SetScale(double scale)
{
    if (scale_ != scale) {
        scale_ = scale;
        Changed();
    }
}

void ImageViewModel::SetOffset(const QPointF& offset)
{
    if (offset_ != offset) {
        offset_ = offset;
        Changed();
    }
}

QRectF ImageViewModel::BitmapRect() const
{
    // For example, a 100 by 50 canvas at scale 4 with offset (10, 10) gives the rectangle (10, 10,
    // 400, 200).
    return {offset_, QSizeF(bitmap_.width() * scale_, bitmap_.height() * scale_)};
}

TCustomLayer* ImageViewModel::LayerAt(const QPointF& viewPoint, const ViewMapping& mapping) const
{
    // Walks from the highest index down, because the last layer is painted last and therefore lies
    // on top.
    for (int i = layers_.Count() - 1; i >= 0; --i) {
        TCustomLayer* layer = layers_.Items(i);
        if (layer->Visible() && layer->MouseEvents() && layer->HitTestAt(viewPoint, mapping)) {
            return layer;
        }
    }
    return nullptr;
}

TCustomLayer* ImageViewModel::LayerAt(const QPointF& viewPoint) const
{
    return LayerAt(viewPoint, Mapping());
}

void ImageViewModel::Paint(PaintBuffer& buffer)
{
    buffer.SetMapping(Mapping());
    PaintMapped(buffer);
}

void ImageViewModel::PaintMapped(PaintBuffer& buffer)
{
    PaintCanvas(buffer, bitmap_);
    PaintLayers(buffer);
}

void ImageViewModel::PaintCanvas(PaintBuffer& buffer, const QImage& canvas)
{
    if (canvas.isNull()) {
        return;
    }
    QPainter& p = buffer.Painter();
    p.save();
    // Source mode replaces the buffer's pixels, alpha included, instead of blending over whatever
    // was there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(buffer.Mapping().CanvasRect(canvas.size()), canvas);
    p.restore();
}

void ImageViewModel::PaintLayers(PaintBuffer& buffer)
{
    // By index, so a layer removed by a paint handler cannot leave a dangling iterator.
    for (int i = 0; i < layers_.Count(); ++i) {
        TCustomLayer* layer = layers_.Items(i);
        if (layer->Visible() && buffer.Paints(*layer)) {
            layer->Paint(buffer);
        }
    }
}

void ImageViewModel::PaintTo(QImage& dest, const QRect& destRect)
{
    // The inner scope closes the PaintBuffer and its painter before the work copy is converted
    // back, so every painted pixel is in it.
    const ViewMapping mapping = ViewMapping::Fitting(bitmap_.width(), destRect);
    if (dest.format() == QImage::Format_ARGB32_Premultiplied) {
        PaintBuffer buffer(dest, mapping);
        PaintMapped(buffer);
        return;
    }
    // A dest that is not premultiplied is painted through a premultiplied copy, which is then
    // converted back into dest's own format.
    QImage work = dest.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        PaintBuffer buffer(work, mapping);
        PaintMapped(buffer);
    }
    dest = work.convertToFormat(dest.format());
}

void ImageViewModel::RenderTo(QImage& dest)
{
    // With destRect equal to the canvas rectangle, a dest of the canvas' size receives canvas and
    // layers pixel for pixel.
    PaintTo(dest, bitmap_.rect());
}

void ImageViewModel::Changed()
{
    if (!destroying_) {
        emit RepaintRequested();
    }
}

// A change to the layer list also changes the picture, so both signals are emitted.
void ImageViewModel::LayersChangedInternal()
{
    if (!destroying_) {
        emit LayersChanged();
        emit RepaintRequested();
    }
}
