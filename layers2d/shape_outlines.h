#pragma once
// How each layer kind builds or keeps its outline `poly` at paint time, how the outline follows
// the layer's location, and how it is rotated. Outlines are in view coordinates (the pixels of
// the buffer being painted), so they follow zoom and scroll.
//
// Two regimes: rectangles and ellipses whose structchanged is false rebuild `poly` from the
// location at every paint; polygons, lines and user-edited shapes keep `poly` and refit it to
// the location (FitOutlineToLocation), except while it is being drawn or edited.

#include "platform/graphics2d/fixed_polygon.h"
#include "platform/graphics2d/view_mapping.h"

#include <QPoint>

class TLayerX;

// What the line outline needs from the 2D window while the line tool draws.
struct LineToolState {
    bool lineToolActive = false;
    QPoint downPoint;  // press point D, view coordinates
    QPoint movePoint;  // current mouse point M, view coordinates
    int lineWidth = 6; // the tool's "Line Width"
    bool rotationDialogOpen = false;
};

// Ellipse outlines are capped at this many points, so that a wild `seg` from a file cannot
// exhaust memory; the segment spin edit never comes near it.
inline constexpr int MaxEllipseSegments = 8192;

// Every function below works in the view coordinates of one mapping: a paint passes its
// buffer's, and the forms without one take the layer's own view's.
ViewMapping MappingOf(const TLayerX& layer);

// The outline builders, one per kind. Each returns false when the layer must not paint at all.
bool BuildRectangleOutline(TLayerX& layer, const ViewMapping& mapping);
bool BuildEllipseOutline(TLayerX& layer, const ViewMapping& mapping);
bool BuildPolygonOutline(TLayerX& layer, const ViewMapping& mapping);
bool BuildLineOutline(TLayerX& layer, const LineToolState& tool, const ViewMapping& mapping);
bool BuildControlPointOutline(TLayerX& layer, const ViewMapping& mapping);
inline bool BuildRectangleOutline(TLayerX& layer)
{
    return BuildRectangleOutline(layer, MappingOf(layer));
}
inline bool BuildEllipseOutline(TLayerX& layer)
{
    return BuildEllipseOutline(layer, MappingOf(layer));
}
inline bool BuildPolygonOutline(TLayerX& layer)
{
    return BuildPolygonOutline(layer, MappingOf(layer));
}
inline bool BuildLineOutline(TLayerX& layer, const LineToolState& tool)
{
    return BuildLineOutline(layer, tool, MappingOf(layer));
}
inline bool BuildControlPointOutline(TLayerX& layer)
{
    return BuildControlPointOutline(layer, MappingOf(layer));
}

// The four points of a line of width `width` from the press point to the mouse point.
FixedContour LineOutline(QPoint down, QPoint move, int width);

// Scales and moves every contour of `poly` so that its bounds fill the adjusted location
// (rounded to whole pixels). Nothing changes when the location is under 2 pixels wide or
// high; a contour of zero width or height is left as it is.
void FitOutlineToLocation(TLayerX& layer, const ViewMapping& mapping);
inline void FitOutlineToLocation(TLayerX& layer)
{
    FitOutlineToLocation(layer, MappingOf(layer));
}

// Sets Location from the bounds of the first contour of `poly`, mapped back from view to
// canvas coordinates. An empty first contour changes nothing.
void LocationFromOutline(TLayerX& layer, const ViewMapping& mapping);
inline void LocationFromOutline(TLayerX& layer)
{
    LocationFromOutline(layer, MappingOf(layer));
}

// Paint steps 1 and 2: takes the basic outline when layerbsc_struct_flag is 0, then rotates
// when frotationangle is set (and the outline is neither edited nor user-defined), and again
// when opt_flag is 1.
void ApplyBasicOutlineAndRotation(TLayerX& layer, const ViewMapping& mapping);
inline void ApplyBasicOutlineAndRotation(TLayerX& layer)
{
    ApplyBasicOutlineAndRotation(layer, MappingOf(layer));
}

// Rotates the outline about the centre of the adjusted location by frotationangle degrees
// (clockwise on screen), starting from bsc_polyinfo when structchanged, else from `poly`.
void RotateOutline(TLayerX& layer, const ViewMapping& mapping);
inline void RotateOutline(TLayerX& layer)
{
    RotateOutline(layer, MappingOf(layer));
}
