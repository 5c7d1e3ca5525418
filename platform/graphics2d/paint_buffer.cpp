#include "platform/graphics2d/paint_buffer.h"

#include <algorithm>

void SetExactOpacity(QPainter& painter, int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    // The smallest 256th k with floor(255 * k / 256) == alpha.
    const int k = (alpha * 256 + 254) / 255;
    painter.setOpacity(k / 256.0);
}

PaintBuffer::PaintBuffer(QImage& image, const ViewMapping& mapping, const SilhouetteStyle& style)
    : image_(image), mapping_(mapping), style_(style)
{
}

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
