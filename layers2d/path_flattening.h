#pragma once
// Turning a bezier path into a polyline that can be filled.
//
// Each segment is split at its middle until the Manhattan length of a piece's control
// polygon is within the flatness tolerance; pieces whose control points lie wholly outside
// the clip rectangle are not split at all. The work buffer belongs to the call (nothing is shared
// between calls), but grows as the original shared one did: 512 points at start, 512 more
// whenever the emitted points reach half its capacity minus 4, up to a fixed cap beyond which
// pieces are emitted without further splitting.

#include "layers2d/curve_smoothing.h"
#include "platform/graphics2d/fixed_point.h"

#include <vector>

// Flatness tolerance: 8 pixels in fixed units.
inline constexpr std::int64_t FlatnessTolerance = 8 * 65536;

// Largest capacity the work buffer may grow to, in emitted points.
inline constexpr std::int64_t MaxFlattenBuffer = std::int64_t(1) << 22;

struct FlattenResult {
    // P0 and the end point of every final piece.
    std::vector<FixedPoint> polyline;
    // Every point of the path lies outside the clip rectangle on the same side: nothing of it
    // can show.
    bool outsideClip = false;
};

// Flattens a path against the clip rectangle (fixed units, the bounds of the target
// picture). A path of one point or less, or whose length minus one is not a multiple of 3,
// gives an empty polyline.
FlattenResult FlattenPath(const BezierPath& path, const FixedRect& clip);
