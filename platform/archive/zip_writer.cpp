#include "platform/archive/archive_error.h"
#include "platform/archive/legacy_text.h"
#include "platform/archive/zip_archive.h"
#include "platform/archive/zip_memory_io.h"

#include "platform/base/parallel_for.h"

#include <libdeflate.h>
#include <minizip/zip.h>

#include <algorithm>
#include <limits>

namespace {

constexpr uLong kVersion20 = 20; // made by MS-DOS, format 2.0
constexpr uLong kArchiveAttribute = 0x20;
constexpr uLong kUtf8NameFlag = 0x800;
constexpr qint64 kMaxEntryBytes = std::numeric_limits<std::uint32_t>::max() - 1;
constexpr int kDeflateLevel = 6;

uLong dosDateTime(const QDateTime& when)
{
    QDateTime local = when.isValid() ? when.toLocalTime() : QDateTime::currentDateTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const int year = std::clamp(date.year(), 1980, 2107);
    return (uLong(year - 1980) << 25) | (uLong(date.month()) << 21) | (uLong(date.day()) << 16) |
           (uLong(time.hour()) << 11) | (uLong(time.minute()) << 5) | uLong(time.second() / 2);
}

// Raw deflate at the default level; empty when the result would not be smaller. The
// whole entry is in memory, which is what the one-call compressor wants.
QByteArray deflateIfSmaller(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kDeflateLevel);
    if (!compressor)
        throw ZipError(QStringLiteral("The compressor could not be started."));
    // Anything not smaller than the data is stored instead, so the data's size bounds the
    // output; a full buffer means "not smaller".
    QByteArray out(data.size() - 1, Qt::Uninitialized);
    const size_t written =
        out.isEmpty() ? 0
                      : libdeflate_deflate_compress(compressor, data.constData(),
                                                    static_cast<size_t>(data.size()), out.data(),
                                                    static_cast<size_t>(out.size()));
    libdeflate_free_compressor(compressor);
    if (written == 0)
        return {};
    out.truncate(static_cast<qsizetype>(written));
    return out;
}

class ZipHandle {
public:
    explicit ZipHandle(ZipMemoryStream* stream)
    {
        zlib_filefunc64_def functions = zipMemoryFileFunctions(stream);
        handle_ = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
        if (!handle_)
            throw ZipError(QStringLiteral("The archive could not be created."));
    }
    ~ZipHandle()
    {
        if (handle_)
            zipClose(handle_, nullptr);
    }
    ZipHandle(const ZipHandle&) = delete;
    ZipHandle& operator=(const ZipHandle&) = delete;

    zipFile get() const { return handle_; }
    void close()
    {
        const int result = zipClose(handle_, nullptr);
        handle_ = nullptr;
        if (result != ZIP_OK)
            throw ZipError(QStringLiteral("The archive could not be finished."));
    }

private:
    zipFile handle_ = nullptr;
};

struct PackedEntry {
    QByteArray deflated; // empty when the entry is stored
    uLong crc = 0;
};

PackedEntry pack(const ZipEntry& entry)
{
    PackedEntry packed;
    packed.deflated = deflateIfSmaller(entry.data);
    packed.crc = libdeflate_crc32(0, entry.data.constData(), static_cast<size_t>(entry.data.size()));
    return packed;
}

// Compression is nearly all the time a save takes, and entries compress independently.
std::vector<PackedEntry> packAll(const std::vector<const ZipEntry*>& entries)
{
    std::vector<PackedEntry> packed(entries.size());
    ParallelFor(entries.size(), [&](size_t i) { packed[i] = pack(*entries[i]); });
    return packed;
}

void addEntry(zipFile zip, const ZipEntry& entry, const QByteArray& name, const PackedEntry& packed)
{
    const bool stored = packed.deflated.isEmpty();
    const QByteArray& payload = stored ? entry.data : packed.deflated;

    zip_fileinfo info{};
    info.dosDate = dosDateTime(entry.modified);
    info.external_fa = kArchiveAttribute;
    const uLong flags = isPlainAscii(name) ? 0 : kUtf8NameFlag;
    // Raw mode writes our own deflate stream (or the stored bytes) as they are, so the
    // stored-or-deflated choice and every header field stay ours.
    if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                stored ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, 8,
                                Z_DEFAULT_STRATEGY, nullptr, 0, kVersion20, flags, 0) != ZIP_OK)
        throw ZipError(
            QStringLiteral("The entry \"%1\" could not be added to the archive.").arg(entry.name));
    if (!payload.isEmpty() && zipWriteInFileInZip(zip, payload.constData(),
                                                  static_cast<unsigned>(payload.size())) != ZIP_OK)
        throw ZipError(QStringLiteral("The entry \"%1\" could not be written.").arg(entry.name));
    if (zipCloseFileInZipRaw64(zip, static_cast<ZPOS64_T>(entry.data.size()), packed.crc) != ZIP_OK)
        throw ZipError(QStringLiteral("The entry \"%1\" could not be finished.").arg(entry.name));
}

} // namespace

QByteArray writeZipArchive(std::vector<ZipEntry> entries)
{
    std::vector<std::pair<QByteArray, const ZipEntry*>> ordered;
    ordered.reserve(entries.size());
    for (const ZipEntry& entry : entries)
        ordered.emplace_back(encodeLegacyText(entry.name), &entry);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < ordered.size(); ++i) {
        if (ordered[i].first.isEmpty() || ordered[i].first.size() > 0xFFFF)
            throw ZipError(QStringLiteral("An archive entry needs a name of 1 to 65535 bytes."));
        if (i > 0 && ordered[i].first == ordered[i - 1].first)
            throw ZipError(QStringLiteral("The archive would hold \"%1\" twice.")
                               .arg(ordered[i].second->name));
        if (ordered[i].second->data.size() > kMaxEntryBytes)
            throw ZipError(QStringLiteral("The entry \"%1\" is too large for the archive.")
                               .arg(ordered[i].second->name));
    }
    std::vector<const ZipEntry*> sources;
    sources.reserve(ordered.size());
    for (const auto& item : ordered)
        sources.push_back(item.second);
    const std::vector<PackedEntry> packed = packAll(sources);

    QByteArray archive;
    ZipMemoryStream stream;
    stream.buffer = &archive;
    ZipHandle zip(&stream);
    for (size_t i = 0; i < ordered.size(); ++i)
        addEntry(zip.get(), *ordered[i].second, ordered[i].first, packed[i]);
    zip.close();
    if (stream.failed)
        throw ZipError(QStringLiteral("The archive could not be written."));
    return archive;
}
