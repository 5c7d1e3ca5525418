#pragma once
// Test shorthand: a contour written in pixel coordinates.

#include "platform/graphics2d/fixed_polygon.h"

#include <initializer_list>
#include <utility>

inline FixedContour Pixels(std::initializer_list<std::pair<double, double>> points)
{
    FixedContour c;
    for (const auto& [x, y] : points) {
        c.push_back(Fixed(x, y));
    }
    return c;
}
