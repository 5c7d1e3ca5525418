#pragma once
// 16.16 fixed-point numbers: the coordinate type of every outline, in view pixels.
//
// Conversions round to nearest with ties to even and saturate at the limits of the type, so a
// wild value (a huge size, infinity, NaN read from a file) never becomes undefined behaviour.

#include <cstdint>

using TFixed = std::int32_t;

inline constexpr TFixed FixedOne = 65536;

struct FixedPoint {
    TFixed X = 0;
    TFixed Y = 0;
    friend bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

struct FixedRect {
    TFixed Left = 0;
    TFixed Top = 0;
    TFixed Right = 0;
    TFixed Bottom = 0;
    friend bool operator==(const FixedRect&, const FixedRect&) = default;
};

// Round to nearest, ties to even; saturates to the int32 range, NaN gives 0.
std::int32_t RoundToInt(double value);

// Fixed(x) = round(x * 65536), saturating.
TFixed Fixed(double value);
FixedPoint Fixed(double x, double y);

// (a * b) >> 16 on the 64-bit product (the shift floors negative products).
inline TFixed FixedMul(TFixed a, TFixed b)
{
    return static_cast<TFixed>((static_cast<std::int64_t>(a) * b) >> 16);
}

// Also takes 64-bit differences of fixed values, which may exceed the fixed range.
inline double FixedToReal(std::int64_t value)
{
    return static_cast<double>(value) / 65536.0;
}

// The fixed value rounded to whole pixels.
inline std::int32_t FixedToPixel(TFixed value)
{
    return RoundToInt(value / 65536.0);
}

// Clamps a 64-bit intermediate back into the fixed range.
TFixed SaturateFixed(std::int64_t value);
