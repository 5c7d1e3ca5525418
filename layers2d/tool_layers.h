#pragma once
// The layers the drawing tools of the 2D window make: a new layer on top of the project's
// stack, named after the tool and the number of layers, centred on a canvas point, with the
// fields each tool sets.

#include "layers2d/layer_enums.h"

#include <QPoint>
#include <QSize>
#include <QString>

class ImageViewModel;
class TLayerX;

enum class ToolLayer { Ellipse, Rectangle, Text, Polygon, Line };

// A new layer of the tool's kind and fields (paint handler left to the caller), located at
// (centre - half, centre + half) in canvas pixels, where half is a quarter of the project
// size for ellipse, rectangle and text and half of it for polygon and line. Its name is the
// tool's prefix followed by `count`, the number of layers the window counts after adding
// it (overlays included).
TLayerX* CreateToolLayer(ImageViewModel& project, ToolLayer tool, QSize projectSize, QPoint centre,
                         int count);

// The tool's name prefix ("Ellipse Layer", "Rect Layer", "Text Layer", "Polygon_Layer",
// "Line_Layer").
QString ToolLayerPrefix(ToolLayer tool);
