/*
 * Converts doubles to 16.16 fixed and to int32 with round-to-nearest-even and saturation; Fixed
 * scales by 65536 before rounding.
 */
#include "platform/graphics2d/fixed_point.h"

#include <cmath>
#include <limits>

std::int32_t RoundToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // nearbyint uses the default rounding mode: to nearest, ties to even.
    const double rounded = std::nearbyint(value);
    // Clamping before the cast keeps out-of-range values and infinities defined: 3e9 gives
    // 2147483647.
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(rounded);
}

TFixed Fixed(double value)
{
    // 1.5 gives 98304; 1/131072 scales to 0.5, which ties to even and gives 0.
    return RoundToInt(value * 65536.0);
}

FixedPoint Fixed(double x, double y)
{
    return {Fixed(x), Fixed(y)};
}

TFixed SaturateFixed(std::int64_t value)
{
    if (value > std::numeric_limits<TFixed>::max()) {
        return std::numeric_limits<TFixed>::max();
    }
    if (value < std::numeric_limits<TFixed>::min()) {
        return std::numeric_limits<TFixed>::min();
    }
    return static_cast<TFixed>(value);
}
