#pragma once
// The picture a view paints into (its back buffer, or a picture rendered at 1:1), with one
// painter shared by every layer of a paint so that painting a layer costs no painter set-up.
// It carries how this paint maps canvas pixels (zoom and scroll) and its style, so layers
// read both from the paint instead of from the document.

#include "platform/graphics2d/view_mapping.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <functional>
#include <memory>

class TCustomLayer;

// Sets the painter's opacity so that an opaque source pixel lands with exactly `alpha`
// (0..255). Qt keeps opacity in 256ths and truncates, so alpha / 255 would lose one step.
void SetExactOpacity(QPainter& painter, int alpha);

class PaintBuffer {
public:
    // image should be Format_ARGB32_Premultiplied, the format QPainter paints fastest.
    explicit PaintBuffer(QImage& image, const ViewMapping& mapping = {},
                         const SilhouetteStyle& style = {});
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;

    // The painter, begun on first use. Every user restores the state it changes (save and
    // restore), so the next user finds the defaults.
    QPainter& Painter();

    // The pixels, with painting finished so far; direct reads and writes are safe.
    QImage& Image();
    const QImage& Image() const { return image_; }

    QRect Bounds() const { return image_.rect(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    const ViewMapping& Mapping() const { return mapping_; }
    void SetMapping(const ViewMapping& mapping) { mapping_ = mapping; }
    const SilhouetteStyle& Style() const { return style_; }
    void SetStyle(const SilhouetteStyle& style) { style_ = style; }

    // Limits painting through Painter() to a region (empty: none); the painter is begun with
    // it every time, also after Image(). Direct writes into Image() are not clipped.
    void SetClip(const QRegion& clip);
    const QRegion& Clip() const { return clip_; }
    // Layers a clipped paint may leave out, known to paint nothing within the clip.
    using LayerFilter = std::function<bool(const TCustomLayer& layer)>;
    void SetLayerFilter(LayerFilter filter) { filter_ = std::move(filter); }
    bool Paints(const TCustomLayer& layer) const { return !filter_ || filter_(layer); }

private:
    QImage& image_;
    ViewMapping mapping_;
    SilhouetteStyle style_;
    QRegion clip_;
    LayerFilter filter_;
    std::unique_ptr<QPainter> painter_;
};
