/*
 * A scroll area that renders an image view model, its overlays and a background into one
 * viewport-sized buffer, then copies that buffer to the screen on paint. mapping_ holds the scale
 * and offset; the scroll bars set the offset through UpdateOffset, and the own model follows
 * whenever no other content is shown. Invalidate forces a full render. InvalidateArea collects
 * stale regions, which RenderArea repaints from a cached background using only the layers whose
 * bounds meet them. AreaUpdate turns the repaint requests made during it into one area
 * invalidation. A mouse press captures the layer under the cursor until every button is released.
 */
#include "platform/widgets/image_view.h"

#include "platform/graphics2d/custom_layer.h"
#include "platform/graphics2d/paint_buffer.h"
#include "platform/graphics2d/pool_thread.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    // The buffer covers every pixel, so Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    connect(&own_, &ImageViewModel::RepaintRequested, this, &ImageView::ModelRepaintRequested);
    connect(&overlays_, &ImageViewModel::RepaintRequested, this,
            &ImageView::OverlaysRepaintRequested);
}

ImageView::~ImageView()
{
    // Connections from the models are cut before the members are destroyed.
    disconnect(&own_, nullptr, this, nullptr);
    disconnect(&overlays_, nullptr, this, nullptr);
    if (content_)
        disconnect(content_, nullptr, this, nullptr);
}

void ImageView::SetContent(ImageViewModel* content)
{
    // Passing the own model counts as passing null, so content_ stays null whenever the own model
    // is shown.
    if (content == &own_)
        content = nullptr;
    if (content_ == content)
        return;
    // Only the shown model stays connected to ModelRepaintRequested.
    if (content_)
        disconnect(content_, nullptr, this, nullptr);
    else
        disconnect(&own_, nullptr, this, nullptr);
    content_ = content;
    // The own model did not follow the zoom and scroll while another one was shown.
    if (!content_) {
        own_.SetScale(mapping_.scale);
        own_.SetOffset(mapping_.offset);
    }
    connect(&View(), &ImageViewModel::RepaintRequested, this, &ImageView::ModelRepaintRequested);
    ModelChanged();
}

void ImageView::SetContentPainter(ContentPainter painter)
{
    contentPainter_ = std::move(painter);
    Invalidate();
}

void ImageView::SetOffset(const QPointF& offset)
{
    mapping_.offset = offset;
    if (!content_)
        own_.SetOffset(offset);
}

QRect ImageView::GetViewportRect() const
{
    return viewport()->rect();
}

void ImageView::SetScale(double scale)
{
    if (!(scale > 0) || scale == mapping_.scale)
        return;
    const QRect area = GetViewportRect();
    const double oldScale = mapping_.scale;
    const QPointF centre(area.width() / 2.0, area.height() / 2.0);
    // Finds the canvas point under the viewport centre so it stays there at the new scale. For
    // example, centre 100, offset -50 and old scale 2 give canvas point 75; at scale 4 the bar
    // moves to 75*4-100 = 200.
    const QPointF canvasCentre = (centre - mapping_.offset) / oldScale;
    // The bars must keep signalling (the area shows and hides them on range changes), but
    // the offset is worked out once at the end.
    movingBars_ = true;
    mapping_.scale = scale;
    if (!content_)
        own_.SetScale(scale);
    UpdateScrollBars();
    horizontalScrollBar()->setValue(int(std::lround(canvasCentre.x() * scale - centre.x())));
    verticalScrollBar()->setValue(int(std::lround(canvasCentre.y() * scale - centre.y())));
    movingBars_ = false;
    UpdateOffset();
    Invalidate();
    emit ScrollChanged();
}

