#pragma once
// The selection frame: an overlay of the 2D view that outlines the selected layer, following
// its location and its scaling with the view, and lets the user move and resize it. It lives
// among the view's overlays, never in the project, so no composite shows it.
//
// It is drawn as a dashed black-and-white rectangle with square handles (black border, white
// fill) at the corners and the middles of the sides. A press within HandleReach pixels of a
// handle resizes from there; elsewhere inside the frame it moves the layer. A frame attached
// to a control point only moves it.

#include "platform/graphics2d/custom_layer.h"

#include <QPointer>
#include <optional>

class TSelectionFrame : public TPositionedLayer {
    Q_OBJECT
public:
    // What a press on the frame grabs.
    enum class Handle {
        Move,
        Left,
        Top,
        Right,
        Bottom,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };
    static constexpr int HandleReach = 4;
    // The frame's own minimum size of the layer it resizes, in canvas pixels.
    static constexpr double MinimumSize = 1.0;

    explicit TSelectionFrame(ImageViewModel& overlays);

    // Attaches the frame to a layer (null: detached, hidden, no mouse input). sizeHandles off
    // leaves only moving.
    void Attach(TPositionedLayer* layer, bool sizeHandles = true);
    TPositionedLayer* Layer() const { return layer_; }
    bool SizeHandles() const { return sizeHandles_; }

    // The handle a view point grabs, or none when it misses the frame.
    std::optional<Handle> HandleAt(const QPointF& viewPoint, const ViewMapping& mapping) const;

    // A drag from a press to the present mouse point, both in view pixels. The layer's
    // location changes continuously; a drag without a press does nothing.
    bool BeginDrag(const QPointF& viewPoint, const ViewMapping& mapping);
    void DragTo(const QPointF& viewPoint, const ViewMapping& mapping);
    void EndDrag();
    bool Dragging() const { return drag_.has_value(); }

    bool HitTestAt(const QPointF& viewPoint, const ViewMapping& mapping) const override;
    QRectF KnownPaintBounds(const ViewMapping& mapping) const override;

protected:
    void DoPaint(PaintBuffer& buffer) override;

private:
    struct Drag {
        Handle handle;
        QPointF start;      // view point of the press
        FloatRect location; // the layer's location at the press
    };

    QPointer<TPositionedLayer> layer_;
    bool sizeHandles_ = true;
    std::optional<Drag> drag_;
};
