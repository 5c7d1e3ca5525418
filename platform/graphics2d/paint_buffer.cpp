#include "platform/graphics2d/paint_buffer.h"

PaintBuffer::PaintBuffer(QImage& image) : image_(image) {}

PaintBuffer::~PaintBuffer() = default;

QPainter& PaintBuffer::Painter()
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
    }
    return *painter_;
}

QImage& PaintBuffer::Image()
{
    painter_.reset();
    return image_;
}