FixedPoint ImageView::ControlToBitmap(const QPointF& p) const
{
    const QRectF r = GetBitmapRect();
    const QImage& bitmap = View().Bitmap();
    // With no canvas on screen, a default point is returned rather than dividing by zero.
    if (r.width() <= 0 || r.height() <= 0)
        return {};
    // Canvas pixels in fixed point, truncated and clamped to the 32-bit range. For example, 10
    // view pixels in, on a bitmap shown at twice its width, gives 5 * FixedOne.
    const double x = (p.x() - r.left()) * bitmap.width() / r.width() * FixedOne;
    const double y = (p.y() - r.top()) * bitmap.height() / r.height() * FixedOne;
    auto toFixed = [](double v) {
        return TFixed(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
    };
    return {toFixed(x), toFixed(y)};
}

void ImageView::SetBackgroundPainter(BackgroundPainter painter)
{
    background_ = std::move(painter);
    Invalidate();
}

const QImage& ImageView::RenderBuffer()
{
    const QSize size = viewport()->size();
    // A new size means a new, unpainted buffer, so it is rendered whole.
    if (buffer_.size() != size) {
        buffer_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        dirty_ = true;
    }
    // A zero-size viewport gives a null image, which is returned unpainted.
    if (buffer_.isNull())
        return buffer_;
    if (dirty_) {
        const QColor base = palette().color(QPalette::Base);
        RunOnPoolThread([&] {
            // Background first, then the content (the custom painter in place of the model when
            // one is set), then the overlays on top.
            if (background_)
                background_(buffer_);
            else
                buffer_.fill(base);
            PaintBuffer paint(buffer_, mapping_);
            if (contentPainter_)
                contentPainter_(paint);
            else
                View().PaintMapped(paint);
            overlays_.PaintLayers(paint);
        });
        dirty_ = false;
        // A full render covers every stale region, so they are all dropped.
        stale_ = QRegion();
        ++renderCount_;
    } else if (!stale_.isEmpty()) {
        const QRegion area = stale_ & buffer_.rect();
        stale_ = QRegion();
        if (!area.isEmpty())
            RenderArea(area);
    }
    return buffer_;
}

void ImageView::RenderArea(const QRegion& area)
{
    const QColor base = palette().color(QPalette::Base);
    // Layers that paint nothing within the area are left out; their bounds, found once, hold
    // until a whole invalidation.
    std::vector<const TCustomLayer*> meeting;
    // Layers are chosen before the render starts, because PaintedBounds may paint a layer on its
    // own to measure it.
    for (ImageViewModel* model : {&View(), &overlays_})
        for (int i = 0; i < model->Layers().Count(); ++i) {
            TCustomLayer* layer = model->Layers().Items(i);
            if (layer->Visible() && area.intersects(PaintedBounds(*layer)))
                meeting.push_back(layer);
        }
    RunOnPoolThread([&] {
        // The background is cached at buffer size and dropped by Invalidate, so area renders reuse
        // it until the next whole invalidation.
        if (backgroundCache_.size() != buffer_.size()) {
            backgroundCache_ = QImage(buffer_.size(), QImage::Format_ARGB32_Premultiplied);
            if (background_)
                background_(backgroundCache_);
            else
                backgroundCache_.fill(base);
        }
        {
            QPainter copy(&buffer_);
            // Source mode copies the background pixels as they are, erasing whatever the stale
            // area held.
            copy.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect& r : area)
                copy.drawImage(r.topLeft(), backgroundCache_, r);
        }
        // The same paint as a whole render, clipped: the rasteriser gives each pixel the same
        // value whatever the clip.
        PaintBuffer paint(buffer_, mapping_);
        paint.SetClip(area);
        // Only the layers found to meet the area are painted.
        paint.SetLayerFilter([&](const TCustomLayer& layer) {
            return std::find(meeting.begin(), meeting.end(), &layer) != meeting.end();
        });
        if (contentPainter_)
            contentPainter_(paint);
        else
            View().PaintMapped(paint);
        overlays_.PaintLayers(paint);
    });
    ++renderCount_;
    ++areaRenderCount_;
}

void ImageView::Invalidate()
{
    dirty_ = true;
    // The cached background and bounds are dropped as well, since either may no longer match after
    // a whole invalidation.
    backgroundCache_ = QImage();
    knownBounds_.clear();
    viewport()->update();
}

void ImageView::InvalidateArea(const QRegion& area)
{
    if (area.isEmpty())
        return;
    // Regions accumulate until the next paint, and the viewport update lets Qt repaint only them.
    stale_ += area;
    viewport()->update(area);
}

QRect ImageView::ViewAreaOfPixels(const QRect& canvasPixels) const
{
    if (canvasPixels.isEmpty())
        return {};
    const FloatRect r = mapping_.Map({double(canvasPixels.left()), double(canvasPixels.top()),
                                      double(canvasPixels.right() + 1),
                                      double(canvasPixels.bottom() + 1)});
    // Grown by one pixel on each side and clipped to the viewport, to cover pixels that the mapped
    // edges only partly touch.
    return r.ToQRectF().toAlignedRect().adjusted(-1, -1, 1, 1) & viewport()->rect();
}

