/*
 * Decodes a BMP file held in memory into a QImage. readHeader checks the file and information
 * headers and gathers the size, depth, compression, bit-field masks and where the palette starts.
 * decodeBmp then checks the size against the limits, reads the palette, settles the pixel offset
 * and makes sure every row lies inside the file. Only after that does it allocate the picture and
 * convert each pixel. Bit-field pixels go through Channel, which rescales each masked field to
 * 0..255, and every failure throws BmpError through fail.
 */
#include "platform/imaging/bmp_codec.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

// Assembles width bytes starting at at, least significant first, so bytes 0x34 0x12 with width 2
// give 0x1234; callers make sure the bytes lie inside the array.
std::uint32_t le(const QByteArray& bytes, qint64 at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

[[noreturn]] void fail(const QString& what)
{
    throw BmpError(QStringLiteral("The bitmap cannot be read: %1.").arg(what));
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t maximum = 0;

    // For mask 0x7C00, shift is 10, the field 0x1F is 5 bits wide and maximum is 31. A zero mask
    // leaves maximum at 0, and operator() returns before it would divide by it.
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (mask) {
            shift = std::countr_zero(mask);
            maximum = (std::uint64_t(1) << std::bit_width(mask >> shift)) - 1;
        }
    }
    int operator()(std::uint32_t pixel, int absent) const
    {
        if (!mask)
            return absent;
        const std::uint64_t value = (pixel & mask) >> shift;
        // Rounds to the nearest of 0..255: a 5-bit value of 16 gives (16 × 255 + 15) / 31 = 132,
        // and 31 gives 255.
        return int((value * 255 + maximum / 2) / maximum);
    }
};

struct Header {
    std::uint32_t headerSize = 0;
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha
    bool hasMasks = false;
    qint64 paletteOffset = 0;
    int paletteEntrySize = 4;
};

Header readHeader(const QByteArray& file)
{
    const qint64 size = file.size();
    // The file must hold at least the 14-byte file header and the 12 bytes of the smallest
    // information header, and must start with BM.
    if (size < kFileHeaderSize + 12 || file[0] != 'B' || file[1] != 'M')
        fail(QStringLiteral("it is not a BMP file"));
    Header h;
    h.headerSize = le(file, 14, 4);
    switch (h.headerSize) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        break;
    default:
        fail(QStringLiteral("its information header of %1 bytes is unknown").arg(h.headerSize));
    }
    // Once this holds, every later read from the information header itself stays inside the file.
    if (kFileHeaderSize + h.headerSize > size)
        fail(QStringLiteral("the file ends inside its header"));
    // The 12-byte header has unsigned 16-bit sizes, so such a picture is always bottom-up, and its
    // palette entries are three bytes.
    if (h.headerSize == 12) {
        h.width = le(file, 18, 2);
        h.height = le(file, 20, 2);
        h.bitCount = int(le(file, 24, 2));
        h.paletteEntrySize = 3;
    } else {
        // Width is read signed, so a negative value is refused in decodeBmp. A negative height
        // marks rows stored top to bottom.
        h.width = static_cast<std::int32_t>(le(file, 18, 4));
        const auto rawHeight = static_cast<std::int32_t>(le(file, 22, 4));
        if (rawHeight == std::numeric_limits<std::int32_t>::min())
            fail(QStringLiteral("its height is invalid"));
        h.topDown = rawHeight < 0;
        h.height = rawHeight < 0 ? -qint64(rawHeight) : qint64(rawHeight);
        h.bitCount = int(le(file, 28, 2));
        h.compression = le(file, 30, 4);
        h.colorsUsed = le(file, 46, 4);
    }
    h.paletteOffset = kFileHeaderSize + h.headerSize;

    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        fail(QStringLiteral("%1 bits per pixel are not supported").arg(h.bitCount));
    }
    const bool bitfields = h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
    // Only uncompressed pixels are accepted: BI_RGB at any depth, or bit fields at 16 or 32 bits.
    if (h.compression != kBiRgb && !(bitfields && (h.bitCount == 16 || h.bitCount == 32)))
        fail(QStringLiteral("compression %1 is not supported").arg(h.compression));

    if (bitfields) {
        h.hasMasks = true;
        // A 40-byte header is followed by its masks; larger headers hold them inside.
        int count = 4;
        // A 40-byte header is followed by three masks, or four for the alpha variant. The palette
        // offset moves past them so that a default pixel offset lands after them.
        if (h.headerSize == 40) {
            count = h.compression == kBiAlphaBitfields ? 4 : 3;
            if (h.paletteOffset + 4 * count > size)
                fail(QStringLiteral("the file ends inside its colour masks"));
            h.paletteOffset += 4 * count;
        } else if (h.headerSize == 52) {
            count = 3;
        }
        for (int i = 0; i < count; ++i)
            h.masks[size_t(i)] = le(file, 54 + 4 * i, 4);
    } else if (h.bitCount == 16) {
        // A 16-bit BI_RGB picture uses five bits each for red, green and blue.
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
        h.hasMasks = true;
    }
    return h;
}

} // namespace

