#pragma once
// A zoomable, scrollable view of an ImageViewModel: the canvas scaled with nearest-neighbour
// resampling, centred while it is smaller than the view and scrollable once it is larger, the
// layers over it, overlays (grid, frames) over those, and a background painter for the area
// around it. The zoom and scroll are the view's own; the model it shows (its own, or a
// document's set with SetContent) is painted at them and never changed by painting.
//
// The view keeps what it shows in a back buffer of the viewport's size and renders it again
// only when the model asks for a repaint, so scrolling onto a still picture, mouse moves and
// anything drawn outside the view (rulers, status text) cost a copy at most.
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
#include <functional>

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
    // How often the buffer has been rendered: tells apart a re-render from a mere copy.
    int RenderCount() const { return renderCount_; }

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
    int renderCount_ = 0;
    QSize knownBitmapSize_;
    BackgroundPainter background_;
    QPointer<TCustomLayer> capture_;
    bool capturing_ = false;
    bool movingBars_ = false;
    bool placed_ = false;
};