namespace {

// The bounding box of the pixels that are not fully transparent.
QRect PaintedArea(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    int top = -1;
    int bottom = -1;
    int left = w;
    int right = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        int x = 0;
        // Each row is scanned from both ends. A premultiplied pixel is fully transparent only when
        // all its bits are zero.
        while (x < w && row[x] == 0)
            ++x;
        if (x == w)
            continue;
        int last = w - 1;
        while (row[last] == 0)
            --last;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, last);
    }
    if (top < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Antialiasing may touch a pixel more beside an edge than the bounding box shows, where the
// layer's faintest coverage lands on a lighter or darker ground.
constexpr int BoundsPadding = 2;

} // namespace

QRect ImageView::PaintedBounds(TCustomLayer& layer)
{
    if (!layer.Visible())
        return {};
    // Bounds are cached per layer and mapping, so any change of zoom or scroll misses the cache.
    for (const KnownBounds& known : knownBounds_)
        if (known.layer == &layer && known.mapping == mapping_)
            return known.bounds;
    const QSize size = viewport()->size();
    if (size.isEmpty())
        return {};
    QRect bounds = layer.KnownPaintBounds(mapping_).toAlignedRect();
    // When the layer cannot say where it paints, it is painted alone into scratch_, and its
    // non-transparent pixels are measured.
    if (bounds.isEmpty()) {
        if (scratch_.size() != size)
            scratch_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        RunOnPoolThread([&] {
            scratch_.fill(Qt::transparent);
            {
                // In white, every opacity 255: the faintest part of the layer shows.
                PaintBuffer paint(scratch_, mapping_, SilhouetteStyle{true, false});
                layer.Paint(paint);
            }
            bounds = PaintedArea(scratch_);
        });
    }
    // A picture copied opaque paints its transparent pixels too.
    if (auto* positioned = qobject_cast<TPositionedLayer*>(&layer))
        bounds |= positioned->AdjustedLocation(mapping_).ToQRectF().toAlignedRect();
    bounds = bounds.adjusted(-BoundsPadding, -BoundsPadding, BoundsPadding, BoundsPadding) &
             QRect(QPoint(0, 0), size);
    // Replaces any older entry for this layer, and drops entries whose layer pointer has become
    // null.
    ForgetBounds(layer);
    knownBounds_.push_back({&layer, mapping_, bounds});
    return bounds;
}

void ImageView::ForgetBounds(const TCustomLayer& layer)
{
    std::erase_if(knownBounds_,
                  [&](const KnownBounds& known) { return !known.layer || known.layer == &layer; });
}

// Keeps the mapping so the destructor can tell whether zoom or scroll changed meanwhile; the
// counter lets updates nest.
ImageView::AreaUpdate::AreaUpdate(ImageView& view) : view_(view), mapping_(view.mapping_)
{
    ++view_.areaUpdates_;
}

void ImageView::AreaUpdate::Watch(TCustomLayer* layer)
{
    // The bounds from before the change are taken now, so the old area is repainted even if the
    // layer moves away.
    if (layer)
        watched_.emplace_back(layer, view_.PaintedBounds(*layer));
}

void ImageView::AreaUpdate::Add(const QRect& viewArea)
{
    area_ += viewArea;
}

ImageView::AreaUpdate::~AreaUpdate()
{
    // There is nothing to repaint when no repaint request came in and no area was added.
    const bool changed = view_.changedInArea_ || !area_.isEmpty();
    // changedInArea_ is cleared only when the outermost update ends; changed was read before that,
    // so each level still sees the flag.
    if (--view_.areaUpdates_ == 0)
        view_.changedInArea_ = false;
    if (!changed)
        return;
    try {
        // A changed mapping moves everything on screen, so the whole view is redrawn.
        if (view_.mapping_ != mapping_) {
            view_.Invalidate();
            return;
        }
        QRegion region = area_;
        for (const auto& [layer, before] : watched_) {
            // A watched layer that was destroyed leaves no bounds to go by, so the whole view is
            // repainted.
            if (!layer) {
                view_.Invalidate();
                return;
            }
            view_.ForgetBounds(*layer);
            region += before;
            // Both the old and the new bounds are included: the layer's former pixels must be
            // cleared and its new ones painted.
            region += view_.PaintedBounds(*layer);
        }
        view_.InvalidateArea(region);
    } catch (...) {
        // Any exception while working out the region falls back to a whole invalidation.
        view_.Invalidate();
    }
}

void ImageView::ModelRepaintRequested()
{
    // A change within an area update is that update's to repaint.
    if (areaUpdates_ > 0 && View().Bitmap().size() == knownBitmapSize_) {
        changedInArea_ = true;
        return;
    }
    ModelChanged();
}

