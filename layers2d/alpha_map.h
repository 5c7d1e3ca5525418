#pragma once
// The transparency mask of a whole 2D project, as the export and picture-save commands use it:
// white is opaque, black transparent.

#include "platform/graphics2d/color.h"

#include <QImage>

class ImageViewModel;

// Renders the alpha map of the view's canvas and layers at 1:1 into a new Format_ARGB32
// picture the size of `picture`.
//
// With onlyTransparentColor the map is just black where `picture` has the transparent colour
// (red, green and blue equal) and white elsewhere. Otherwise the canvas becomes black and
// white (by the transparent colour with includeBackground, all black without), every shape
// paints in white (its solid fill replacing gradient and picture fills), picture layers paint
// their alpha map or their own alpha in white, and without includeObjectTransparency every
// opacity counts as 255. Canvas and layers are given back exactly as they were, also when
// painting fails.
QImage RenderAlphaMap(const QImage& picture, TColor transparentColor, bool includeBackground,
                      bool includeObjectTransparency, ImageViewModel& view,
                      bool onlyTransparentColor);
