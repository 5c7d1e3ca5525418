/*
 * Encodes a QImage as an uncompressed BMP in memory, either 32-bit with alpha or opaque as 8-bit
 * paletted or 24-bit. Both encoders check the size first. They then build the two headers and a
 * zero-filled palette space with headers, and append the rows bottom-up. putLe writes each
 * multi-byte field little-endian at a fixed offset, whatever the machine's byte order.
 */
#include "platform/imaging/bmp_codec.h"

#include <bit>
#include <cstring>

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kInfoHeaderSize = 40;

// Writes bytes least significant first; any bits above width bytes are dropped.
void putLe(QByteArray& out, qsizetype at, int width, std::uint32_t value)
{
    for (int i = 0; i < width; ++i)
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Refuses a picture past the limits before anything is converted or allocated; within them
// every size below fits the format's 32-bit fields.
void checkSize(const QImage& image, const BmpLimits& limits)
{
    const qint64 width = image.width();
    const qint64 height = image.height();
    // Sides are qint64 here, so the pixel count cannot overflow.
    if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
        throw BmpError(QStringLiteral("The picture of %1 x %2 pixels cannot be written as a "
                                      "bitmap: at most %3 pixels on a side and %4 pixels in "
                                      "all are allowed.")
                           .arg(width)
                           .arg(height)
                           .arg(limits.maxSide)
                           .arg(limits.maxPixels));
}

qint64 rowStride(qint64 width, int bitCount)
{
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits take (120 + 31) / 32 × 4 = 16
    // bytes, one of them padding.
    return ((width * bitCount + 31) / 32) * 4;
}

// Fields left zero include compression, so the file is BI_RGB, and the resolution fields. A
// positive height makes the rows bottom-up. For a 2 × 2 picture at 32 bits, the pixels start at 54
// and the file size is 54 + 16 = 70.
QByteArray headers(qint64 width, qint64 height, int bitCount, int paletteEntries, qint64 imageSize)
{
    const qint64 pixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * qint64(paletteEntries);
    QByteArray out(pixelOffset, '\0');
    out[0] = 'B';
    out[1] = 'M';
    putLe(out, 2, 4, static_cast<std::uint32_t>(pixelOffset + imageSize));
    putLe(out, 10, 4, static_cast<std::uint32_t>(pixelOffset));
    putLe(out, 14, 4, kInfoHeaderSize);
    putLe(out, 18, 4, static_cast<std::uint32_t>(width));
    putLe(out, 22, 4, static_cast<std::uint32_t>(height));
    putLe(out, 26, 2, 1);
    putLe(out, 28, 2, static_cast<std::uint32_t>(bitCount));
    putLe(out, 34, 4, static_cast<std::uint32_t>(imageSize));
    putLe(out, 46, 4, static_cast<std::uint32_t>(paletteEntries));
    return out;
}

} // namespace

QByteArray encodeBmp32(const QImage& image, const BmpLimits& limits)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    checkSize(image, limits);
    // ARGB32 is not premultiplied, so the alpha bytes written are the picture's own.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const qint64 width = source.width();
    const qint64 height = source.height();
    // Four bytes a pixel always makes whole words, so 32-bit rows need no padding.
    const qint64 rowBytes = width * 4;
    QByteArray out = headers(width, height, 32, 0, rowBytes * height);
    const qsizetype start = out.size();
    out.resize(start + rowBytes * height);
    char* rows = out.data() + start;
    for (qint64 y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(int(height - 1 - y)));
        char* dest = rows + y * rowBytes;
        // On a little-endian machine, ARGB32 lies in memory as blue, green, red and alpha, which
        // is the file's order, so each row is copied whole.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(dest, line, size_t(rowBytes));
        } else {
            for (qint64 x = 0; x < width; ++x) {
                dest[4 * x] = char(qBlue(line[x]));
                dest[4 * x + 1] = char(qGreen(line[x]));
                dest[4 * x + 2] = char(qRed(line[x]));
                dest[4 * x + 3] = char(qAlpha(line[x]));
            }
        }
    }
    return out;
}

QByteArray encodeBmpOpaque(const QImage& image, const BmpLimits& limits)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    checkSize(image, limits);
    const qint64 width = image.width();
    const qint64 height = image.height();
    const bool paletted =
        image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Grayscale8;
    if (paletted) {
        QList<QRgb> palette = image.colorTable();
        // Greyscale pictures, and indexed ones without a colour table, get a 256-step grey ramp.
        if (image.format() == QImage::Format_Grayscale8 || palette.isEmpty()) {
            palette.clear();
            for (int i = 0; i < 256; ++i)
                palette.append(qRgb(i, i, i));
        }
        const qint64 stride = rowStride(width, 8);
        QByteArray out = headers(width, height, 8, int(palette.size()), stride * height);
        for (int i = 0; i < palette.size(); ++i) {
            const qsizetype at = kFileHeaderSize + kInfoHeaderSize + 4 * i;
            // The fourth byte of each entry stays zero, as headers left it.
            out[at] = char(qBlue(palette[i]));
            out[at + 1] = char(qGreen(palette[i]));
            out[at + 2] = char(qRed(palette[i]));
        }
        const qsizetype start = out.size();
        // The zero fill supplies the row padding, and each row copies only its width in index
        // bytes.
        out.resize(start + stride * height, '\0');
        for (qint64 y = 0; y < height; ++y)
            std::memcpy(out.data() + start + y * stride, image.constScanLine(int(height - 1 - y)),
                        size_t(width));
        return out;
    }
    // Every other format, alpha included, is flattened to RGB32 and written as blue, green and
    // red.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const qint64 stride = rowStride(width, 24);
    QByteArray out = headers(width, height, 24, 0, stride * height);
    const qsizetype start = out.size();
    out.resize(start + stride * height, '\0');
    for (qint64 y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(int(height - 1 - y)));
        char* dest = out.data() + start + y * stride;
        for (qint64 x = 0; x < width; ++x) {
            dest[3 * x] = char(qBlue(line[x]));
            dest[3 * x + 1] = char(qGreen(line[x]));
            dest[3 * x + 2] = char(qRed(line[x]));
        }
    }
    return out;
}
