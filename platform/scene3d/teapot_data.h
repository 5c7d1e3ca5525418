#pragma once

// The control points of the classic bicubic teapot, in its own units (z up, height 3.15,
// spout towards +x). Each patch is given for one quadrant (or one half) of the pot and is
// mirrored into the others. Unmirrored, every patch faces outwards along the cross product
// of its derivatives along a row and down the rows.

#include <array>

namespace orlanda::scene3d::teapot_data {

struct Patch {
    std::array<int, 16> points; // 4 rows of 4 indices into kPoints
    bool mirrorX;               // also mirrored across x = 0 (four copies instead of two)
};

extern const std::array<std::array<float, 3>, 127> kPoints;
extern const std::array<Patch, 10> kPatches;
// The flat ring where the lid rests on the lip (between the lid's edge at radius 1.3 and
// the lip at 1.4, height 2.4): the classic patches leave a gap there.
extern const Patch kSeat;

} // namespace orlanda::scene3d::teapot_data
