// Reads arbitrary bytes as a ZIP archive in memory with the product's limits; every entry
// that reads whole is written again from its compressed form and must read back the same.
#include "platform/archive/archive_error.h"
#include "platform/archive/zip_archive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        readZipArchive(bytes);
    } catch (const ZipError&) {
    }
    try {
        const ZipArchiveReader reader(bytes);
        std::vector<ZipEntry> whole;
        std::vector<ZipPackedEntry> packed;
        for (size_t i = 0; i < reader.count(); ++i) {
            QString warning;
            std::optional<ZipEntry> entry = reader.read(i, warning);
            // Names may repeat in case only; the copy needs them distinct.
            const QString name = QString::number(i);
            if (entry) {
                whole.push_back({name, std::move(entry->data), {}});
                packed.push_back({name, reader.packed(i), {}});
            }
        }
        const ZipReadResult back = readZipArchive(writeZipArchive({}, std::move(packed)));
        if (!back.warnings.isEmpty() || back.entries.size() != whole.size())
            std::abort();
        for (const ZipEntry& entry : whole) {
            const ZipEntry* copy = back.find(entry.name);
            if (!copy || copy->data != entry.data)
                std::abort();
        }
    } catch (const ZipError&) {
    }
    return 0;
}
