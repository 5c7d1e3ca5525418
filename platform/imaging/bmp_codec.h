#pragma once

#include "platform/base/orlanda_error.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

// BMP files with exact control of the bytes, as our project files store them.
//
//   QByteArray file = encodeBmp32(picture);   // 32 bits per pixel, fourth byte = alpha
//   QImage back = decodeBmp(file);            // throws BmpError on anything malformed

class BmpError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// The largest pictures written and read, per side and in all. The defaults keep a 32-bit
// file at 256 MiB, far inside the format's 32-bit sizes.
struct BmpLimits {
    int maxSide = 16384;
    std::int64_t maxPixels = std::int64_t(8192) * 8192;
};

// A 14-byte file header, a 40-byte information header and uncompressed bottom-up rows of
// blue, green, red and alpha. A null or empty picture gives an empty array. Throws BmpError,
// before allocating anything, for a picture past the limits.
QByteArray encodeBmp32(const QImage& image, const BmpLimits& limits = {});

// The picture in a format without alpha: 8 bits with a palette for indexed and grey
// pictures, 24 bits otherwise. A null or empty picture gives an empty array. Throws
// BmpError for a picture past the limits.
QByteArray encodeBmpOpaque(const QImage& image, const BmpLimits& limits = {});

// Reads uncompressed BMPs of 1, 4, 8, 16, 24 and 32 bits, bottom-up or top-down, with
// BI_RGB or bit fields and any of the usual information headers. A 32-bit picture keeps
// its fourth byte (or its alpha mask) as alpha and comes back as Format_ARGB32; other
// depths come back opaque as Format_RGB32. Every size and offset is checked before
// anything is allocated.
QImage decodeBmp(const QByteArray& file, const BmpLimits& limits = {});
