#pragma once

#include <QString>
#include <cstdint>

// Colour depth of one icon image. The values are stored and compared as numbers (sorting,
// IsValidSize), so they are fixed.
enum TIconPixelKind : std::uint8_t {
    ipk1Bit = 0,     // 2 colours, palette "ICOCOLORTABLE2"
    ipk4Bit = 1,     // 16 colours, palette "ICOCOLORTABLE16"
    ipk8Bit = 2,     // 256 colours, palette "ICOCOLORTABLE256"
    ipk8BitGray = 3, // 256 greys, palette "ICOCOLORTABLE256GRAY"
    ipk24Bit = 4,    // blue, green, red
    ipk32Bit = 5,    // blue, green, red, alpha
};

constexpr int IconPixelKindCount = 6;

// Bits per pixel written for a kind: 1, 4, 8, 8, 24, 32.
constexpr int IconBitsPerPixel(TIconPixelKind kind)
{
    constexpr int bits[IconPixelKindCount] = {1, 4, 8, 8, 24, 32};
    return bits[kind];
}

// Palette entries of a kind: 2, 16, 256, 256, then 0 for the direct-colour kinds.
constexpr int IconPaletteSize(TIconPixelKind kind)
{
    constexpr int sizes[IconPixelKindCount] = {2, 16, 256, 256, 0, 0};
    return sizes[kind];
}

// Resource name of a paletted kind's built-in table; empty for kinds 4 and 5.
inline QString IconPaletteTableName(TIconPixelKind kind)
{
    switch (kind) {
    case ipk1Bit:
        return QStringLiteral("ICOCOLORTABLE2");
    case ipk4Bit:
        return QStringLiteral("ICOCOLORTABLE16");
    case ipk8Bit:
        return QStringLiteral("ICOCOLORTABLE256");
    case ipk8BitGray:
        return QStringLiteral("ICOCOLORTABLE256GRAY");
    default:
        return {};
    }
}

// An image's size and depth as icon lists show them: "32x32x256 colors", "48x48x32 bit",
// "16x16x8 bitGray".
inline QString IconFormatText(TIconPixelKind kind, int width, int height)
{
    QString depth;
    if (kind == ipk8BitGray)
        depth = QStringLiteral("8 bitGray");
    else if (IconPaletteSize(kind) > 0)
        depth = QStringLiteral("%1 colors").arg(IconPaletteSize(kind));
    else
        depth = QStringLiteral("%1 bit").arg(IconBitsPerPixel(kind));
    return QStringLiteral("%1x%2x%3").arg(width).arg(height).arg(depth);
}

// Row length in bytes of a bottom-up device-independent bitmap: padded to 4 bytes.
constexpr std::int64_t DibStride(std::int64_t width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}
