#pragma once
// How canvas pixels land on the picture being painted: scaled by `scale`, then moved by
// `offset`. A view on screen has its zoom and scroll here; a composite at 1:1 the identity.
// It belongs to each paint, not to the document, so a paint never changes what it paints.

#include "platform/graphics2d/float_rect.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

struct ViewMapping {
    double scale = 1.0;
    QPointF offset;

    FloatRect Map(const FloatRect& r) const
    {
        return {r.Left * scale + offset.x(), r.Top * scale + offset.y(),
                r.Right * scale + offset.x(), r.Bottom * scale + offset.y()};
    }
    // The canvas of that size on the picture.
    QRectF CanvasRect(const QSizeF& canvas) const
    {
        return {offset, QSizeF(canvas.width() * scale, canvas.height() * scale)};
    }
    // The mapping that stretches a canvas of canvasWidth pixels over destRect's width.
    static ViewMapping Fitting(int canvasWidth, const QRectF& destRect)
    {
        return {canvasWidth > 0 ? destRect.width() / canvasWidth : 1.0, destRect.topLeft()};
    }
    friend bool operator==(const ViewMapping&, const ViewMapping&) = default;
};

// Paints every layer as its silhouette in white, as the alpha map of a project wants it:
// fills become solid, colours white, pictures their own alpha; the canvas is the caller's.
struct SilhouetteStyle {
    bool on = false;
    // Off: every opacity counts as 255.
    bool keepOpacity = true;
};
