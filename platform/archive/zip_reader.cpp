#include "platform/archive/archive_error.h"
#include "platform/archive/legacy_text.h"
#include "platform/archive/zip_archive.h"
#include "platform/archive/zip_memory_io.h"

#include <minizip/unzip.h>

#include <QSet>
#include <algorithm>
#include <cstring>

namespace {

constexpr uLong kEncryptedFlag = 0x1;
constexpr uLong kUtf8NameFlag = 0x800;
constexpr qint64 kLocalHeaderSize = 30;
constexpr qint64 kReadChunk = 64 * 1024;

struct CentralRecord {
    unz_file_info64 info{};
    unz64_file_pos position{};
    QByteArray rawName;
    QString name;
};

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
    if (raw.isEmpty() || raw.contains('\0') || raw.contains('\\') || raw.startsWith('/'))
        return false;
    if (raw.size() >= 2 && raw[1] == ':')
        return false;
    for (const QByteArray& part : raw.split('/')) {
        if (part == "..")
            return false;
    }
    return true;
}

std::vector<CentralRecord> readDirectory(unzFile zip, const ZipReadLimits& limits)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK)
        throw ZipError(QStringLiteral("The directory of the archive cannot be read."));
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
        record.rawName.resize(static_cast<qsizetype>(record.info.size_filename) + 1);
        if (unzGetCurrentFileInfo64(zip, &record.info, record.rawName.data(),
                                    static_cast<uLong>(record.rawName.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK)
            throw ZipError(QStringLiteral("The directory of the archive is damaged."));
        record.rawName.truncate(static_cast<qsizetype>(record.info.size_filename));
        record.name = decodeName(record.rawName, record.info.flag);
        unzGetFilePos64(zip, &record.position);

        const auto declared = std::max(record.info.uncompressed_size, record.info.compressed_size);
        if (declared > static_cast<ZPOS64_T>(limits.maxEntrySize))
            throw ZipError(
                QStringLiteral("The entry \"%1\" declares %2 bytes; at most %3 are accepted.")
                    .arg(record.name)
                    .arg(declared)
                    .arg(limits.maxEntrySize));
        total += static_cast<std::int64_t>(record.info.uncompressed_size);
        if (total > limits.maxTotalSize)
            throw ZipError(QStringLiteral("The entries of the archive hold more than %1 bytes.")
                               .arg(limits.maxTotalSize));
        records.push_back(std::move(record));
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        throw ZipError(QStringLiteral("The directory of the archive is damaged."));

    QSet<QByteArray> seen;
    for (const CentralRecord& record : records) {
        if (seen.contains(record.rawName))
            throw ZipError(QStringLiteral("The archive holds the entry \"%1\" more than once.")
                               .arg(record.name));
        seen.insert(record.rawName);
    }
    return records;
}

struct Span {
    qint64 begin;
    qint64 end;
    QString name;
};

// Checks the local header against the directory and returns the span the entry covers,
// or an empty name when the local header does not match.
Span localSpan(unzFile zip, const QByteArray& archive, const CentralRecord& record)
{
    const qint64 dataStart = static_cast<qint64>(unzGetCurrentFileZStreamPos64(zip));
    const int localExtra = unzGetLocalExtrafield(zip, nullptr, 0);
    const qint64 headerStart = dataStart - localExtra - record.rawName.size() - kLocalHeaderSize;
    const qint64 dataEnd = dataStart + static_cast<qint64>(record.info.compressed_size);
    if (localExtra < 0 || headerStart < 0 || dataEnd > archive.size())
        return {0, 0, {}};
    const char* header = archive.constData() + headerStart;
    if (std::memcmp(header, "PK\x03\x04", 4) != 0 ||
        std::memcmp(header + kLocalHeaderSize, record.rawName.constData(),
                    static_cast<size_t>(record.rawName.size())) != 0)
        return {0, 0, {}};
    return {headerStart, dataEnd, record.name};
}

// Reads the current entry, growing the buffer only as data really arrives.
bool readEntryData(unzFile zip, const CentralRecord& record, QByteArray& data, QString& problem)
{
    const qint64 declared = static_cast<qint64>(record.info.uncompressed_size);
    data.clear();
    while (data.size() < declared) {
        const qint64 chunk = std::min(kReadChunk, declared - data.size());
        const qsizetype at = data.size();
        data.resize(at + chunk);
        const int got = unzReadCurrentFile(zip, data.data() + at, static_cast<unsigned>(chunk));
        if (got < 0) {
            problem = QStringLiteral("its compressed data is damaged");
            return false;
        }
        data.resize(at + got);
        if (got == 0)
            break;
    }
    if (data.size() != declared) {
        problem = QStringLiteral("it is shorter than its declared size");
        return false;
    }
    return true;
}

} // namespace

const ZipEntry* ZipReadResult::find(const QString& name) const
{
    for (const ZipEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

ZipReadResult readZipArchive(const QByteArray& archive, const ZipReadLimits& limits)
{
    // minizip takes an end record at offset 0 for a missing one; nothing can precede it
    // there, so that is an archive without entries.
    if (archive.size() >= 22 && archive.startsWith("PK\x05\x06") && archive[8] == 0 &&
        archive[9] == 0)
        return {};
    ZipMemoryStream stream;
    stream.readOnly = &archive;
    UnzipHandle zip(&stream);
    const std::vector<CentralRecord> records = readDirectory(zip.get(), limits);

    ZipReadResult result;
    auto skip = [&result](const QString& name, const QString& why) {
        result.warnings.append(QStringLiteral("The entry \"%1\" was skipped: %2.").arg(name, why));
    };

    // First every header, so overlapping entries (the trick of the worst zip bombs) are
    // refused before anything is inflated.
    std::vector<const CentralRecord*> readable;
    std::vector<Span> spans;
    for (const CentralRecord& record : records) {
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
        unz64_file_pos position = record.position;
        if (unzGoToFilePos64(zip.get(), &position) != UNZ_OK ||
            unzOpenCurrentFile(zip.get()) != UNZ_OK) {
            skip(record.name, QStringLiteral("its local header is damaged"));
            continue;
        }
        const Span span = localSpan(zip.get(), archive, record);
        unzCloseCurrentFile(zip.get());
        if (span.name.isEmpty()) {
            skip(record.name, QStringLiteral("its local header does not match the directory"));
            continue;
        }
        spans.push_back(span);
        readable.push_back(&record);
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].begin < spans[i - 1].end)
            throw ZipError(QStringLiteral("The entries \"%1\" and \"%2\" overlap in the archive.")
                               .arg(spans[i - 1].name, spans[i].name));
    }

    for (const CentralRecord* record : readable) {
        unz64_file_pos position = record->position;
        if (unzGoToFilePos64(zip.get(), &position) != UNZ_OK ||
            unzOpenCurrentFile(zip.get()) != UNZ_OK) {
            skip(record->name, QStringLiteral("its local header is damaged"));
            continue;
        }
        ZipEntry entry;
        entry.name = record->name;
        const tm_unz& t = record->info.tmu_date;
        entry.modified = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                                   QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
        QString problem;
        const bool complete = readEntryData(zip.get(), *record, entry.data, problem);
        // Closing the entry is where the CRC of the whole entry is checked.
        const int closed = unzCloseCurrentFile(zip.get());
        if (!complete)
            skip(record->name, problem);
        else if (closed == UNZ_CRCERROR)
            skip(record->name, QStringLiteral("its CRC does not match its content"));
        else if (closed != UNZ_OK)
            skip(record->name, QStringLiteral("its data is damaged"));
        else
            result.entries.push_back(std::move(entry));
    }
    return result;
}
