#pragma once
// Polygons in 16.16 fixed point: a list of contours with their drawing settings.
//
//   FixedPolygon p;                  // one empty contour, closed, even-odd
//   p.Add(Fixed(2, 2)); p.Add(Fixed(18, 2)); p.Add(Fixed(18, 8));
//   FixedPolygon band = p.Outline().Grow(Fixed(2.0), 0.5);   // a 4 px wide stroke
//
// Grow and Outline are the library's polygon offset; their exact rules matter because the
// stroke and shadow pixels follow from them.

#include "platform/graphics2d/fixed_point.h"

#include <vector>

enum class FillMode {
    Alternate, // even-odd
    Winding,   // non-zero
};

using FixedContour = std::vector<FixedPoint>;

class FixedPolygon {
public:
    // The contours in order; a new polygon has one empty contour to which Add appends.
    std::vector<FixedContour> contours{FixedContour{}};
    bool closed = true;
    FillMode fillMode = FillMode::Alternate;
    bool antialiased = false;

    // Leaves one empty contour; the drawing settings stay.
    void Clear();
    // Appends to the last contour.
    void Add(FixedPoint point);
    // Starts a new, empty contour.
    void NewLine();

    int PointCount() const;
    bool IsEmpty() const { return PointCount() == 0; }
    // The first contour (empty when there is none).
    const FixedContour& FirstContour() const;
    FixedContour& FirstContour();

    // Bounds of all points; all zero for an empty polygon.
    FixedRect BoundsRect() const;

    // Copies closed, fill mode and antialiased from another polygon.
    void CopySettingsFrom(const FixedPolygon& other);

    // The settings of this polygon and all points of all contours, in order, in one contour.
    FixedPolygon Merged() const;

    // Every non-empty contour followed by the same contour reversed: grown, it becomes a band
    // centred on the original edges.
    FixedPolygon Outline() const;

    // Offsets every contour of more than one point by delta (fixed units) along the edge
    // normals (dy, -dx)/|(dx, dy)|. sharpness is clamped to 0..0.99; a corner is mitred when
    // (u . (u + w)) / delta exceeds round((1 - sharpness) * delta), bevelled otherwise, so at
    // sharpness 0.5 corners turning less than 120 degrees are mitred. A zero-length edge keeps
    // the previous normal; a bevel whose two points coincide gives one point. The result keeps
    // this polygon's settings.
    FixedPolygon Grow(TFixed delta, double sharpness) const;
};
