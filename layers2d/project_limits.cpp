/*
 * Rounds and checks picture and canvas sizes against ProjectLimits. The static asserts tie the
 * default limits together, so that changing one of them cannot silently break another.
 */
#include "layers2d/project_limits.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

// A picture at the pixel limit is a 32-bit BMP of 4 bytes a pixel plus its headers.
static_assert(kProjectLimits.maxPixels * 4 + 54 <= kProjectLimits.maxEntryBytes);
// The two extra entries are the canvas picture and the layer description.
static_assert(kProjectLimits.maxEntries == 4 * kProjectLimits.maxLayers + 2);
// With 16384 on a side, a square picture reaches maxPixels before maxSide, so the pixel total is
// the binding limit for large square pictures.
static_assert(qint64(kProjectLimits.maxSide) * kProjectLimits.maxSide >= kProjectLimits.maxPixels);

int RoundedSide(double value)
{
    // NaN becomes 0, which CheckCanvasSize then rejects as smaller than 1 pixel.
    if (std::isnan(value))
        return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    // Clamping before the cast keeps huge values and infinities in int range. In the default
    // rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return int(std::clamp(std::nearbyint(value), -kMax, kMax));
}

bool PictureSizeFits(qint64 width, qint64 height, const ProjectLimits& limits)
{
    // The side tests come first, so the product is computed only for sides up to maxSide and stays
    // within qint64.
    return width <= limits.maxSide && height <= limits.maxSide &&
           width * height <= limits.maxPixels;
}

void CheckCanvasSize(int width, int height, const ProjectLimits& limits)
{
    // Checked here because PictureSizeFits tests only upper bounds.
    if (width < 1 || height < 1)
        throw ProjectLimitError(QStringLiteral("The canvas must be at least 1 by 1 pixel."));
    if (!PictureSizeFits(width, height, limits))
        throw ProjectLimitError(QStringLiteral("The canvas size %1 x %2 is too large: a canvas "
                                               "can have at most %3 pixels on a side and %4 "
                                               "pixels in all.")
                                    .arg(width)
                                    .arg(height)
                                    .arg(limits.maxSide)
                                    .arg(limits.maxPixels));
}