QImage decodeBmp(const QByteArray& file, const BmpLimits& limits)
{
    const Header h = readHeader(file);
    const qint64 size = file.size();
    if (h.width <= 0 || h.height <= 0)
        fail(QStringLiteral("its size %1 x %2 is invalid").arg(h.width).arg(h.height));
    // Each side is below 2^31 here, so the product cannot overflow qint64.
    if (h.width > limits.maxSide || h.height > limits.maxSide ||
        h.width * h.height > limits.maxPixels)
        fail(QStringLiteral("its size %1 x %2 is larger than accepted: at most %3 pixels on a "
                            "side and %4 pixels in all")
                 .arg(h.width)
                 .arg(h.height)
                 .arg(limits.maxSide)
                 .arg(limits.maxPixels));

    // Zero means the writer left the offset out, so it is placed right after the palette or the
    // header.
    qint64 pixelOffset = le(file, 10, 4);

    // Palette: zero-filled, so an index past the entries read gives black. Writers that
    // leave out unused entries are common, so it ends where the pixels begin.
    std::array<QRgb, 256> palette{};
    // qRgb sets alpha to 255, so entries that are never read stay opaque black rather than zero.
    palette.fill(qRgb(0, 0, 0));
    if (h.bitCount <= 8) {
        const qint64 maximum = qint64(1) << h.bitCount;
        // colorsUsed of 0 means the full 2^bitCount entries, and the count is then cut to what
        // fits before the pixels: with the palette at 54 and pixels at 118, an 8-bit picture reads
        // (118 − 54) / 4 = 16 entries.
        qint64 entries = h.colorsUsed == 0 ? maximum : std::min<qint64>(h.colorsUsed, maximum);
        if (pixelOffset >= h.paletteOffset)
            entries = std::min(entries, (pixelOffset - h.paletteOffset) / h.paletteEntrySize);
        if (h.paletteOffset + entries * h.paletteEntrySize > size)
            fail(QStringLiteral("the file ends inside its palette"));
        for (qint64 i = 0; i < entries; ++i) {
            const qint64 at = h.paletteOffset + i * h.paletteEntrySize;
            palette[size_t(i)] = qRgb(static_cast<unsigned char>(file[at + 2]),
                                      static_cast<unsigned char>(file[at + 1]),
                                      static_cast<unsigned char>(file[at]));
        }
        if (pixelOffset == 0)
            pixelOffset = h.paletteOffset + entries * h.paletteEntrySize;
    } else if (pixelOffset == 0) {
        pixelOffset = h.paletteOffset;
    }

    // Rows are padded to whole 32-bit words: a 3-pixel 24-bit row takes (72 + 31) / 32 × 4 = 12
    // bytes, and a 10-pixel 1-bit row takes 4.
    const qint64 stride = ((h.width * h.bitCount + 31) / 32) * 4;
    // The test is written as size − pixelOffset so it cannot overflow; once it passes, every row
    // read below lies inside the file.
    if (pixelOffset < kFileHeaderSize + h.headerSize || pixelOffset > size ||
        stride * h.height > size - pixelOffset)
        fail(QStringLiteral("its pixel data lies outside the file"));

    const bool hasAlpha = h.bitCount == 32;
    QImage image(int(h.width), int(h.height),
                 hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        fail(QStringLiteral("there is not enough memory for it"));

    std::array<std::uint32_t, 4> masks = h.masks;
    // A 32-bit bit-field picture that names no alpha mask and leaves the top byte unused takes its
    // alpha from that byte, as BI_RGB pixels do.
    if (hasAlpha && h.hasMasks && masks[3] == 0 &&
        ((masks[0] | masks[1] | masks[2]) & 0xFF000000u) == 0)
        masks[3] = 0xFF000000u;
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

    const auto* pixels = reinterpret_cast<const unsigned char*>(file.constData() + pixelOffset);
    for (qint64 y = 0; y < h.height; ++y) {
        // A bottom-up file stores the last row first, so output row y reads file row height − 1 −
        // y.
        const unsigned char* row = pixels + (h.topDown ? y : h.height - 1 - y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < h.width; ++x) {
            switch (h.bitCount) {
            case 1:
                // The leftmost pixel is the most significant bit; at 4 bits it is the high nibble.
                out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                break;
            case 8:
                out[x] = palette[row[x]];
                break;
            case 16: {
                const std::uint32_t p = row[2 * x] | (row[2 * x + 1] << 8);
                out[x] = qRgb(red(p, 0), green(p, 0), blue(p, 0));
                break;
            }
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: {
                const unsigned char* p = row + 4 * x;
                if (!h.hasMasks) {
                    out[x] = qRgba(p[2], p[1], p[0], p[3]);
                } else {
                    const std::uint32_t v =
                        p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
                    out[x] = qRgba(red(v, 0), green(v, 0), blue(v, 0), alpha(v, 255));
                }
            }
            }
        }
    }
    return image;
}
