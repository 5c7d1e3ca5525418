#include "export/icon_png_codec.h"

#include <QtEndian>

#include <libdeflate.h>

#include <emmintrin.h>

#include <cstring>
#include <memory>

namespace {

void appendChunk(QByteArray& out, const char* type, const char* data, qsizetype size)
{
    char word[4];
    qToBigEndian<quint32>(quint32(size), word);
    out.append(word, 4);
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data, size);
    const quint32 crc = libdeflate_crc32(0, out.constData() + typeAt, size_t(size + 4));
    qToBigEndian<quint32>(crc, word);
    out.append(word, 4);
}

} // namespace

QByteArray EncodeRgbaPng(const TIconRgbaPicture& picture)
{
    const int width = picture.width, height = picture.height;
    const qsizetype stride = 1 + qsizetype(4) * width;
    QByteArray raw(stride * height, Qt::Uninitialized);
    auto* rows = reinterpret_cast<uchar*>(raw.data());
    for (int y = 0; y < height; ++y) {
        const IconArgb* in = picture.pixels.constData() + qsizetype(y) * width;
        uchar* row = rows + y * stride;
        row[0] = 2; // "up": each byte less the byte above it
        uchar* out = row + 1;
        for (int x = 0; x < width; ++x) {
            out[4 * x] = uchar(IconRed(in[x]));
            out[4 * x + 1] = uchar(IconGreen(in[x]));
            out[4 * x + 2] = uchar(IconBlue(in[x]));
            out[4 * x + 3] = uchar(IconAlpha(in[x]));
        }
    }
    // From the bottom, so each row still sees the unfiltered row above it.
    for (int y = height - 1; y >= 1; --y) {
        uchar* row = rows + y * stride + 1;
        const uchar* above = rows + (y - 1) * stride + 1;
        for (qsizetype i = 0; i < stride - 1; ++i)
            row[i] = uchar(row[i] - above[i]);
    }

    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(6), &libdeflate_free_compressor);
    if (!compressor)
        return {};
    QByteArray deflated(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), size_t(raw.size()))),
                        Qt::Uninitialized);
    const size_t packed = libdeflate_zlib_compress(compressor.get(), raw.constData(),
                                                   size_t(raw.size()), deflated.data(),
                                                   size_t(deflated.size()));
    if (packed == 0)
        return {};

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    char header[13] = {};
    qToBigEndian<quint32>(quint32(width), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
    header[8] = 8; // bits a sample
    header[9] = 6; // RGBA; compression, filter method and interlace stay 0
    appendChunk(png, "IHDR", header, 13);
    appendChunk(png, "IDAT", deflated.constData(), qsizetype(packed));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

namespace {

quint32 bigEndian(const uchar* at)
{
    return qFromBigEndian<quint32>(at);
}

// One pixel's samples as 16-bit lanes; three-byte pixels leave the fourth lane 0.
template <int bpp>
__m128i loadPixel(const uchar* at)
{
    quint32 word = 0;
    std::memcpy(&word, at, bpp);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(word)), _mm_setzero_si128());
}

template <int bpp>
void storePixel(uchar* at, __m128i lanes)
{
    const quint32 word = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
    std::memcpy(at, &word, bpp);
}

__m128i absolute(__m128i lanes)
{
    return _mm_max_epi16(lanes, _mm_sub_epi16(_mm_setzero_si128(), lanes));
}

__m128i choose(__m128i mask, __m128i ifSet, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// Undoes one row's filter in place, the row above given (zeros for the first row); false
// for a filter type PNG does not have. A whole pixel is reconstructed at once, the one to
// its left kept in a register: each pixel waits on the one before, its samples do not.
template <int bpp>
bool unfilterRow(uchar* row, const uchar* above, qsizetype rowBytes)
{
    const int filter = row[-1];
    if (filter == 0)
        return true;
    if (filter == 2) {
        for (qsizetype i = 0; i < rowBytes; ++i)
            row[i] = uchar(row[i] + above[i]);
        return true;
    }
    if (filter != 1 && filter != 3 && filter != 4)
        return false;
    const __m128i lowBytes = _mm_set1_epi16(0xff);
    __m128i left = _mm_setzero_si128();
    __m128i upperLeft = _mm_setzero_si128();
    for (qsizetype x = 0; x < rowBytes; x += bpp) {
        const __m128i up = loadPixel<bpp>(above + x);
        __m128i predicted;
        if (filter == 1) {
            predicted = left;
        } else if (filter == 3) {
            predicted = _mm_srli_epi16(_mm_add_epi16(left, up), 1);
        } else {
            // Paeth: the neighbour nearest to left + up - upper left, ties to left, then up.
            const __m128i towardsLeft = _mm_sub_epi16(up, upperLeft);
            const __m128i towardsUp = _mm_sub_epi16(left, upperLeft);
            __m128i nearest = absolute(towardsLeft);
            const __m128i fromUp = absolute(towardsUp);
            const __m128i fromUpperLeft = absolute(_mm_add_epi16(towardsLeft, towardsUp));
            const __m128i upNearer = _mm_cmplt_epi16(fromUp, nearest);
            predicted = choose(upNearer, up, left);
            nearest = _mm_min_epi16(nearest, fromUp);
            predicted = choose(_mm_cmplt_epi16(fromUpperLeft, nearest), upperLeft, predicted);
        }
        left = _mm_and_si128(_mm_add_epi16(loadPixel<bpp>(row + x), predicted), lowBytes);
        storePixel<bpp>(row + x, left);
        upperLeft = up;
    }
    return true;
}

template <int bpp>
bool unfilter(uchar* data, int height, qsizetype rowBytes)
{
    const QByteArray zeros(rowBytes, '\0');
    const auto* above = reinterpret_cast<const uchar*>(zeros.constData());
    for (int y = 0; y < height; ++y) {
        uchar* row = data + y * (rowBytes + 1) + 1;
        if (!unfilterRow<bpp>(row, above, rowBytes))
            return false;
        above = row;
    }
    return true;
}

} // namespace

