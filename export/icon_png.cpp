#include "export/icon_png.h"

#include <QtEndian>

#include <libdeflate.h>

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

QByteArray EncodeIconPng(const QImage& picture)
{
    const QImage image = picture.format() == QImage::Format_ARGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width(), height = image.height();
    const qsizetype stride = 1 + qsizetype(4) * width;
    QByteArray raw(stride * height, Qt::Uninitialized);
    auto* rows = reinterpret_cast<uchar*>(raw.data());
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* row = rows + y * stride;
        row[0] = 2; // "up": each byte less the byte above it
        uchar* out = row + 1;
        for (int x = 0; x < width; ++x) {
            out[4 * x] = uchar(qRed(in[x]));
            out[4 * x + 1] = uchar(qGreen(in[x]));
            out[4 * x + 2] = uchar(qBlue(in[x]));
            out[4 * x + 3] = uchar(qAlpha(in[x]));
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
