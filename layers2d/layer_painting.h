#pragma once
// How a TLayerX paints itself into the view's buffer (view coordinates, 32-bit ARGB).
//
// The paint handlers (paint_handlers.h) build the kind's outline and then call PaintShape or
// PaintText; after painting, a layer whose flattenlyrflag is set is burnt into the canvas.

#include "platform/graphics2d/color.h"

class PaintBuffer;
class TLayerX;
struct SilhouetteStyle;

// The colours and opacities a paint uses for a layer: its own, or in a silhouette paint (the
// alpha map) white, with every fill solid and, unless opacity is kept, every opacity 255.
struct LayerInk {
    bool gradientFill;
    bool pictureFill;
    bool solidFill;
    TColor brush;
    TColor pen;
    TColor shadow;
    int fillAlpha;
    int borderAlpha;
};
LayerInk InkOf(const TLayerX& layer, const SilhouetteStyle& style);

// Bounds on the shadow's work, so that wild values from a file cannot freeze the view: at
// most this many growth steps, and at most ShadowPointBudget grown points over all steps
// (steps times outline points). The shadow dialog and the drawing tools stay far below both.
inline constexpr int MaxShadowSteps = 255;
inline constexpr int ShadowPointBudget = 1 << 18;

// The shape painter, in order: basic outline and rotation; the shadow; exactly one fill
// (gradient, else picture, else solid); the thin edge along the unsmoothed outline; the
// outline stroke. With smoothing on, fills and stroke follow the smoothed curves.
void PaintShape(TLayerX& layer, PaintBuffer& buffer);

// The drop shadow: steps + 1 fills of the offset outline, grown by s * mull for s from steps
// down to 0, each at alpha round(alpha / steps). Nothing for steps below 1, nor when that
// alpha rounds to 0.
void PaintShadow(TLayerX& layer, PaintBuffer& buffer);

// The text of a text layer at the top-left of its adjusted location, in the layer's font
// (size in view pixels at 96 dpi, not zoomed): antialiased in withAlpha(pc, falpha), or plain
// in opaque(pc). Then FlattenIntoCanvas when flagged.
void PaintText(TLayerX& layer, PaintBuffer& buffer);

// When flattenlyrflag is set: copies what the buffer holds under the layer's adjusted location
// (rounded) into the canvas over the layer's rounded Location, opaque, and clears the flag.
// A silhouette paint (the alpha map) never flattens: the flag waits for the next real paint. The
// flatten command paints at scale 1, so the copy lands pixel for pixel.
void FlattenIntoCanvas(TLayerX& layer, PaintBuffer& buffer);
