#include "platform/graphics2d/image_view_model.h"

#include "platform/graphics2d/custom_layer.h"
#include "platform/graphics2d/paint_buffer.h"

#include <QPainter>

ImageViewModel::ImageViewModel(QObject* parent) : QObject(parent), layers_(*this) {}

ImageViewModel::~ImageViewModel()
{
    destroying_ = true;
    layers_.Clear();
}

void ImageViewModel::SetBitmap(const QImage& picture)
{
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
    return {offset_, QSizeF(bitmap_.width() * scale_, bitmap_.height() * scale_)};
}

TCustomLayer* ImageViewModel::LayerAt(const QPointF& viewPoint) const
{
    for (int i = layers_.Count() - 1; i >= 0; --i) {
        TCustomLayer* layer = layers_.Items(i);
        if (layer->Visible() && layer->MouseEvents() && layer->HitTest(viewPoint)) {
            return layer;
        }
    }
    return nullptr;
}

void ImageViewModel::Paint(PaintBuffer& buffer)
{
    if (!bitmap_.isNull()) {
        QPainter& p = buffer.Painter();
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(BitmapRect(), bitmap_);
        p.restore();
    }
    // By index, so a layer removed by a paint handler cannot leave a dangling iterator.
    for (int i = 0; i < layers_.Count(); ++i) {
        TCustomLayer* layer = layers_.Items(i);
        if (layer->Visible()) {
            layer->Paint(buffer);
        }
    }
}

void ImageViewModel::PaintTo(QImage& dest, const QRect& destRect)
{
    // The view's own zoom and scroll come back however painting ends.
    struct MappingRestorer {
        ImageViewModel& view;
        double scale;
        QPointF offset;
        ~MappingRestorer()
        {
            view.scale_ = scale;
            view.offset_ = offset;
        }
    } restorer{*this, scale_, offset_};
    scale_ = bitmap_.width() > 0 ? static_cast<double>(destRect.width()) / bitmap_.width() : 1.0;
    offset_ = destRect.topLeft();
    if (dest.format() == QImage::Format_ARGB32_Premultiplied) {
        PaintBuffer buffer(dest);
        Paint(buffer);
        return;
    }
    QImage work = dest.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        PaintBuffer buffer(work);
        Paint(buffer);
    }
    dest = work.convertToFormat(dest.format());
}

void ImageViewModel::RenderTo(QImage& dest)
{
    PaintTo(dest, bitmap_.rect());
}

void ImageViewModel::Changed()
{
    if (!destroying_) {
        emit RepaintRequested();
    }
}

void ImageViewModel::LayersChangedInternal()
{
    if (!destroying_) {
        emit LayersChanged();
        emit RepaintRequested();
    }
}
