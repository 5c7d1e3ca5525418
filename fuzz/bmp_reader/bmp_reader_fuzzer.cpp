// Decodes arbitrary bytes as a BMP file with the product's limits.
#include "platform/imaging/bmp_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        decodeBmp(bytes);
    } catch (const BmpError&) {
    }
    return 0;
}
