#pragma once
// The layers a view stacks over its canvas.
//
// TCustomLayer is the base of every layer; TPositionedLayer adds a location in canvas pixels
// that follows the view's zoom and scroll; TBitmapLayer adds a picture of its own drawn over
// that location. Layers live in their view's LayerCollection, which owns them:
//
//   auto* layer = view.Layers().Add<TBitmapLayer>();
//   layer->SetLocation({8, 8, 24, 24});
//   layer->OnPaint = [](TCustomLayer& l, PaintBuffer& buffer) { ... };
//   layer->Free();   // removes it from the collection and destroys it
//
// Layers are QObjects only so that a QPointer to one becomes null when it is freed.

#include "platform/graphics2d/float_rect.h"
#include "platform/graphics2d/resamplers.h"
#include "platform/graphics2d/view_mapping.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <functional>

class ImageViewModel;
class PaintBuffer;

class TCustomLayer : public QObject {
    Q_OBJECT
public:
    // Called by the view after the layer's own painting, with the layer and the buffer.
    using PaintHandler = std::function<void(TCustomLayer& layer, PaintBuffer& buffer)>;

    // Use LayerCollection::Add, which constructs the layer in the view's collection.
    explicit TCustomLayer(ImageViewModel& view);
    ~TCustomLayer() override;

    ImageViewModel& View() const { return *view_; }

    // Position in the collection: 0 paints first (bottom).
    int Index() const;
    void SetIndex(int index);
    void BringToFront();
    void SendToBack();

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Whether the layer takes mouse input (hit testing skips it otherwise).
    bool MouseEvents() const { return mouseEvents_; }
    void SetMouseEvents(bool on) { mouseEvents_ = on; }

    int Tag = 0;
    PaintHandler OnPaint;

    // Asks the view to repaint.
    void Changed();
    // Removes the layer from its collection and destroys it.
    void Free();

    // Whether the view point lies on the layer (left and top edges included), with the
    // layers mapped as given, or as their view maps them.
    virtual bool HitTestAt(const QPointF& viewPoint, const ViewMapping& mapping) const;
    bool HitTest(const QPointF& viewPoint) const;

    // One paint of the layer at the buffer's mapping: its own drawing, then OnPaint.
    void Paint(PaintBuffer& buffer);
    // Where a layer that knows it paints, in view pixels at the mapping, antialiasing
    // included; empty when it does not know (a view finds out by painting it alone).
    virtual QRectF KnownPaintBounds(const ViewMapping& mapping) const;

protected:
    virtual void DoPaint(PaintBuffer& buffer);

private:
    ImageViewModel* view_;
    bool visible_ = true;
    bool mouseEvents_ = false;
};

class TPositionedLayer : public TCustomLayer {
    Q_OBJECT
public:
    explicit TPositionedLayer(ImageViewModel& view);

    // Rectangle in canvas pixels (view pixels when not Scaled).
    const FloatRect& Location() const { return location_; }
    void SetLocation(const FloatRect& location);

    // When set, the location follows the view's zoom and scroll.
    bool Scaled() const { return scaled_; }
    void SetScaled(bool scaled);

    // Where the layer paints in view pixels: location * scale + offset when Scaled, with the
    // mapping of a paint, or with the view's own.
    FloatRect AdjustedLocation(const ViewMapping& mapping) const;
    FloatRect AdjustedLocation() const;

    bool HitTestAt(const QPointF& viewPoint, const ViewMapping& mapping) const override;

private:
    FloatRect location_;
    bool scaled_ = false;
};

enum class DrawMode {
    Opaque, // pixels are copied, alpha included
    Blend,  // alpha blended at the overall opacity
};

// A layer's own 32-bit ARGB picture (Format_ARGB32, exact bytes) and how it is drawn.
struct LayerPicture {
    QImage image;
    DrawMode drawMode = DrawMode::Opaque;
    int masterAlpha = 255; // overall opacity 0..255, used in Blend mode
    Resampler resampler = Resampler::Nearest;

    bool IsEmpty() const { return image.isNull() || image.width() == 0 || image.height() == 0; }
};

// The picture in white, each pixel keeping its own alpha.
QImage WhiteSilhouette(const QImage& picture);

class TBitmapLayer : public TPositionedLayer {
    Q_OBJECT
public:
    explicit TBitmapLayer(ImageViewModel& view);

    LayerPicture& Bitmap() { return bitmap_; }
    const LayerPicture& Bitmap() const { return bitmap_; }

protected:
    // Draws Bitmap stretched over the adjusted location; in a silhouette paint its
    // SilhouettePicture instead.
    void DoPaint(PaintBuffer& buffer) override;
    // The picture's own shape in white; each pixel keeps its alpha.
    virtual QImage SilhouettePicture() const;
    // The stretch filter of the picture; the picture's own by default.
    virtual Resampler BitmapResampler() const { return bitmap_.resampler; }

private:
    LayerPicture bitmap_;
};
