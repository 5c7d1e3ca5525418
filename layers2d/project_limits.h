#pragma once
// What a 2D project may hold. The studio makes nothing past these limits (new project,
// change of resolution, canvas resize), Save2DProject refuses to write past them and
// Load2DProject refuses to read past them: whatever the studio lets a user make can be
// saved and opened again.
//
//   CheckCanvasSize(width, height);   // throws ProjectLimitError naming the limit

#include "platform/base/orlanda_error.h"

#include <QtGlobal>

struct ProjectLimits {
    int maxLayers = 2500;
    // Of the canvas and of every picture a layer holds: per side and in all.
    int maxSide = 16384;
    qint64 maxPixels = qint64(8192) * 8192;
    // The pictures of all layers together.
    qint64 maxLayerPixels = qint64(1) << 28;
    // The archive: the canvas, the description and four pictures per layer.
    int maxEntries = 4 * 2500 + 2;
    qint64 maxEntryBytes = qint64(512) << 20;
    // The file, and its entries unpacked.
    qint64 maxBytes = qint64(2) << 30;
    // The layer description: the maximum of layers at 64 keys take about 3 MiB.
    qint64 maxDescriptionBytes = qint64(16) << 20;
};

inline constexpr ProjectLimits kProjectLimits{};

// A project, or a size asked for, past ProjectLimits.
class ProjectLimitError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// A size field's value in whole pixels (ties to even), kept within int so that a value
// the Enter rule has grown without bound is still reported as it was asked for.
int RoundedSide(double value);

// Whether a picture of this size is within the limits per side and in all.
bool PictureSizeFits(qint64 width, qint64 height, const ProjectLimits& limits = kProjectLimits);

// Throws ProjectLimitError unless width by height is a canvas a project may have: at least
// 1 by 1 pixel, at most maxSide pixels on a side and maxPixels in all.
void CheckCanvasSize(int width, int height, const ProjectLimits& limits = kProjectLimits);
