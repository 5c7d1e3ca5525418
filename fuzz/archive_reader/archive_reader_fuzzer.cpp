// Reads arbitrary bytes as a ZIP archive in memory with the product's limits.
#include "platform/archive/archive_error.h"
#include "platform/archive/zip_archive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        readZipArchive(bytes);
    } catch (const ZipError&) {
    }
    return 0;
}
