#pragma once
// The transparency mask of a whole 2D project, as the export and picture-save commands use it:
// white is opaque, black transparent.

#include "platform/graphics2d/color.h"

#include <QImage>

class ImageViewModel;
class Project2D;

// Renders the alpha map of the view's canvas and layers at 1:1 into a new Format_ARGB32
// picture the size of `picture`.
//
// With onlyTransparentColor the map is just black where `picture` has the transparent colour
// (red, green and blue equal) and white elsewhere. Otherwise it is the composite in the
// alpha-map look (project_composite.h): the canvas black and white (by the transparent colour
// with includeBackground, all black without), every shape in white (its solid fill replacing
// gradient and picture fills), picture layers their alpha map or their own alpha in white,
// and without includeObjectTransparency every opacity 255. Nothing of the view changes, and a
// pending flatten waits for the next real paint.
QImage RenderAlphaMap(const QImage& picture, TColor transparentColor, bool includeBackground,
                      bool includeObjectTransparency, ImageViewModel& view,
                      bool onlyTransparentColor);

// The same with the project's own alpha-map options; opaque white when "generate" is off.
QImage RenderAlphaMap(const QImage& picture, Project2D& project);

// Black where the colour is `key` (red, green and blue compared), opaque white elsewhere.
QImage ColourKeyMask(const QImage& source, QRgb key);

// Gives every pixel of `picture` (made Format_ARGB32) the alpha of the grey map's pixel at
// the same place: (red + green + blue) / 3, where 253 and 254 count as 255 so that a map
// saved with a little noise in its white still means opaque. The colour bytes stay as they
// are; places outside the map read as white.
void AlphaFromGreyMap(QImage& picture, const QImage& greyMap);

// A layer's alpha map as it is kept in memory: Format_Grayscale8, a quarter of the bytes,
// when it is Format_ARGB32 and every pixel opaque grey; otherwise `map` as it is, so nothing read
// is lost.
QImage CompactAlphaMap(QImage map);

// The alpha map in the 32-bit form it is saved and compared in: a grey map as opaque
// Format_ARGB32, any other picture as it is.
QImage ExpandedAlphaMap(const QImage& map);