void ImageView::OverlaysRepaintRequested()
{
    if (areaUpdates_ > 0) {
        changedInArea_ = true;
        return;
    }
    Invalidate();
}

void ImageView::ModelChanged()
{
    if (View().Bitmap().size() != knownBitmapSize_) {
        knownBitmapSize_ = View().Bitmap().size();
        UpdateScrollBars();
        UpdateOffset();
        emit ScrollChanged(); // the canvas on screen changed size
    }
    Invalidate();
}

void ImageView::UpdateScrollBars()
{
    const QSizeF shown = GetBitmapRect().size();
    // Each bar's range follows the other's presence, so settle the two in a couple of passes.
    for (int pass = 0; pass < 2; ++pass) {
        const QSize area = viewport()->size();
        horizontalScrollBar()->setRange(0,
                                        std::max(0, int(std::ceil(shown.width() - area.width()))));
        horizontalScrollBar()->setPageStep(std::max(1, area.width()));
        horizontalScrollBar()->setSingleStep(std::max(1, area.width() / 20));
        verticalScrollBar()->setRange(0,
                                      std::max(0, int(std::ceil(shown.height() - area.height()))));
        verticalScrollBar()->setPageStep(std::max(1, area.height()));
        verticalScrollBar()->setSingleStep(std::max(1, area.height() / 20));
    }
}

void ImageView::UpdateOffset()
{
    const QSize area = viewport()->size();
    const QSizeF shown = GetBitmapRect().size();
    // A canvas narrower than the view is centred, rounded down to a whole pixel; a wider one is
    // offset by the scroll value.
    const double x = shown.width() < area.width() ? std::floor((area.width() - shown.width()) / 2)
                                                  : -horizontalScrollBar()->value();
    const double y = shown.height() < area.height()
                         ? std::floor((area.height() - shown.height()) / 2)
                         : -verticalScrollBar()->value();
    if (mapping_.offset != QPointF(x, y)) {
        SetOffset({x, y});
        emit ScrollChanged();
    }
}

void ImageView::paintEvent(QPaintEvent* event)
{
    const QImage& picture = RenderBuffer();
    QPainter painter(viewport());
    // The buffer is opaque, so it overwrites the viewport without blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(event->rect(), picture, event->rect());
}

void ImageView::ViewportResized()
{
    UpdateScrollBars();
    // Done once, on the first resize while visible. movingBars_ is set so that scrollContentsBy
    // leaves the offset to UpdateOffset below.
    if (!placed_ && isVisible()) {
        // A canvas larger than the view first shows its middle.
        placed_ = true;
        movingBars_ = true;
        horizontalScrollBar()->setValue(horizontalScrollBar()->maximum() / 2);
        verticalScrollBar()->setValue(verticalScrollBar()->maximum() / 2);
        movingBars_ = false;
    }
    UpdateOffset();
    Invalidate();
    emit Resized();
}

void ImageView::scrollContentsBy(int, int)
{
    // While SetScale or the first placement moves the bars, they settle the offset themselves once
    // they are done.
    if (movingBars_)
        return;
    UpdateOffset();
    Invalidate();
}

TCustomLayer* ImageView::TargetLayer(const QPoint& pos) const
{
    // While a button is held, moves and releases go to the layer captured at the press, even when
    // the cursor has left it.
    if (capturing_)
        return capture_;
    return LayerAt(pos);
}

TCustomLayer* ImageView::LayerAt(const QPoint& pos) const
{
    if (TCustomLayer* overlay = overlays_.LayerAt(pos, mapping_))
        return overlay;
    return View().LayerAt(pos, mapping_);
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The first button down starts a new capture even if a release was lost (the window
    // deactivated in between), so no press goes to a stale layer.
    if (!capturing_ || event->buttons() == event->button()) {
        capture_ = LayerAt(pos);
        capturing_ = true;
    }
    emit MouseDown(event->button(), event->modifiers(), pos, capture_);
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseMove(event->buttons(), event->modifiers(), pos, TargetLayer(pos));
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    TCustomLayer* layer = TargetLayer(pos);
    // The capture ends only when the last button goes up.
    if (event->buttons() == Qt::NoButton) {
        capturing_ = false;
        capture_ = nullptr;
    }
    emit MouseUp(event->button(), event->modifiers(), pos, layer);
}

bool ImageView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        emit MouseLeave();
    // Also when scroll bars come or go, which leaves the area's own size as it was.
    if (event->type() == QEvent::Resize)
        ViewportResized();
    return QAbstractScrollArea::viewportEvent(event);
}
