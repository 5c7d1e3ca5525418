#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <stdexcept>

// BMP files with exact control of the bytes, as our project files store them.
//
//   QByteArray file = encodeBmp32(picture);   // 32 bits per pixel, fourth byte = alpha
//   QImage back = decodeBmp(file);            // throws BmpError on anything malformed

class BmpError : public std::runtime_error {
public:
    explicit BmpError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A 14-byte file header, a 40-byte information header and uncompressed bottom-up rows of
// blue, green, red and alpha. A null or empty picture gives an empty array.
QByteArray encodeBmp32(const QImage& image);

// The picture in a format without alpha: 8 bits with a palette for indexed and grey
// pictures, 24 bits otherwise. A null or empty picture gives an empty array.
QByteArray encodeBmpOpaque(const QImage& image);

struct BmpReadLimits {
    int maxSide = 16384;
    std::int64_t maxPixels = std::int64_t(8192) * 8192;
};

// Reads uncompressed BMPs of 1, 4, 8, 16, 24 and 32 bits, bottom-up or top-down, with
// BI_RGB or bit fields and any of the usual information headers. A 32-bit picture keeps
// its fourth byte (or its alpha mask) as alpha and comes back as Format_ARGB32; other
// depths come back opaque as Format_RGB32. Every size and offset is checked before
// anything is allocated.
QImage decodeBmp(const QByteArray& file, const BmpReadLimits& limits = {});