std::optional<TIconRgbaPicture> DecodePlainPngPixels(const QByteArray& file)
{
    const auto* bytes = reinterpret_cast<const uchar*>(file.constData());
    const qsizetype size = file.size();
    if (size < 8 + 25 || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) != 0)
        return std::nullopt;
    int width = 0, height = 0, bpp = 0;
    QByteArray joined;            // the IDAT data when it comes in several chunks
    const uchar* idat = nullptr;  // else the one chunk's data
    qsizetype idatSize = 0;
    bool idatDone = false, ended = false;
    qsizetype at = 8;
    while (at < size && !ended) {
        if (size - at < 12)
            return std::nullopt;
        const quint32 length = bigEndian(bytes + at);
        if (length > quint32(size - at - 12))
            return std::nullopt;
        const uchar* type = bytes + at + 4;
        const uchar* data = type + 4;
        if (libdeflate_crc32(0, type, size_t(length) + 4) != bigEndian(data + length))
            return std::nullopt;
        if (at == 8) {
            // 8-bit RGB or RGBA, the one compression and filter method, not interlaced.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13 || data[8] != 8 ||
                (data[9] != 2 && data[9] != 6) || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return std::nullopt;
            const quint32 w = bigEndian(data), h = bigEndian(data + 4);
            // Large pictures go to Qt, whose own limits then apply.
            if (w < 1 || h < 1 || w > 16384 || h > 16384 || quint64(w) * h > (quint64(1) << 24))
                return std::nullopt;
            width = int(w);
            height = int(h);
            bpp = data[9] == 6 ? 4 : 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (idatDone)
                return std::nullopt;
            if (!idat && joined.isEmpty()) {
                idat = data;
                idatSize = length;
            } else {
                if (idat) {
                    joined = QByteArray(reinterpret_cast<const char*>(idat), idatSize);
                    idat = nullptr;
                }
                joined.append(reinterpret_cast<const char*>(data), length);
            }
        } else {
            if (idat || !joined.isEmpty())
                idatDone = true;
            // Every other chunk, even a note, is Qt's: it keeps text, resolution, offset and
            // colour space with the picture and writes them out again.
            if (std::memcmp(type, "IEND", 4) != 0)
                return std::nullopt;
            ended = true;
        }
        at += qsizetype(length) + 12;
    }
    // Bytes after the end are left to Qt as well.
    if (!ended || !idatDone || at != size)
        return std::nullopt;
    if (!joined.isEmpty()) {
        idat = reinterpret_cast<const uchar*>(joined.constData());
        idatSize = joined.size();
    }

    const qsizetype rowBytes = qsizetype(width) * bpp;
    const qsizetype expected = (rowBytes + 1) * height;
    QByteArray raw(expected, Qt::Uninitialized);
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
        decompressor(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!decompressor)
        return std::nullopt;
    size_t consumed = 0, produced = 0;
    // The stream must fill the rows exactly and end with the IDAT data.
    if (libdeflate_zlib_decompress_ex(decompressor.get(), idat, size_t(idatSize), raw.data(),
                                      size_t(expected), &consumed, &produced) != LIBDEFLATE_SUCCESS ||
        consumed != size_t(idatSize) || produced != size_t(expected))
        return std::nullopt;
    auto* rows = reinterpret_cast<uchar*>(raw.data());
    if (!(bpp == 4 ? unfilter<4>(rows, height, rowBytes) : unfilter<3>(rows, height, rowBytes)))
        return std::nullopt;

    TIconRgbaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(qsizetype(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar* in = rows + y * (rowBytes + 1) + 1;
        IconArgb* out = picture.pixels.data() + qsizetype(y) * width;
        if (bpp == 4) {
            // R, G, B, A in memory to 0xAARRGGBB: red and blue change places, four at once.
            int x = 0;
            const __m128i greenAlpha = _mm_set1_epi32(int(0xff00ff00u));
            for (; x + 4 <= width; x += 4, in += 16) {
                const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                const __m128i redBlue = _mm_andnot_si128(greenAlpha, pixels);
                const __m128i swapped = _mm_or_si128(_mm_slli_epi32(redBlue, 16),
                                                     _mm_srli_epi32(redBlue, 16));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                                 _mm_or_si128(_mm_and_si128(greenAlpha, pixels), swapped));
            }
            for (; x < width; ++x, in += 4)
                out[x] = IconRgba(in[0], in[1], in[2], in[3]);
        } else {
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = IconRgba(in[0], in[1], in[2]);
        }
    }
    return picture;
}
