#pragma once
// What an image view shows: a canvas picture, its zoom and scroll, and the layers over it.
// No widget here: the image-view widget paints this model into its back buffer, connects to
// RepaintRequested, and asks LayerAt for hit testing.
//
//   ImageViewModel view;
//   view.SetBitmap(canvas);                 // the canvas (its size is the project size)
//   view.SetScale(4.0); view.SetOffset({10, 10});
//   auto* layer = view.Layers().Add<TBitmapLayer>();
//   QImage picture(canvas.size(), QImage::Format_ARGB32_Premultiplied);
//   view.RenderTo(picture);                 // canvas and visible layers at 1:1

#include "platform/graphics2d/layer_collection.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>

class PaintBuffer;
class TCustomLayer;

class ImageViewModel : public QObject {
    Q_OBJECT
public:
    explicit ImageViewModel(QObject* parent = nullptr);
    ~ImageViewModel() override;

    // The canvas picture beneath all layers, Format_ARGB32. After editing its pixels in place,
    // call Changed().
    QImage& Bitmap() { return bitmap_; }
    const QImage& Bitmap() const { return bitmap_; }
    void SetBitmap(const QImage& picture);

    // Zoom factor (1 = 100 %) and the view position of the canvas' top-left corner.
    double Scale() const { return scale_; }
    void SetScale(double scale);
    QPointF Offset() const { return offset_; }
    void SetOffset(const QPointF& offset);
    // The canvas on screen: Offset and the canvas size times Scale.
    QRectF BitmapRect() const;

    LayerCollection& Layers() { return layers_; }
    const LayerCollection& Layers() const { return layers_; }

    // The topmost visible layer that takes mouse input and contains the view point.
    TCustomLayer* LayerAt(const QPointF& viewPoint) const;

    // Paints the canvas (nearest-pixel, copied opaque) and then every visible layer, bottom to
    // top, with the current zoom and scroll. The background around the canvas is the caller's.
    void Paint(PaintBuffer& buffer);

    // Paints canvas and layers into dest with the canvas stretched over destRect: the zoom and
    // scroll are switched for the duration and put back afterwards.
    void PaintTo(QImage& dest, const QRect& destRect);
    // PaintTo at 1:1 over the whole canvas (dest is usually the canvas' size).
    void RenderTo(QImage& dest);

    // Requests a repaint.
    void Changed();

    // Called by the collection when layers are added, removed or moved.
    void LayersChangedInternal();

signals:
    void RepaintRequested();
    void LayersChanged();

private:
    QImage bitmap_;
    double scale_ = 1.0;
    QPointF offset_;
    LayerCollection layers_;
    bool destroying_ = false;
};
