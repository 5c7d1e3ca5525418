#pragma once
// Whole-layer operations of the 2D model: duplicating a layer and resizing the canvas.

#include "platform/graphics2d/color.h"

class ImageViewModel;
class TLayerX;

// A copy of source on top of target's layer stack (source's own view when target is null),
// named source's name followed by "_copy". Every stored field is copied except the basic
// outline and its flag, opt_flag, opt2_flag, ctrlselfid and the owner layer, which keep their
// construction values (so the copy takes a fresh basic outline at its first paint); the
// outline's contours are merged into one; editingstructure is cleared; the copy is visible,
// scaled and takes mouse input. The caller installs the copy's paint handler.
TLayerX* Duplicate(const TLayerX& source, ImageViewModel* target = nullptr);

// Throws ProjectLimitError when the view holds as many layers as a project may, so nothing
// is added that the project file would refuse.
void CheckRoomForLayer(const ImageViewModel& view);

// Changes the canvas to newWidth by newHeight. With stretch, the old canvas is scaled
// (bilinear when smooth, nearest pixel otherwise); without it, the new canvas is filled with
// canvasColor and the old one is copied unscaled, centred at ((newWidth - oldWidth) div 2,
// (newHeight - oldHeight) div 2) and cropped when smaller. With scaleLayers, every layer's
// location is scaled by newWidth / oldWidth and newHeight / oldHeight; every layer's
// fwidth2d and fheight2d become the new size.
// Throws ProjectLimitError, changing nothing, for a size below 1 pixel or past ProjectLimits.
void ResizeCanvas(ImageViewModel& view, int newWidth, int newHeight, bool scaleLayers, bool smooth,
                  bool stretch, TColor canvasColor);
