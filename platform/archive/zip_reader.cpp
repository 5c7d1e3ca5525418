/*
 * Reads ZIP archives held in memory in two passes. The ZipArchiveReader constructor walks
 * minizip's central directory through readDirectory, which enforces the entry count, the per-entry
 * and total size limits and unique names. It then opens each local header to check it against the
 * directory and records in an Item where the entry's data starts. Overlapping entries abort the
 * whole archive; any other bad entry is skipped with a warning. read() then inflates straight from
 * the archive bytes with libdeflate, so readZipArchive can run it per entry on several threads
 * through ParallelFor.
 */
#include "platform/archive/archive_error.h"
#include "platform/archive/legacy_text.h"
#include "platform/archive/zip_archive.h"
#include "platform/archive/zip_memory_io.h"

#include "platform/base/parallel_for.h"

#include <libdeflate.h>
#include <minizip/unzip.h>

#include <QSet>
#include <algorithm>
#include <cstring>

namespace {

// General-purpose flag bits of the ZIP format: bit 0 marks encryption and bit 11 a UTF-8 name.
constexpr uLong kEncryptedFlag = 0x1;
constexpr uLong kUtf8NameFlag = 0x800;
// Fixed part of a local file header, before its name and extra field.
constexpr qint64 kLocalHeaderSize = 30;
// Deflate turns one byte into at most 1032 (258-byte matches of a one-bit code); an entry
// that declares more cannot be whole, so no buffer is ever made for it.
constexpr qint64 kMaxDeflateRatio = 1032;
// Below this much data, starting threads costs more than inflating on one.
constexpr qint64 kParallelBytes = 256 * 1024;

struct CentralRecord {
    unz_file_info64 info{};
    unz64_file_pos position{};
    QByteArray rawName;
    QString name;
};

// Owns a minizip handle over a memory stream and closes it on every exit, including the ZipError
// throws from readDirectory; the stream must outlive it.
class UnzipHandle {
public:
    explicit UnzipHandle(ZipMemoryStream* stream)
    {
        zlib_filefunc64_def functions = zipMemoryFileFunctions(stream);
        handle_ = unzOpen2_64("memory", &functions);
        if (!handle_)
            throw ZipError(
                QStringLiteral("The file is not a ZIP archive, or its directory is damaged."));
    }
    ~UnzipHandle() { unzClose(handle_); }
    UnzipHandle(const UnzipHandle&) = delete;
    UnzipHandle& operator=(const UnzipHandle&) = delete;
    unzFile get() const { return handle_; }

private:
    unzFile handle_ = nullptr;
};

// The UTF-8 flag wins; without it, decodeLegacyText picks UTF-8 or Windows-1252 by whether the
// bytes are valid UTF-8.
QString decodeName(const QByteArray& raw, uLong flags)
{
    if (flags & kUtf8NameFlag)
        return QString::fromUtf8(raw);
    return decodeLegacyText(raw);
}

// Entry names are only ever looked up, never joined to a path, but a name that would
// escape a folder when extracted elsewhere marks a hostile or broken archive.
bool isSafeEntryName(const QByteArray& raw)
{
    // Rejects empty names, embedded NUL, backslashes and absolute paths.
    if (raw.isEmpty() || raw.contains('\0') || raw.contains('\\') || raw.startsWith('/'))
        return false;
    // A colon as second byte is a drive letter, as in "C:".
    if (raw.size() >= 2 && raw[1] == ':')
        return false;
    // Only a whole ".." component is refused, so "a..b/c" passes while "a/../c" does not.
    for (const QByteArray& part : raw.split('/')) {
        if (part == "..")
            return false;
    }
    return true;
}

// Walks the central directory once, building one record per entry. It throws ZipError as soon as
// any limit is crossed, so records never grows past maxEntries.
std::vector<CentralRecord> readDirectory(unzFile zip, const ZipReadLimits& limits)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK)
        throw ZipError(QStringLiteral("The directory of the archive cannot be read."));
    // The loop repeats this check on the records it actually walks, which need not match this
    // count.
    if (global.number_entry > static_cast<ZPOS64_T>(limits.maxEntries))
        throw ZipError(QStringLiteral("The archive holds %1 entries; at most %2 are accepted.")
                           .arg(global.number_entry)
                           .arg(limits.maxEntries));

    std::vector<CentralRecord> records;
    std::int64_t total = 0;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        if (records.size() >= static_cast<size_t>(limits.maxEntries))
            throw ZipError(
                QStringLiteral("The archive holds more than %1 entries.").arg(limits.maxEntries));
        CentralRecord record;
        // The name's length comes first, so the buffer always has room for the name.
        if (unzGetCurrentFileInfo64(zip, &record.info, nullptr, 0, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            throw ZipError(QStringLiteral("The directory of the archive is damaged."));
        // The name is read into a buffer one byte longer than its length, then truncated back, so
        // rawName holds exactly the directory's bytes.
        record.rawName.resize(static_cast<qsizetype>(record.info.size_filename) + 1);
        if (unzGetCurrentFileInfo64(zip, &record.info, record.rawName.data(),
                                    static_cast<uLong>(record.rawName.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK)
            throw ZipError(QStringLiteral("The directory of the archive is damaged."));
        record.rawName.truncate(static_cast<qsizetype>(record.info.size_filename));
        record.name = decodeName(record.rawName, record.info.flag);
        // Kept so the constructor can return to this entry later without walking the directory
        // again.
        unzGetFilePos64(zip, &record.position);

        // The larger of the two sizes is checked, so neither size can be huge. With the default
        // 512 MiB limit, an entry declaring 600 MiB compressed and 1 KiB inflated is refused.
        const auto declared = std::max(record.info.uncompressed_size, record.info.compressed_size);
        if (declared > static_cast<ZPOS64_T>(limits.maxEntrySize))
            throw ZipError(
                QStringLiteral("The entry \"%1\" declares %2 bytes; at most %3 are accepted.")
                    .arg(record.name)
                    .arg(declared)
                    .arg(limits.maxEntrySize));
        // Only inflated sizes add to the total. With the default 2 GiB limit, five entries of 500
        // MiB each throw at the fifth.
        total += static_cast<std::int64_t>(record.info.uncompressed_size);
        if (total > limits.maxTotalSize)
            throw ZipError(QStringLiteral("The entries of the archive hold more than %1 bytes.")
                               .arg(limits.maxTotalSize));
        records.push_back(std::move(record));
        status = unzGoToNextFile(zip);
    }
    // Any status other than end of list means the walk stopped on a broken record.
    if (status != UNZ_END_OF_LIST_OF_FILE)
        throw ZipError(QStringLiteral("The directory of the archive is damaged."));

    // Duplicates are found by the raw name bytes, not by the decoded names.
    QSet<QByteArray> seen;
    for (const CentralRecord& record : records) {
        if (seen.contains(record.rawName))
            throw ZipError(QStringLiteral("The archive holds the entry \"%1\" more than once.")
                               .arg(record.name));
        seen.insert(record.rawName);
    }
    return records;
}

// The byte range an entry occupies, from its local header to the end of its compressed data; an
// empty name marks a failed check.
struct Span {
    qint64 begin;
    qint64 end;
    QString name;
    qint64 dataStart = 0;
};

// Checks the local header against the directory and returns the span the entry covers,
// or an empty name when the local header does not match.
Span localSpan(unzFile zip, const QByteArray& archive, const CentralRecord& record)
{
    // minizip reports where the compressed data of the open entry begins. The header start is
    // found by stepping back over the extra field, the name and the 30 fixed bytes; data at 100
    // with a 9-byte name and no extra field puts the header at 61.
    const qint64 dataStart = static_cast<qint64>(unzGetCurrentFileZStreamPos64(zip));
    const int localExtra = unzGetLocalExtrafield(zip, nullptr, 0);
    const qint64 headerStart = dataStart - localExtra - record.rawName.size() - kLocalHeaderSize;
    const qint64 dataEnd = dataStart + static_cast<qint64>(record.info.compressed_size);
    // A negative extra length, a header before the archive's start or data running past its end
    // all give the empty span.
    if (localExtra < 0 || headerStart < 0 || dataEnd > archive.size())
        return {0, 0, {}};
    const char* header = archive.constData() + headerStart;
    // The header must carry the local signature and the same name bytes as the directory.
    if (std::memcmp(header, "PK\x03\x04", 4) != 0 ||
        std::memcmp(header + kLocalHeaderSize, record.rawName.constData(),
                    static_cast<size_t>(record.rawName.size())) != 0)
        return {0, 0, {}};
    return {headerStart, dataEnd, record.name, dataStart};
}

} // namespace

// Linear search by decoded name; the first match wins, and the result is null when none matches.
const ZipEntry* ZipReadResult::find(const QString& name) const
{
    for (const ZipEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// What read() and packed() need of a checked entry, with dataStart as an absolute offset in
// archive_.
struct ZipArchiveReader::Item {
    QString name;
    QDateTime modified;
    bool deflated = false;
    std::uint32_t crc = 0;
    qint64 dataStart = 0;
    qint64 compressedSize = 0;
    qint64 uncompressedSize = 0;
};

ZipArchiveReader::~ZipArchiveReader() = default;

// archive_ is held by value, so the offsets in items_ stay valid for as long as the reader lives.
ZipArchiveReader::ZipArchiveReader(const QByteArray& archive, const ZipReadLimits& limits)
    : archive_(archive)
{
    // minizip takes an end record at offset 0 for a missing one; nothing can precede it
    // there, so that is an archive without entries.
    if (archive.size() >= 22 && archive.startsWith("PK\x05\x06") && archive[8] == 0 &&
        archive[9] == 0)
        return;
    // minizip only reads through this stream, so readOnly is set and buffer is left null.
    ZipMemoryStream stream;
    stream.readOnly = &archive_;
    UnzipHandle zip(&stream);
    const std::vector<CentralRecord> records = readDirectory(zip.get(), limits);

    // Warnings are collected in directory order.
    auto skip = [this](const QString& name, const QString& why) {
        warnings_.append(QStringLiteral("The entry \"%1\" was skipped: %2.").arg(name, why));
    };

    // Every header first, so overlapping entries (the trick of the worst zip bombs) are
    // refused before anything is inflated.
    std::vector<Span> spans;
    for (const CentralRecord& record : records) {
        // Each failing check skips only that entry, and the checks run before the local header is
        // opened.
        if (!isSafeEntryName(record.rawName)) {
            skip(record.name, QStringLiteral("its name is not a plain relative name"));
            continue;
        }
        if (record.info.flag & kEncryptedFlag) {
            skip(record.name, QStringLiteral("it is encrypted"));
            continue;
        }
        if (record.info.compression_method != 0 && record.info.compression_method != Z_DEFLATED) {
            skip(record.name, QStringLiteral("its compression method %1 is not supported")
                                  .arg(record.info.compression_method));
            continue;
        }
        // A copy, because unzGoToFilePos64 takes a non-const position.
        unz64_file_pos position = record.position;
        if (unzGoToFilePos64(zip.get(), &position) != UNZ_OK ||
            unzOpenCurrentFile(zip.get()) != UNZ_OK) {
            skip(record.name, QStringLiteral("its local header is damaged"));
            continue;
        }
        const Span span = localSpan(zip.get(), archive_, record);
        // The entry is closed as soon as its header is located; nothing is inflated here.
        unzCloseCurrentFile(zip.get());
        if (span.name.isEmpty()) {
            skip(record.name, QStringLiteral("its local header does not match the directory"));
            continue;
        }
        spans.push_back(span);
        Item item;
        item.name = record.name;
        // The date minizip decodes is taken as local time; tm_mon is zero-based, hence the +1.
        const tm_unz& t = record.info.tmu_date;
        item.modified = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                                  QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
        item.deflated = record.info.compression_method == Z_DEFLATED;
        item.crc = static_cast<std::uint32_t>(record.info.crc);
        item.dataStart = span.dataStart;
        item.compressedSize = static_cast<qint64>(record.info.compressed_size);
        item.uncompressedSize = static_cast<qint64>(record.info.uncompressed_size);
        items_.push_back(std::move(item));
    }
    // Once sorted by start, any span that begins before the previous one ends overlaps it; spans
    // [0, 120) and [100, 300) throw.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].begin < spans[i - 1].end)
            throw ZipError(QStringLiteral("The entries \"%1\" and \"%2\" overlap in the archive.")
                               .arg(spans[i - 1].name, spans[i].name));
    }
}

size_t ZipArchiveReader::count() const
{
    return items_.size();
}

// at() throws std::out_of_range for an index of count() or more.
const QString& ZipArchiveReader::name(size_t i) const
{
    return items_.at(i).name;
}

std::int64_t ZipArchiveReader::size(size_t i) const
{
    return items_.at(i).uncompressedSize;
}

const QStringList& ZipArchiveReader::warnings() const
{
    return warnings_;
}

// Works only on archive_ and the Item, never on minizip, which lets several threads call it at
// once. The entry is given only when both its size and its CRC agree.
std::optional<ZipEntry> ZipArchiveReader::read(size_t i, QString& warning) const
{
    const Item& item = items_.at(i);
    auto skip = [&](const QString& why) {
        warning = QStringLiteral("The entry \"%1\" was skipped: %2.").arg(item.name, why);
        return std::nullopt;
    };
    const char* data = archive_.constData() + item.dataStart;
    const qint64 declared = item.uncompressedSize;
    ZipEntry entry{item.name, {}, item.modified};
    if (!item.deflated) {
        // A stored entry must hold at least its declared bytes, and only those are taken.
        if (item.compressedSize < declared)
            return skip(QStringLiteral("it is shorter than its declared size"));
        entry.data = QByteArray(data, declared);
    } else {
        // Rejects, before allocating, a declared size that no deflate stream of this length could
        // produce; 1000 compressed bytes allow at most 1,032,064.
        if (declared > item.compressedSize * kMaxDeflateRatio + 64)
            return skip(QStringLiteral("it is shorter than its declared size"));
        entry.data = QByteArray(declared, Qt::Uninitialized);
        // Each call uses its own decompressor, so calls share no state across threads.
        libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
        // Allocation failure is reported as std::bad_alloc, not as a damaged entry.
        if (!inflater)
            throw std::bad_alloc();
        size_t produced = 0;
        const libdeflate_result result = libdeflate_deflate_decompress(
            inflater, data, static_cast<size_t>(item.compressedSize), entry.data.data(),
            static_cast<size_t>(declared), &produced);
        libdeflate_free_decompressor(inflater);
        switch (result) {
        case LIBDEFLATE_SUCCESS:
            // Fewer bytes than declared would leave part of the buffer uninitialised, so the entry
            // is refused.
            if (static_cast<qint64>(produced) != declared)
                return skip(QStringLiteral("it is shorter than its declared size"));
            break;
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            // More data than declared: what the declared size holds is not what the
            // CRC was taken of.
            return skip(QStringLiteral("its CRC does not match its content"));
        default:
            return skip(QStringLiteral("its compressed data is damaged"));
        }
    }
    // Both methods end with the CRC-32 check over exactly the declared bytes.
    if (libdeflate_crc32(0, entry.data.constData(), static_cast<size_t>(entry.data.size())) !=
        item.crc)
        return skip(QStringLiteral("its CRC does not match its content"));
    return entry;
}

// Hands out archive_ with an offset and a length: the compressed size for deflated entries and the
// inflated size for stored ones.
ZipPackedData ZipArchiveReader::packed(size_t i) const
{
    const Item& item = items_.at(i);
    // A stored entry may declare more compressed bytes than its data; only the data counts.
    return {
        archive_,      item.dataStart, item.deflated ? item.compressedSize : item.uncompressedSize,
        item.deflated, item.crc,       item.uncompressedSize};
}

// Opens a reader, inflates every entry, then gathers the results in directory order. Inflating
// runs in parallel only when the declared total reaches 256 KiB.
ZipReadResult readZipArchive(const QByteArray& archive, const ZipReadLimits& limits)
{
    const ZipArchiveReader reader(archive, limits);
    const size_t count = reader.count();
    std::vector<std::optional<ZipEntry>> entries(count);
    std::vector<QString> problems(count);
    qint64 total = 0;
    // The declared sizes, already bounded by maxTotalSize, decide whether threads are used.
    for (size_t i = 0; i < count; ++i)
        total += reader.size(i);
    // Each index writes only its own slots in entries and problems, so the workers share nothing.
    ParallelFor(
        count, [&](size_t i) { entries[i] = reader.read(i, problems[i]); },
        total >= kParallelBytes);

    ZipReadResult result;
    result.warnings = reader.warnings();
    result.entries.reserve(count);
    // Directory order is kept. A failed entry leaves only its warning, placed after the warnings
    // from opening.
    for (size_t i = 0; i < count; ++i) {
        if (entries[i])
            result.entries.push_back(std::move(*entries[i]));
        else
            result.warnings.append(problems[i]);
    }
    return result;
}
