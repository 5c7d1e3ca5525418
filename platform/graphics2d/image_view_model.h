#pragma once
// A canvas picture and the stack of layers over it, with a mapping of its own for callers
// that paint it on their own (tests, tools). No widget here. A document that several views
// show (the 2D project) keeps its mapping at 1:1 and every view paints it with the view's
// own zoom and scroll through Paint(buffer at a mapping); nothing a paint does changes it.
//
//   ImageViewModel view;
//   view.SetBitmap(canvas);                 // the canvas (its size is the project size)
//   view.SetScale(4.0); view.SetOffset({10, 10});
//   auto* layer = view.Layers().Add<TBitmapLayer>();
//   QImage picture(canvas.size(), QImage::Format_ARGB32_Premultiplied);
//   view.RenderTo(picture);                 // canvas and visible layers at 1:1

#include "platform/graphics2d/layer_collection.h"
#include "platform/graphics2d/view_mapping.h"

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
    ViewMapping Mapping() const { return {scale_, offset_}; }
    // The canvas on screen: Offset and the canvas size times Scale.
    QRectF BitmapRect() const;

    LayerCollection& Layers() { return layers_; }
    const LayerCollection& Layers() const { return layers_; }

    // The topmost visible layer that takes mouse input and contains the view point, with the
    // layers mapped as given, or with the model's own mapping.
    TCustomLayer* LayerAt(const QPointF& viewPoint, const ViewMapping& mapping) const;
    TCustomLayer* LayerAt(const QPointF& viewPoint) const;

    // Paints the canvas (nearest-pixel, copied opaque) and then every visible layer, bottom to
    // top, with the model's own zoom and scroll. The background around the canvas is the
    // caller's.
    void Paint(PaintBuffer& buffer);
    // The same at the buffer's mapping and style.
    void PaintMapped(PaintBuffer& buffer);
    // The visible layers only, at the buffer's mapping.
    void PaintLayers(PaintBuffer& buffer);
    // A canvas picture at the buffer's mapping, nearest-pixel, copied opaque.
    static void PaintCanvas(PaintBuffer& buffer, const QImage& canvas);

    // Paints canvas and layers into dest with the canvas stretched over destRect.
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
