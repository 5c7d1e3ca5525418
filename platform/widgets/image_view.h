#pragma once
// A zoomable, scrollable view of an ImageViewModel: the canvas scaled with nearest-neighbour
// resampling, centred while it is smaller than the view and scrollable once it is larger, the
// layers over it, overlays (grid, frames) over those, and a background painter for the area
// around it. The zoom and scroll are the view's own; the model it shows (its own, or a
// document's set with SetContent) is painted at them and never changed by painting.
//
// The view keeps what it shows in a back buffer of the viewport's size and renders it again
// only when the model asks for a repaint, so scrolling onto a still picture, mouse moves and
// anything drawn outside the view (rulers, status text) cost a copy at most. A change known
// to stay within an area (a drag, see AreaUpdate) renders that area only, clipped, with the
// same pixels a whole render gives there.
//
//   ImageView view;
//   view.View().SetBitmap(canvas);
//   view.SetScale(8.0);
//   view.SetBackgroundPainter([](QImage& buffer) { PaintCheckerboard(buffer, a, b); });
//   connect(&view, &ImageView::MouseDown, ...);   // carries the layer under the mouse

#include "platform/graphics2d/custom_layer.h"
#include "platform/graphics2d/fixed_point.h"
#include "platform/graphics2d/image_view_model.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <functional>
#include <utility>
#include <vector>

class PaintBuffer;

class ImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using BackgroundPainter = std::function<void(QImage& buffer)>;

    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    // The model shown: the view's own, or the one given to SetContent.
    ImageViewModel& View() { return content_ ? *content_ : own_; }
    const ImageViewModel& View() const { return content_ ? *content_ : own_; }
    // Shows a model the view does not own (null: its own again). A view showing its own
    // model keeps the zoom and scroll in it too, so its layers hit-test on their own.
    void SetContent(ImageViewModel* content);
    // How the content is painted into the buffer at the buffer's mapping; by default the
    // model's canvas and visible layers.
    using ContentPainter = std::function<void(PaintBuffer& buffer)>;
    void SetContentPainter(ContentPainter painter);
    // Layers painted over the content with the same mapping, and hit-tested first. They are
    // never part of the content, so nothing rendered from the model shows them.
    ImageViewModel& Overlays() { return overlays_; }

    // Zoom factor, 1 = 100 %. Changing it keeps the canvas point in the middle of the view
    // where it was, as far as the scroll range allows.
    double Scale() const { return mapping_.scale; }
    void SetScale(double scale);
    const ViewMapping& Mapping() const { return mapping_; }

    // The canvas on screen, in view (viewport) pixels.
    QRectF GetBitmapRect() const { return mapping_.CanvasRect(View().Bitmap().size()); }
    // The visible area: the client area less the scroll bars.
    QRect GetViewportRect() const;

    // View point to canvas point in 16.16 fixed point, truncated toward zero:
    // (x - bitmap rect left) * canvas width / bitmap rect width, the same for y.
    FixedPoint ControlToBitmap(const QPointF& viewPoint) const;

    // Paints the area around the canvas before anything else; without one the view's base
    // colour is used. It paints only this view's buffer, never a picture rendered from the
    // model.
    void SetBackgroundPainter(BackgroundPainter painter);

    // The viewport's picture, rendered again first when something changed since.
    const QImage& RenderBuffer();
    // Marks the buffer stale and schedules a repaint.
    void Invalidate();
    // The view pixels that canvas pixels cover, padded by one for the scaling's rounding.
    QRect ViewAreaOfPixels(const QRect& canvasPixels) const;
    // Marks only an area (view pixels) stale and schedules its repaint.
    void InvalidateArea(const QRegion& area);
    // How often the buffer has been rendered, whole or in part: tells apart a re-render from a
    // mere copy. AreaRenderCount counts the renders in part alone.
    int RenderCount() const { return renderCount_; }
    int AreaRenderCount() const { return areaRenderCount_; }

    // Where a layer of the model or of the overlays paints at the view's zoom and scroll, in
    // view pixels within the viewport, padded for antialiasing: found by painting it alone, so
    // shadows, outlines and handles count. Empty for a hidden layer.
    QRect PaintedBounds(TCustomLayer& layer);

    // While one lives, the repaint requests of the model and the overlays do not repaint the
    // view; at its end it repaints only where its watched layers painted before and paint
    // after, and the areas added. For a change known to stay there, such as a drag. What it
    // cannot vouch for repaints everything: a watched layer gone, the zoom or scroll moved.
    class AreaUpdate {
    public:
        explicit AreaUpdate(ImageView& view);
        ~AreaUpdate();
        AreaUpdate(const AreaUpdate&) = delete;
        AreaUpdate& operator=(const AreaUpdate&) = delete;
        // Call before the layer changes.
        void Watch(TCustomLayer* layer);
        void Add(const QRect& viewArea);

    private:
        ImageView& view_;
        ViewMapping mapping_;
        std::vector<std::pair<QPointer<TCustomLayer>, QRect>> watched_;
        QRegion area_;
    };

    // The layer that took the last press and gets the mouse until the buttons are released.
    TCustomLayer* MouseCapture() const { return capture_; }
    // Lets go of the captured layer: the moves until the buttons are released go to none.
    void ReleaseMouseCapture() { capture_ = nullptr; }

signals:
    // Mouse input in view coordinates with the layer it goes to: the topmost visible layer
    // that takes mouse input under the mouse, or, while a button is held, the one pressed.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos,
                   TCustomLayer* layer);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint& pos,
                   TCustomLayer* layer);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos,
                 TCustomLayer* layer);
    void MouseLeave();
    // The zoom or the scroll position moved the canvas on screen.
    void ScrollChanged();
    // The viewport changed size.
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ModelChanged();
    void ModelRepaintRequested();
    void OverlaysRepaintRequested();
    void RenderArea(const QRegion& area);
    void SetOffset(const QPointF& offset);
    void ViewportResized();
    void UpdateScrollBars();
    void UpdateOffset();
    TCustomLayer* TargetLayer(const QPoint& pos) const;
    TCustomLayer* LayerAt(const QPoint& pos) const;

    ImageViewModel own_;
    QPointer<ImageViewModel> content_;
    ImageViewModel overlays_;
    ViewMapping mapping_;
    ContentPainter contentPainter_;
    QImage buffer_;
    bool dirty_ = true;
    QRegion stale_;
    int renderCount_ = 0;
    int areaRenderCount_ = 0;
    // The background alone, for renders in part; dropped by every whole invalidation.
    QImage backgroundCache_;
    QImage scratch_;
    // Bounds found by PaintedBounds, valid while no whole invalidation came in between.
    struct KnownBounds {
        QPointer<TCustomLayer> layer;
        ViewMapping mapping;
        QRect bounds;
    };
    void ForgetBounds(const TCustomLayer& layer);
    std::vector<KnownBounds> knownBounds_;
    int areaUpdates_ = 0;
    bool changedInArea_ = false;
    QSize knownBitmapSize_;
    BackgroundPainter background_;
    QPointer<TCustomLayer> capture_;
    bool capturing_ = false;
    bool movingBars_ = false;
    bool placed_ = false;
};
