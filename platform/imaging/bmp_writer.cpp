#include "platform/imaging/bmp_codec.h"

#include <bit>
#include <cstring>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

void putLe(QByteArray& out, qsizetype at, int width, std::uint32_t value)
{
    for (int i = 0; i < width; ++i)
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

QByteArray headers(int width, int height, int bitCount, int paletteEntries, std::uint32_t imageSize)
{
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * paletteEntries;
    QByteArray out(pixelOffset, '\0');
    out[0] = 'B';
    out[1] = 'M';
    putLe(out, 2, 4, pixelOffset + imageSize);
    putLe(out, 10, 4, pixelOffset);
    putLe(out, 14, 4, kInfoHeaderSize);
    putLe(out, 18, 4, static_cast<std::uint32_t>(width));
    putLe(out, 22, 4, static_cast<std::uint32_t>(height));
    putLe(out, 26, 2, 1);
    putLe(out, 28, 2, static_cast<std::uint32_t>(bitCount));
    putLe(out, 34, 4, imageSize);
    putLe(out, 46, 4, static_cast<std::uint32_t>(paletteEntries));
    return out;
}

int rowStride(int width, int bitCount)
{
    return ((width * bitCount + 31) / 32) * 4;
}

} // namespace

QByteArray encodeBmp32(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width();
    const int height = source.height();
    const std::uint32_t imageSize = std::uint32_t(width) * std::uint32_t(height) * 4;
    QByteArray out = headers(width, height, 32, 0, imageSize);
    const qsizetype start = out.size();
    out.resize(start + imageSize);
    char* rows = out.data() + start;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(height - 1 - y));
        char* dest = rows + qsizetype(y) * width * 4;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(dest, line, size_t(width) * 4);
        } else {
            for (int x = 0; x < width; ++x) {
                dest[4 * x] = char(qBlue(line[x]));
                dest[4 * x + 1] = char(qGreen(line[x]));
                dest[4 * x + 2] = char(qRed(line[x]));
                dest[4 * x + 3] = char(qAlpha(line[x]));
            }
        }
    }
    return out;
}

QByteArray encodeBmpOpaque(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const int width = image.width();
    const int height = image.height();
    const bool paletted =
        image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Grayscale8;
    if (paletted) {
        QList<QRgb> palette = image.colorTable();
        if (image.format() == QImage::Format_Grayscale8 || palette.isEmpty()) {
            palette.clear();
            for (int i = 0; i < 256; ++i)
                palette.append(qRgb(i, i, i));
        }
        const int stride = rowStride(width, 8);
        const std::uint32_t imageSize = std::uint32_t(stride) * std::uint32_t(height);
        QByteArray out = headers(width, height, 8, int(palette.size()), imageSize);
        for (int i = 0; i < palette.size(); ++i) {
            const qsizetype at = kFileHeaderSize + kInfoHeaderSize + 4 * i;
            out[at] = char(qBlue(palette[i]));
            out[at + 1] = char(qGreen(palette[i]));
            out[at + 2] = char(qRed(palette[i]));
        }
        const qsizetype start = out.size();
        out.resize(start + imageSize, '\0');
        for (int y = 0; y < height; ++y)
            std::memcpy(out.data() + start + qsizetype(y) * stride,
                        image.constScanLine(height - 1 - y), size_t(width));
        return out;
    }
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const int stride = rowStride(width, 24);
    const std::uint32_t imageSize = std::uint32_t(stride) * std::uint32_t(height);
    QByteArray out = headers(width, height, 24, 0, imageSize);
    const qsizetype start = out.size();
    out.resize(start + imageSize, '\0');
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(height - 1 - y));
        char* dest = out.data() + start + qsizetype(y) * stride;
        for (int x = 0; x < width; ++x) {
            dest[3 * x] = char(qBlue(line[x]));
            dest[3 * x + 1] = char(qGreen(line[x]));
            dest[3 * x + 2] = char(qRed(line[x]));
        }
    }
    return out;
}
