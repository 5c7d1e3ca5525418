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
    connect(&own_, &ImageViewModel::RepaintRequested, this, &ImageView::ModelChanged);
    connect(&overlays_, &ImageViewModel::RepaintRequested, this, &ImageView::Invalidate);
}

ImageView::~ImageView()
{
    disconnect(&own_, nullptr, this, nullptr);
    disconnect(&overlays_, nullptr, this, nullptr);
    if (content_)
        disconnect(content_, nullptr, this, nullptr);
}

void ImageView::SetContent(ImageViewModel* content)
{
    if (content == &own_)
        content = nullptr;
    if (content_ == content)
        return;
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
    connect(&View(), &ImageViewModel::RepaintRequested, this, &ImageView::ModelChanged);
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
    if (r.width() <= 0 || r.height() <= 0)
        return {};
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
    if (buffer_.size() != size) {
        buffer_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        dirty_ = true;
    }
    if (dirty_ && !buffer_.isNull()) {
        const QColor base = palette().color(QPalette::Base);
        RunOnPoolThread([&] {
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
        ++renderCount_;
    }
    return buffer_;
}

void ImageView::Invalidate()
{
    dirty_ = true;
    viewport()->update();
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
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(event->rect(), picture, event->rect());
}

void ImageView::ViewportResized()
{
    UpdateScrollBars();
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
    if (movingBars_)
        return;
    UpdateOffset();
    Invalidate();
}

TCustomLayer* ImageView::TargetLayer(const QPoint& pos) const
{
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
