#include "platform/archive/archive_error.h"
#include "platform/archive/legacy_text.h"
#include "platform/archive/zip_archive.h"
#include "platform/archive/zip_memory_io.h"

#include "platform/base/parallel_for.h"

#include <libdeflate.h>
#include <minizip/zip.h>

#include <QHash>
#include <QPair>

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

// What one entry writes: its payload (deflated or stored) and what the headers say of it.
struct PackedEntry {
    QByteArray deflated; // when compressed here; empty when stored or packed elsewhere
    const char* payload = nullptr;
    qint64 length = 0;
    bool isDeflated = false;
    uLong crc = 0;
    qint64 size = 0;
};

// One entry to write, in memory or already packed.
struct Source {
    QByteArray name; // as the headers hold it
    const QString* text = nullptr;
    const QDateTime* modified = nullptr;
    const QByteArray* data = nullptr;      // null for a packed entry
    const ZipPackedData* packed = nullptr; // null for an entry in memory
};

// Compression is nearly all the time a save takes, and entries compress independently.
// Equal contents (a layer's picture that is also its source) are compressed once: the CRC
// finds the candidates, a comparison confirms them.
std::vector<PackedEntry> packAll(const std::vector<Source>& sources)
{
    const size_t count = sources.size();
    std::vector<PackedEntry> packed(count);
    ParallelFor(count, [&](size_t i) {
        PackedEntry& entry = packed[i];
        if (const ZipPackedData* from = sources[i].packed) {
            entry.payload = from->archive.constData() + from->offset;
            entry.length = from->length;
            entry.isDeflated = from->deflated;
            entry.crc = from->crc;
            entry.size = from->size;
            return;
        }
        const QByteArray& data = *sources[i].data;
        entry.crc = libdeflate_crc32(0, data.constData(), static_cast<size_t>(data.size()));
        entry.size = data.size();
    });

    std::vector<size_t> copyOf(count);
    QHash<QPair<uLong, qint64>, QList<size_t>> byContent;
    std::vector<size_t> toCompress;
    for (size_t i = 0; i < count; ++i) {
        copyOf[i] = i;
        if (sources[i].packed || packed[i].size == 0)
            continue;
        QList<size_t>& same = byContent[{packed[i].crc, packed[i].size}];
        for (size_t j : same) {
            if (*sources[j].data == *sources[i].data) {
                copyOf[i] = j;
                break;
            }
        }
        if (copyOf[i] == i) {
            same.append(i);
            toCompress.push_back(i);
        }
    }
    ParallelFor(toCompress.size(), [&](size_t k) {
        const size_t i = toCompress[k];
        packed[i].deflated = deflateIfSmaller(*sources[i].data);
    });
    for (size_t i = 0; i < count; ++i) {
        if (sources[i].packed)
            continue;
        PackedEntry& entry = packed[i];
        const PackedEntry& leader = packed[copyOf[i]];
        entry.isDeflated = !leader.deflated.isEmpty();
        const QByteArray& payload = entry.isDeflated ? leader.deflated : *sources[i].data;
        entry.payload = payload.constData();
        entry.length = payload.size();
    }
    return packed;
}

void addEntry(zipFile zip, const Source& source, const PackedEntry& packed)
{
    zip_fileinfo info{};
    info.dosDate = dosDateTime(*source.modified);
    info.external_fa = kArchiveAttribute;
    const uLong flags = isPlainAscii(source.name) ? 0 : kUtf8NameFlag;
    // Raw mode writes our own deflate stream (or the stored bytes) as they are, so the
    // stored-or-deflated choice and every header field stay ours.
    if (zipOpenNewFileInZip4_64(zip, source.name.constData(), &info, nullptr, 0, nullptr, 0,
                                nullptr, packed.isDeflated ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION,
                                1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, kVersion20, flags,
                                0) != ZIP_OK)
        throw ZipError(QStringLiteral("The entry \"%1\" could not be added to the archive.")
                           .arg(*source.text));
    if (packed.length > 0 &&
        zipWriteInFileInZip(zip, packed.payload, static_cast<unsigned>(packed.length)) != ZIP_OK)
        throw ZipError(QStringLiteral("The entry \"%1\" could not be written.").arg(*source.text));
    if (zipCloseFileInZipRaw64(zip, static_cast<ZPOS64_T>(packed.size), packed.crc) != ZIP_OK)
        throw ZipError(QStringLiteral("The entry \"%1\" could not be finished.").arg(*source.text));
}

} // namespace

QByteArray writeZipArchive(std::vector<ZipEntry> entries, std::vector<ZipPackedEntry> packed)
{
    std::vector<Source> ordered;
    ordered.reserve(entries.size() + packed.size());
    for (const ZipEntry& entry : entries)
        ordered.push_back(
            {encodeLegacyText(entry.name), &entry.name, &entry.modified, &entry.data});
    for (const ZipPackedEntry& entry : packed)
        ordered.push_back(
            {encodeLegacyText(entry.name), &entry.name, &entry.modified, nullptr, &entry.packed});
    std::sort(ordered.begin(), ordered.end(),
              [](const Source& a, const Source& b) { return a.name < b.name; });
    for (size_t i = 0; i < ordered.size(); ++i) {
        const Source& source = ordered[i];
        if (source.name.isEmpty() || source.name.size() > 0xFFFF)
            throw ZipError(QStringLiteral("An archive entry needs a name of 1 to 65535 bytes."));
        if (i > 0 && source.name == ordered[i - 1].name)
            throw ZipError(
                QStringLiteral("The archive would hold \"%1\" twice.").arg(*source.text));
        const qint64 size = source.data ? source.data->size() : source.packed->size;
        const qint64 length = source.data ? size : source.packed->length;
        const qint64 available =
            source.packed ? source.packed->archive.size() - source.packed->offset : length;
        if (source.packed && (source.packed->offset < 0 || length < 0 || length > available))
            throw ZipError(
                QStringLiteral("The entry \"%1\" lies outside its archive.").arg(*source.text));
        if (size > kMaxEntryBytes || length > kMaxEntryBytes || size < 0)
            throw ZipError(
                QStringLiteral("The entry \"%1\" is too large for the archive.").arg(*source.text));
    }
    const std::vector<PackedEntry> payloads = packAll(ordered);

    // Headers and directory take a few dozen bytes an entry besides the name.
    qint64 expected = 22;
    for (size_t i = 0; i < ordered.size(); ++i)
        expected += payloads[i].length + 2 * ordered[i].name.size() + 128;
    QByteArray archive;
    archive.reserve(expected);
    ZipMemoryStream stream;
    stream.buffer = &archive;
    ZipHandle zip(&stream);
    for (size_t i = 0; i < ordered.size(); ++i)
        addEntry(zip.get(), ordered[i], payloads[i]);
    zip.close();
    if (stream.failed)
        throw ZipError(QStringLiteral("The archive could not be written."));
    return archive;
}
