#pragma once
// Colour values as the layer fields store them, and their conversion to ARGB pixels.
//
// A colour value is 0x00BBGGRR (red in the low byte). A value with the top bit set names a
// system colour by its low byte (so system colours are negative as int32); it is resolved
// through the table of the platform's system colours when painted.

#include <QRgb>
#include <array>
#include <cstdint>
#include <functional>

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// Number of entries in the system colour table (indices 0..30).
inline constexpr int SystemColorCount = 31;

constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index & 0xFF));
}
constexpr bool IsSystemColor(TColor color)
{
    return color < 0;
}

constexpr TColor RgbToColor(int red, int green, int blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
inline TColor RgbToColor(QRgb rgb)
{
    return RgbToColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// The colour as ARGB with alpha 255; a system colour is looked up first (an index beyond the
// table gives black).
QRgb opaque(TColor color);

// opaque(color) with its alpha replaced by alpha clamped to 0..255.
QRgb withAlpha(TColor color, int alpha);

// The platform's system colours: by default taken from the application palette (fixed
// classic values when no application exists). Tests may install their own table.
using SystemColorTable = std::array<QRgb, SystemColorCount>;
SystemColorTable DefaultSystemColorTable();
void SetSystemColorTable(const SystemColorTable& table);
void ResetSystemColorTable();
