#pragma once
// The one paint of a 2D project's content: the canvas and every visible layer, bottom to top.
// The view on screen, the preview, the composite, the alpha map, the command-line tool and
// the benchmarks all go through PaintComposite, so they cannot drift apart. Overlays (grid,
// selection frame) are the view's and never part of it, and nothing here changes the zoom,
// the selection or any layer setting of the project.
//
//   QImage picture = RenderComposite(project.Content(), project.Size());      // 1:1
//   QImage map = RenderComposite(project.Content(), size, AlphaMapStyle{clBlack, true, false});

#include "platform/graphics2d/color.h"

#include <QImage>
#include <QSize>
#include <optional>

class ImageViewModel;
class PaintBuffer;
class Project2D;

// The alpha-map look of a composite: the canvas becomes black, or, with includeBackground,
// white except where it has the transparent colour (red, green and blue equal); every layer
// paints its silhouette in white (see SilhouetteStyle); without includeObjectTransparency
// every opacity counts as 255.
struct AlphaMapStyle {
    TColor transparentColor = clBlack;
    bool includeBackground = true;
    bool includeObjectTransparency = false;
};

// Paints canvas and visible layers into the buffer at the buffer's mapping (zoom and scroll),
// in the alpha-map look when one is given. The background around the canvas is the caller's.
void PaintComposite(ImageViewModel& content, PaintBuffer& buffer,
                    const std::optional<AlphaMapStyle>& alphaMap = std::nullopt);

// A new Format_ARGB32 picture of `size` with the canvas stretched over its width (1:1 when
// size is the canvas size): transparent where the canvas does not reach, or black in the
// alpha-map look.
QImage RenderComposite(ImageViewModel& content, QSize size,
                       const std::optional<AlphaMapStyle>& alphaMap = std::nullopt);
QImage RenderComposite(Project2D& project, QSize size,
                       const std::optional<AlphaMapStyle>& alphaMap = std::nullopt);
