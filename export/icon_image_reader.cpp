// Reading one image of an icon or cursor file: the stored bits are decoded directly into the
// colour bitmap and the mask. Every size and offset is checked against the entry's bytes
// before anything is read or allocated from it.
#include "export/icon_exception.h"
#include "export/icon_image.h"
#include "export/icon_messages.h"
#include "export/icon_png.h"
#include "export/icon_stream_bytes.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Leaves the stream right after the directory record whatever happens, so that the next
// record is read from the right place.
class StreamPositionRestorer {
public:
    StreamPositionRestorer(QIODevice& stream, qint64 position) : m_stream(stream), m_at(position) {}
    ~StreamPositionRestorer() { m_stream.seek(m_at); }

private:
    QIODevice& m_stream;
    qint64 m_at;
};

[[noreturn]] void throwCorrupt()
{
    throw EIconException(IconMessages::CorruptFile());
}

TIconPixelKind kindOfBitCount(int bitCount)
{
    switch (bitCount) {
    case 1:
        return ipk1Bit;
    case 4:
        return ipk4Bit;
    case 8:
        return ipk8Bit;
    case 24:
        return ipk24Bit;
    default:
        return ipk32Bit;
    }
}

QImage decodeColorBits(const char* bits, qint64 stride, int width, int height, TIconPixelKind kind,
                       const QList<QRgb>& palette)
{
    QImage picture;
    switch (kind) {
    case ipk24Bit:
        picture = QImage(width, height, QImage::Format_RGB32);
        break;
    case ipk32Bit:
        picture = QImage(width, height, QImage::Format_ARGB32);
        break;
    default:
        picture = QImage(width, height, QImage::Format_Indexed8);
        picture.setColorTable(palette);
        break;
    }
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const auto* row = reinterpret_cast<const uchar*>(bits + (height - 1 - y) * stride);
        uchar* line = picture.scanLine(y);
        switch (kind) {
        case ipk1Bit:
            for (int x = 0; x < width; ++x)
                line[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case ipk4Bit:
            for (int x = 0; x < width; ++x)
                line[x] = (x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4);
            break;
        case ipk24Bit: {
            auto* pixels = reinterpret_cast<QRgb*>(line);
            for (int x = 0; x < width; ++x)
                pixels[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        }
        case ipk32Bit: {
            auto* pixels = reinterpret_cast<QRgb*>(line);
            for (int x = 0; x < width; ++x)
                pixels[x] = qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
            break;
        }
        default:
            std::memcpy(line, row, width);
            break;
        }
    }
    return picture;
}

// Writers that leave the AND mask out of a 32-bit image (or cut it short) rely on alpha alone: a
// pixel is transparent exactly where its alpha is 0.
void maskFromAlpha(const QImage& color, QImage& mask)
{
    for (int y = 0; y < color.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(color.constScanLine(y));
        uchar* line = mask.scanLine(y);
        std::memset(line, 0, mask.bytesPerLine());
        for (int x = 0; x < color.width(); ++x) {
            if (qAlpha(pixels[x]) == 0)
                line[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
}

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::uint32_t bigEndian32(const char* at)
{
    const auto* b = reinterpret_cast<const uchar*>(at);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
           std::uint32_t(b[3]);
}

} // namespace

// A PNG entry becomes a 32-bit image whose mask follows its alpha (below 128 transparent).
// Its size is taken from the header chunk and bounded before anything is decoded.
void TIconCursorImage::ReadPng(const QByteArray& block, TIconDirEntry entry)
{
    // Signature, then the header chunk: length 13, "IHDR", width, height, ...
    if (block.size() < 8 + 8 + 13 || block.mid(12, 4) != "IHDR")
        throwCorrupt();
    const std::uint32_t width = bigEndian32(block.constData() + 16);
    const std::uint32_t height = bigEndian32(block.constData() + 20);
    if (width < 2 || height < 2 || width > IconMaxPngSide || height > IconMaxPngSide)
        throw EIconException(IconMessages::InvalidSize(int(std::min<std::uint32_t>(width, INT_MAX)),
                                                       int(std::min<std::uint32_t>(height, INT_MAX))));
    QImage picture;
    if (std::optional<QImage> plain = DecodePlainPng(block)) {
        picture = std::move(*plain);
    } else {
        QBuffer buffer;
        buffer.setData(block);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        if (!reader.read(&picture))
            throwCorrupt();
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    }
    if (picture.size() != QSize(int(width), int(height)))
        throwCorrupt();

    m_pixelKind = ipk32Bit;
    m_colorBitmap = picture;
    SetupMaskBitmap(m_maskBitmap, picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* line = m_maskBitmap.scanLine(y);
        std::memset(line, 0, m_maskBitmap.bytesPerLine());
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(pixels[x]) < 128)
                line[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    // 256 and more are stored as 0, as the format has it.
    entry.Width = static_cast<std::uint8_t>(picture.width() >= 256 ? 0 : picture.width());
    entry.Height = static_cast<std::uint8_t>(picture.height() >= 256 ? 0 : picture.height());
    m_dirEntry = entry;
    UpdateIcon();
}

void TIconCursorImage::ReadFromStream(QIODevice& stream, qint64 directoryEnd)
{
    const qint64 recordAt = stream.pos();
    StreamPositionRestorer restorer(stream, recordAt + IconDirEntrySize);

    char record[IconDirEntrySize];
    if (stream.read(record, IconDirEntrySize) != IconDirEntrySize)
        throwCorrupt();
    TIconDirEntry entry = GetDirEntry(record);

    // 64-bit sums: offset + size cannot wrap.
    const qint64 dataStart = entry.ImageOffset;
    const qint64 dataSize = entry.BytesInRes;
    if (dataStart < directoryEnd || dataStart + dataSize > stream.size() ||
        dataSize < IconBitmapHeaderSize)
        throwCorrupt();
    if (!stream.seek(dataStart))
        throwCorrupt();
    // Bounded by the stream's size, checked above.
    const QByteArray block = stream.read(dataSize);
    if (block.size() != dataSize)
        throwCorrupt();
    // Whatever the directory says, data that starts as a PNG file is one.
    if (block.startsWith(kPngSignature)) {
        ReadPng(block, entry);
        return;
    }
    const char* data = block.constData();

    const std::int32_t headerWidth = GetI32(data + 4);
    const std::int32_t headerHeight = GetI32(data + 8);
    const int bitCount = GetU16(data + 14);
    const std::uint32_t compression = GetU32(data + 16);
    const std::uint32_t colorsUsed = GetU32(data + 32);
    if (!IsValidHeader(bitCount, headerWidth, headerHeight)) {
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
            throw EIconException(IconMessages::InvalidColorDepth(bitCount));
        throw EIconException(IconMessages::InvalidSize(headerWidth, headerHeight));
    }
    // Run-length and bit-field images are not icon data.
    if (compression != 0)
        throwCorrupt();

    const int width = headerWidth;
    const int height = headerHeight / 2;
    const TIconPixelKind kind = kindOfBitCount(bitCount);
    const int paletteSize = IconPaletteSize(kind);
    // A shorter colour table (colours used below 2^bits) is honoured; entries it leaves out
    // read as black. Larger counts are clamped to 2^bits.
    const int storedColors = colorsUsed != 0 && colorsUsed < static_cast<std::uint32_t>(paletteSize)
                                 ? static_cast<int>(colorsUsed)
                                 : paletteSize;
    const qint64 xorStart = IconBitmapHeaderSize + 4 * qint64(storedColors);
    const qint64 xorStride = DibStride(width, bitCount);
    const qint64 andStart = xorStart + xorStride * height;
    const qint64 andStride = DibStride(width, 1);
    if (andStart > dataSize)
        throwCorrupt();
    const qint64 andSize = andStride * height;
    const qint64 andStored = std::min(andSize, dataSize - andStart);

    QList<QRgb> palette(paletteSize, qRgb(0, 0, 0));
    for (int i = 0; i < storedColors; ++i) {
        const auto* color = reinterpret_cast<const uchar*>(data + IconBitmapHeaderSize + 4 * i);
        palette[i] = qRgb(color[2], color[1], color[0]);
    }

    m_pixelKind = kind;
    m_colorBitmap = decodeColorBits(data + xorStart, xorStride, width, height, kind, palette);
    SetupMaskBitmap(m_maskBitmap, width, height);
    if (andStored < andSize && kind == ipk32Bit) {
        maskFromAlpha(m_colorBitmap, m_maskBitmap);
    } else {
        // Some writers store fewer mask bytes than the padded rows need (unpadded rows, or
        // none at all); what is missing reads as opaque.
        QByteArray rows(andSize, '\0');
        std::memcpy(rows.data(), data + andStart, andStored);
        for (int y = 0; y < height; ++y)
            std::memcpy(m_maskBitmap.scanLine(y), rows.constData() + (height - 1 - y) * andStride,
                        andStride);
    }

    // The bitmaps follow the bitmap header; a record that disagrees is brought in line so
    // that the file this image is written to agrees with itself.
    entry.Width = static_cast<std::uint8_t>(width);
    entry.Height = static_cast<std::uint8_t>(height);
    m_dirEntry = entry;
    UpdateIcon();
}
