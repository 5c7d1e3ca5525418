/*
 * Holds a picture reference, a mapping, a style, a clip and a layer filter for one paint, and
 * creates the painter only on first use. Image() ends the painter so the pixels are complete, and
 * the next Painter() begins a new one with the same clip.
 */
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
        // The clip has to be applied again each time a painter begins, because Image() discards
        // the painter.
        painter_ = std::make_unique<QPainter>(&image_);
        if (!clip_.isEmpty())
            painter_->setClipRegion(clip_);
    }
    return *painter_;
}

void PaintBuffer::SetClip(const QRegion& clip)
{
    clip_ = clip;
    if (painter_) {
        if (clip_.isEmpty())
            painter_->setClipping(false);
        else
            painter_->setClipRegion(clip_);
    }
}

QImage& PaintBuffer::Image()
{
    // Destroying the painter ends painting, so every pending stroke is in image_ before the caller
    // reads it.
    painter_.reset();
    return image_;
}
