#pragma once
// Filling and outlining fixed-point polygons through QPainter.

#include "platform/graphics2d/fixed_polygon.h"

#include <QBrush>
#include <QRgb>

class QPainter;

// Fills all contours together with the brush, by the polygon's fill mode, antialiased when
// the polygon says so. A polygon without points paints nothing.
void FillPolygon(QPainter& painter, const FixedPolygon& polygon, const QBrush& brush);

// The same for a list of contours with explicit settings.
void FillContours(QPainter& painter, const std::vector<FixedContour>& contours, FillMode fillMode,
                  bool antialiased, const QBrush& brush);

// A one-pixel line along every contour, closed.
void DrawContourLines(QPainter& painter, const FixedPolygon& polygon, QRgb color, bool antialiased);
