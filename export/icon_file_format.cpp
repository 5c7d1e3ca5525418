#include "export/icon_file_format.h"

#include "export/icon_exception.h"
#include "export/icon_messages.h"
#include "export/icon_png_codec.h"
#include "export/icon_stream_bytes.h"

#include <libdeflate.h>

#include <QByteArrayView>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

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

bool isKnownBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::uint32_t bigEndian32(const char* at)
{
    const auto* b = reinterpret_cast<const uchar*>(at);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
           std::uint32_t(b[3]);
}

// Rows are stored bottom-up.
void decodeColorBits(const char* bits, qint64 stride, TIconImageBits& image)
{
    const int width = image.width;
    const int height = image.height;
    const bool direct = image.kind == ipk24Bit || image.kind == ipk32Bit;
    if (direct)
        image.pixels.resize(qsizetype(width) * height);
    else
        image.indexes.resize(qsizetype(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(bits + (height - 1 - y) * stride);
        auto* line =
            direct ? nullptr : reinterpret_cast<uchar*>(image.indexes.data()) + qsizetype(y) * width;
        IconArgb* pixels = direct ? image.pixels.data() + qsizetype(y) * width : nullptr;
        switch (image.kind) {
        case ipk1Bit:
            for (int x = 0; x < width; ++x)
                line[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case ipk4Bit:
            for (int x = 0; x < width; ++x)
                line[x] = (x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4);
            break;
        case ipk24Bit:
        case ipk32Bit: {
            // Blue, green, red and, at 32 bits, alpha; 24-bit pixels are opaque.
            const int step = image.kind == ipk32Bit ? 4 : 3;
            for (int x = 0; x < width; ++x, row += step)
                pixels[x] = IconRgba(row[2], row[1], row[0], step == 4 ? row[3] : 255);
            break;
        }
        default:
            std::memcpy(line, row, width);
            break;
        }
    }
}

// The size a PNG entry's header chunk gives, bounded before anything is decoded. The chunk
// must be one every decoder takes: its length, fields and checksum as PNG has them.
struct PngHeader {
    int width;
    int height;
};

bool pngDepthFits(int colorType, int depth)
{
    switch (colorType) {
    case 0: // grey
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: // palette
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: // RGB
    case 4: // grey and alpha
    case 6: // RGBA
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Signature, then the header chunk: length 13, "IHDR", width, height, depth, colour type,
// compression, filter and interlace methods, checksum.
constexpr qsizetype kPngFieldsAt = 8 + 8 + 8;
constexpr qsizetype kPngHeaderEnd = 8 + 12 + 13;

PngHeader readPngHeader(QByteArrayView block)
{
    if (block.size() < kPngHeaderEnd || std::memcmp(block.constData() + 12, "IHDR", 4) != 0)
        throwCorrupt();
    const char* chunk = block.constData() + 8;
    const std::uint32_t width = bigEndian32(chunk + 8);
    const std::uint32_t height = bigEndian32(chunk + 12);
    if (width < 2 || height < 2 || width > IconMaxPngSide || height > IconMaxPngSide)
        throw EIconException(IconMessages::InvalidSize(int(std::min<std::uint32_t>(width, INT_MAX)),
                                                       int(std::min<std::uint32_t>(height, INT_MAX))));
    const auto* fields = reinterpret_cast<const uchar*>(chunk + 16);
    if (bigEndian32(chunk) != 13 || !pngDepthFits(fields[1], fields[0]) || fields[2] != 0 ||
        fields[3] != 0 || fields[4] > 1 ||
        libdeflate_crc32(0, chunk + 4, 4 + 13) != bigEndian32(chunk + 8 + 13))
        throwCorrupt();
    return {int(width), int(height)};
}

int pngChannels(int colorType)
{
    switch (colorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default: // grey, palette
        return 1;
    }
}

// The bytes the image data inflates to: each row's filter byte and samples, for an
// interlaced image those of each pass (a pass without pixels has no rows).
qint64 pngFilteredSize(QByteArrayView block, const PngHeader& header)
{
    const auto* fields = reinterpret_cast<const uchar*>(block.constData() + kPngFieldsAt);
    const qint64 bitsPerPixel = qint64(pngChannels(fields[1])) * fields[0];
    const auto rows = [bitsPerPixel](qint64 width, qint64 height) {
        return width == 0 || height == 0 ? 0 : height * (1 + (width * bitsPerPixel + 7) / 8);
    };
    if (fields[4] == 0)
        return rows(header.width, header.height);
    // Adam7: first column and row, then the steps between them, of each pass.
    static constexpr int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qint64 total = 0;
    for (const auto& pass : passes)
        total += rows((header.width - pass[0] + pass[2] - 1) / pass[2],
                      (header.height - pass[1] + pass[3] - 1) / pass[3]);
    return total;
}

// Raises the damage message unless the image data (the run of IDAT chunks after the header,
// each with its checksum) inflates to at least the size its header implies. Data beyond that,
// inflated or not, is let be, as PNG readers let it be. The output is bounded by the largest
// side a PNG entry may have.
void checkPngData(QByteArrayView block, const PngHeader& header)
{
    const char* data = block.constData();
    QByteArray joined;            // the data when it comes in several chunks
    QByteArrayView stream;        // else the one chunk's data
    bool found = false;
    for (qsizetype at = kPngHeaderEnd; block.size() - at >= 12;) {
        const std::uint32_t length = bigEndian32(data + at);
        const char* type = data + at + 4;
        const bool isData = std::memcmp(type, "IDAT", 4) == 0;
        if (found && !isData)
            break;
        if (length > std::uint64_t(block.size() - at - 12))
            throwCorrupt();
        if (isData) {
            if (libdeflate_crc32(0, type, size_t(length) + 4) != bigEndian32(type + 4 + length))
                throwCorrupt();
            if (!found) {
                stream = QByteArrayView(type + 4, qsizetype(length));
            } else {
                if (joined.isEmpty())
                    joined = stream.toByteArray();
                joined.append(type + 4, qsizetype(length));
                stream = joined;
            }
            found = true;
        }
        at += qsizetype(length) + 12;
    }
    if (!found)
        throwCorrupt();

    const qint64 expected = pngFilteredSize(block, header);
    QByteArray rows(qsizetype(expected), Qt::Uninitialized);
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
        decompressor(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!decompressor)
        throw std::bad_alloc();
    size_t consumed = 0, produced = 0;
    const libdeflate_result result = libdeflate_zlib_decompress_ex(
        decompressor.get(), stream.constData(), size_t(stream.size()), rows.data(),
        size_t(expected), &consumed, &produced);
    // Short of room means the rows were all there, with more after them.
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE &&
        (result != LIBDEFLATE_SUCCESS || produced != size_t(expected)))
        throwCorrupt();
}

// A PNG entry becomes a 32-bit image whose mask follows its alpha (below 128 transparent).
TIconImageBits readPng(QByteArrayView block, TIconDirEntry& entry,
                       const TIconPngFallback& fallback)
{
    const PngHeader header = readPngHeader(block);
    // The file's own bytes, not copied: they outlive the decoding.
    const QByteArray png = QByteArray::fromRawData(block.constData(), block.size());
    std::optional<TIconRgbaPicture> picture = DecodePlainPngPixels(png);
    if (!picture) {
        // What the listing refuses is refused here too, whatever a fuller decoder forgives.
        checkPngData(block, header);
        if (fallback)
            picture = fallback(png);
    }
    if (!picture || picture->width != header.width || picture->height != header.height)
        throwCorrupt();

    TIconImageBits image;
    image.kind = ipk32Bit;
    image.width = picture->width;
    image.height = picture->height;
    image.pixels = std::move(picture->pixels);
    image.mask = IconMaskFromAlpha(image.pixels.constData(), image.width, image.height, 128);
    // 256 and more are stored as 0, as the format has it.
    entry.Width = static_cast<std::uint8_t>(image.width >= 256 ? 0 : image.width);
    entry.Height = static_cast<std::uint8_t>(image.height >= 256 ? 0 : image.height);
    return image;
}

// Where the parts of a bitmap entry lie, from its header, each checked against the entry's
// bytes before anything is read or allocated from it.
struct BitmapLayout {
    TIconPixelKind kind;
    int width;
    int height;
    int storedColors;
    qint64 xorStart;
    qint64 xorStride;
    qint64 andStart;
    qint64 andStride;
    qint64 andSize;
    qint64 andStored;
};

BitmapLayout readBitmapLayout(QByteArrayView block)
{
    const char* data = block.constData();
    const std::int32_t headerWidth = GetI32(data + 4);
    const std::int32_t headerHeight = GetI32(data + 8);
    const int bitCount = GetU16(data + 14);
    const std::uint32_t compression = GetU32(data + 16);
    const std::uint32_t colorsUsed = GetU32(data + 32);
    if (!isKnownBitCount(bitCount))
        throw EIconException(IconMessages::InvalidColorDepth(bitCount));
    // The header's height covers colour and mask rows; division truncates toward zero.
    if (headerWidth < 2 || headerWidth > IconMaxSide || headerHeight / 2 < 2 ||
        headerHeight / 2 > IconMaxSide)
        throw EIconException(IconMessages::InvalidSize(headerWidth, headerHeight));
    // Run-length and bit-field images are not icon data.
    if (compression != 0)
        throwCorrupt();

    BitmapLayout layout{};
    layout.kind = kindOfBitCount(bitCount);
    layout.width = headerWidth;
    layout.height = headerHeight / 2;
    const int paletteSize = IconPaletteSize(layout.kind);
    // A shorter colour table (colours used below 2^bits) is honoured; entries it leaves out
    // read as black. Larger counts are clamped to 2^bits.
    layout.storedColors = colorsUsed != 0 && colorsUsed < static_cast<std::uint32_t>(paletteSize)
                              ? static_cast<int>(colorsUsed)
                              : paletteSize;
    layout.xorStart = IconBitmapHeaderSize + 4 * qint64(layout.storedColors);
    layout.xorStride = DibStride(layout.width, bitCount);
    layout.andStart = layout.xorStart + layout.xorStride * layout.height;
    layout.andStride = DibStride(layout.width, 1);
    if (layout.andStart > block.size())
        throwCorrupt();
    layout.andSize = layout.andStride * layout.height;
    layout.andStored = std::min(layout.andSize, block.size() - layout.andStart);
    return layout;
}

struct Directory {
    bool cursor;
    int count;
    qint64 end;
};

Directory readDirectory(QByteArrayView file)
{
    if (file.size() < IconFileHeaderSize)
        throw EIconException(IconMessages::InvalidHeader());
    const char* header = file.constData();
    const std::uint16_t reserved = GetU16(header);
    const std::uint16_t type = GetU16(header + 2);
    const std::uint16_t count = GetU16(header + 4);
    const qint64 directoryEnd = IconFileHeaderSize + qint64(IconDirEntrySize) * count;
    // A directory that does not fit in the file is refused as a whole.
    if (reserved != 0 || (type != 1 && type != 2) || count < 1 || count > IconMaxImageCount ||
        directoryEnd > file.size())
        throw EIconException(IconMessages::InvalidHeader());
    return {type == 2, count, directoryEnd};
}

// The record at `position` and the bytes it points to, checked to lie within the file.
QByteArrayView entryBlock(QByteArrayView file, const Directory& directory, int position,
                          TIconDirEntry& record)
{
    record = GetDirEntry(file.constData() + IconFileHeaderSize + qint64(IconDirEntrySize) * position);
    CheckIconEntryBounds(record, directory.end, file.size());
    return file.sliced(record.ImageOffset, record.BytesInRes);
}

// Every entry of a file through `readOne`; an entry it raises EIconException for is left out
// and named in the damage text.
template <typename Content, typename ReadOne>
Content readEntries(const QByteArray& file, const ReadOne& readOne)
{
    const Directory directory = readDirectory(file);
    Content content;
    content.cursor = directory.cursor;
    if constexpr (requires { content.count; })
        content.count = directory.count;
    QString errors;
    for (int i = 0; i < directory.count; ++i) {
        try {
            TIconDirEntry record;
            const QByteArrayView block = entryBlock(file, directory, i, record);
            readOne(content, record, block, i);
        } catch (const EIconException& error) {
            errors += error.Message() + QStringLiteral("\r\n");
        }
    }
    if (!errors.isEmpty())
        content.damage = IconMessages::SomeIconsNotLoaded() + QStringLiteral("\r\n") + errors;
    return content;
}

} // namespace

void CheckIconEntryBounds(const TIconDirEntry& record, qint64 directoryEnd, qint64 fileSize)
{
    // 64-bit sums: offset + size cannot wrap.
    const qint64 dataStart = record.ImageOffset;
    const qint64 dataSize = record.BytesInRes;
    if (dataStart < directoryEnd || dataStart + dataSize > fileSize ||
        dataSize < IconBitmapHeaderSize)
        throwCorrupt();
}

// Every size and offset is checked against the entry's bytes before anything is read or
// allocated from it.
TIconFileImage DecodeIconEntry(const TIconDirEntry& record, QByteArrayView block,
                               const TIconPngFallback& fallback)
{
    TIconFileImage result;
    TIconDirEntry& entry = result.record;
    entry = record;
    const qint64 dataSize = block.size();
    if (dataSize < IconBitmapHeaderSize)
        throwCorrupt();
    // Whatever the directory says, data that starts as a PNG file is one.
    if (block.startsWith(kPngSignature)) {
        result.bits = readPng(block, entry, fallback);
        return result;
    }
    const char* data = block.constData();
    const BitmapLayout layout = readBitmapLayout(block);
    TIconImageBits& image = result.bits;
    image.kind = layout.kind;
    image.width = layout.width;
    image.height = layout.height;
    const int width = image.width;
    const int height = image.height;
    const int paletteSize = IconPaletteSize(image.kind);
    const int storedColors = layout.storedColors;
    const qint64 andStride = layout.andStride;
    const qint64 andSize = layout.andSize;
    const qint64 andStored = layout.andStored;

    image.palette = QList<IconArgb>(paletteSize, IconRgba(0, 0, 0));
    for (int i = 0; i < storedColors; ++i) {
        const auto* color = reinterpret_cast<const uchar*>(data + IconBitmapHeaderSize + 4 * i);
        image.palette[i] = IconRgba(color[2], color[1], color[0]);
    }
    decodeColorBits(data + layout.xorStart, layout.xorStride, image);
    if (andStored < andSize && image.kind == ipk32Bit) {
        // Writers that leave the mask out of a 32-bit image (or cut it short) rely on alpha
        // alone: a pixel is transparent exactly where its alpha is 0.
        image.mask = IconMaskFromAlpha(image.pixels.constData(), width, height);
    } else {
        // Some writers store fewer mask bytes than the padded rows need (unpadded rows, or
        // none at all); what is missing reads as opaque.
        QByteArray rows(andSize, '\0');
        std::memcpy(rows.data(), data + layout.andStart, andStored);
        image.mask = QByteArray(andSize, Qt::Uninitialized);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.mask.data() + y * andStride,
                        rows.constData() + (height - 1 - y) * andStride, andStride);
    }

    // The bitmaps follow the bitmap header; a record that disagrees is brought in line so
    // that the file this image is written to agrees with itself.
    entry.Width = static_cast<std::uint8_t>(width);
    entry.Height = static_cast<std::uint8_t>(height);
    return result;
}

QByteArray IconMaskFromAlpha(const IconArgb* pixels, int width, int height, int threshold)
{
    const qint64 stride = DibStride(width, 1);
    QByteArray mask(stride * height, '\0');
    for (int y = 0; y < height; ++y) {
        const IconArgb* row = pixels + qsizetype(y) * width;
        auto* line = reinterpret_cast<uchar*>(mask.data() + y * stride);
        for (int x = 0; x < width; ++x) {
            if (IconAlpha(row[x]) < threshold)
                line[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    return mask;
}

TIconRgbaPicture IconShownPicture(const TIconImageBits& bits)
{
    TIconRgbaPicture picture;
    picture.width = bits.width;
    picture.height = bits.height;
    const qsizetype count = qsizetype(bits.width) * bits.height;
    if (bits.kind == ipk24Bit || bits.kind == ipk32Bit) {
        picture.pixels = bits.pixels;
    } else {
        picture.pixels.resize(count);
        const auto* indexes = reinterpret_cast<const uchar*>(bits.indexes.constData());
        for (qsizetype i = 0; i < count; ++i)
            picture.pixels[i] = indexes[i] < bits.palette.size() ? bits.palette[indexes[i]] : 0;
    }
    const bool useAlpha =
        bits.kind == ipk32Bit && std::any_of(picture.pixels.cbegin(), picture.pixels.cend(),
                                             [](IconArgb pixel) { return IconAlpha(pixel) != 0; });
    if (!useAlpha) {
        const qint64 stride = DibStride(bits.width, 1);
        IconArgb* out = picture.pixels.data();
        for (int y = 0; y < bits.height; ++y) {
            const auto* mask = reinterpret_cast<const uchar*>(bits.mask.constData() + y * stride);
            for (int x = 0; x < bits.width; ++x, ++out) {
                const bool transparent = mask[x >> 3] & (0x80 >> (x & 7));
                *out = (*out & 0x00ffffffu) | (transparent ? 0u : 0xff000000u);
            }
        }
    }
    return picture;
}

TIconFileContent ReadIconFileBytes(const QByteArray& file, const TIconPngFallback& fallback)
{
    return readEntries<TIconFileContent>(
        file, [&fallback](TIconFileContent& content, const TIconDirEntry& record,
                          QByteArrayView block, int position) {
            content.images.push_back(DecodeIconEntry(record, block, fallback));
            content.images.back().position = position;
        });
}

TIconFileImage ReadIconFileEntry(const QByteArray& file, int position,
                                 const TIconPngFallback& fallback)
{
    const Directory directory = readDirectory(file);
    if (position < 0 || position >= directory.count)
        throw EIconException(IconMessages::IndexOutOfBounds(position));
    TIconDirEntry record;
    const QByteArrayView block = entryBlock(file, directory, position, record);
    TIconFileImage image = DecodeIconEntry(record, block, fallback);
    image.position = position;
    return image;
}

TIconFileFormats ReadIconFileFormats(const QByteArray& file)
{
    return readEntries<TIconFileFormats>(
        file, [](TIconFileFormats& content, const TIconDirEntry& record, QByteArrayView block,
                 int position) {
            TIconEntryFormat entry{record, ipk32Bit, 0, 0, position};
            if (block.startsWith(kPngSignature)) {
                const PngHeader header = readPngHeader(block);
                checkPngData(block, header);
                entry.width = header.width;
                entry.height = header.height;
            } else {
                const BitmapLayout layout = readBitmapLayout(block);
                entry.kind = layout.kind;
                entry.width = layout.width;
                entry.height = layout.height;
            }
            // As the full reader brings the record in line with the data.
            entry.record.Width = static_cast<std::uint8_t>(entry.width >= 256 ? 0 : entry.width);
            entry.record.Height = static_cast<std::uint8_t>(entry.height >= 256 ? 0 : entry.height);
            content.entries.push_back(entry);
        });
}

quint32 IconBitmapDataSize(TIconPixelKind kind, int width, int height)
{
    const qint64 xorSize = DibStride(width, IconBitsPerPixel(kind)) * height;
    const qint64 andSize = DibStride(width, 1) * height;
    return static_cast<quint32>(IconBitmapHeaderSize + 4 * IconPaletteSize(kind) + xorSize +
                                andSize);
}

QByteArray EncodeIconBitmap(const TIconImageBits& bits)
{
    const int width = bits.width;
    const int height = bits.height;
    const int bitCount = IconBitsPerPixel(bits.kind);
    const qint64 xorStride = DibStride(width, bitCount);
    const qint64 andStride = DibStride(width, 1);
    const int colors = IconPaletteSize(bits.kind);
    const bool direct = bits.kind == ipk24Bit || bits.kind == ipk32Bit;
    const qsizetype count = qsizetype(width) * height;
    if ((direct ? bits.pixels.size() : bits.indexes.size()) < count ||
        bits.mask.size() < andStride * height)
        throw std::invalid_argument("EncodeIconBitmap: bits smaller than the image");

    QByteArray block(IconBitmapDataSize(bits.kind, width, height), '\0');
    char* out = block.data();
    PutU32(out + 0, IconBitmapHeaderSize);
    PutU32(out + 4, static_cast<quint32>(width));
    PutU32(out + 8, static_cast<quint32>(2 * height));
    PutU16(out + 12, 1);
    PutU16(out + 14, static_cast<quint16>(bitCount));
    PutU32(out + 20, static_cast<quint32>((xorStride + andStride) * height));
    PutU32(out + 32, static_cast<quint32>(colors));
    // Compression, resolutions and important colours stay 0.
    char* at = out + IconBitmapHeaderSize;
    for (int i = 0; i < colors; ++i, at += 4) {
        const IconArgb color = i < bits.palette.size() ? bits.palette[i] : 0;
        at[0] = static_cast<char>(IconBlue(color));
        at[1] = static_cast<char>(IconGreen(color));
        at[2] = static_cast<char>(IconRed(color));
    }

    // Bottom-up rows; padding bytes stay 0. Direct kinds hold pixels, the others indexes.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uchar*>(at + (height - 1 - y) * xorStride);
        const auto* line = direct ? nullptr
                                  : reinterpret_cast<const uchar*>(bits.indexes.constData()) +
                                        qsizetype(y) * width;
        const IconArgb* pixels = direct ? bits.pixels.constData() + qsizetype(y) * width : nullptr;
        switch (bits.kind) {
        case ipk1Bit:
            for (int x = 0; x < width; ++x)
                row[x >> 3] |= static_cast<uchar>((line[x] & 1) << (7 - (x & 7)));
            break;
        case ipk4Bit:
            for (int x = 0; x < width; ++x)
                row[x >> 1] |= static_cast<uchar>((line[x] & 15) << ((x & 1) ? 0 : 4));
            break;
        case ipk8Bit:
        case ipk8BitGray:
            std::memcpy(row, line, width);
            break;
        case ipk24Bit:
        case ipk32Bit: {
            // Blue, green, red and, at 32 bits, alpha.
            const int step = bits.kind == ipk32Bit ? 4 : 3;
            for (int x = 0; x < width; ++x, row += step) {
                row[0] = static_cast<uchar>(IconBlue(pixels[x]));
                row[1] = static_cast<uchar>(IconGreen(pixels[x]));
                row[2] = static_cast<uchar>(IconRed(pixels[x]));
                if (step == 4)
                    row[3] = static_cast<uchar>(IconAlpha(pixels[x]));
            }
            break;
        }
        }
    }
    at += xorStride * height;

    // Mask rows are already padded, most-significant-bit-first rows; bits past the width in
    // the last byte are padding, written as 0.
    const int maskBytes = (width + 7) / 8;
    const auto keep = static_cast<uchar>(width % 8 != 0 ? 0xff << (8 - width % 8) : 0xff);
    for (int y = 0; y < height; ++y) {
        char* row = at + (height - 1 - y) * andStride;
        std::memcpy(row, bits.mask.constData() + y * andStride, maskBytes);
        row[maskBytes - 1] = static_cast<char>(static_cast<uchar>(row[maskBytes - 1]) & keep);
    }
    return block;
}

QByteArray EncodeIconPngBlock(const TIconImageBits& bits)
{
    return EncodeRgbaPng(IconShownPicture(bits));
}

TIconDirEntry IconNewRecord(TIconPixelKind kind, int width, int height)
{
    TIconDirEntry entry;
    entry.Width = static_cast<std::uint8_t>(width);
    entry.Height = static_cast<std::uint8_t>(height);
    entry.ColorCount = static_cast<std::uint8_t>(kind <= ipk4Bit ? IconPaletteSize(kind) : 0);
    return entry;
}

QByteArray IconFileBytes(bool cursor, const std::vector<TIconDirEntry>& records,
                         const std::vector<QByteArray>& blocks)
{
    if (records.size() != blocks.size())
        throw std::invalid_argument("IconFileBytes needs one data block per record");
    // The directory counts in 16 bits; the readers take no more than the list's limit.
    if (records.size() > size_t(IconMaxImageCount))
        throw EIconException(IconMessages::TooManyImages(int(records.size())));
    qsizetype total = IconFileHeaderSize + qsizetype(IconDirEntrySize) * records.size();
    for (const QByteArray& block : blocks)
        total += block.size();
    QByteArray file;
    file.reserve(total);
    char header[IconFileHeaderSize];
    PutU16(header, 0);
    PutU16(header + 2, cursor ? 2 : 1);
    PutU16(header + 4, static_cast<std::uint16_t>(records.size()));
    file.append(header, IconFileHeaderSize);
    quint64 offset = IconFileHeaderSize + quint64(IconDirEntrySize) * records.size();
    for (size_t i = 0; i < records.size(); ++i) {
        TIconDirEntry entry = records[i];
        entry.BytesInRes = static_cast<quint32>(blocks[i].size());
        entry.ImageOffset = static_cast<quint32>(offset);
        offset += quint64(blocks[i].size());
        char record[IconDirEntrySize];
        PutDirEntry(record, entry);
        file.append(record, IconDirEntrySize);
    }
    for (const QByteArray& block : blocks)
        file.append(block);
    return file;
}
