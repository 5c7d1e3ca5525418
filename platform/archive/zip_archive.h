#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// In-memory ZIP archives: nothing is ever extracted to or built in a folder.
//
//   std::vector<ZipEntry> entries{{"b.2d", text, QDateTime::currentDateTime()}};
//   QByteArray zip = writeZipArchive(entries);
//   ZipReadResult back = readZipArchive(zip);   // back.warnings lists skipped entries
struct ZipEntry {
    QString name;
    QByteArray data;
    QDateTime modified; // stored in the two-second local time of the format
};

// An entry's compressed form as an archive holds it, so that the same content can be
// written again without compressing it anew. Shares the archive's bytes, never copies them.
struct ZipPackedData {
    QByteArray archive; // the whole archive the entry was read from
    qint64 offset = 0;  // of the compressed data in it
    qint64 length = 0;  // of the compressed data
    bool deflated = false;
    std::uint32_t crc = 0;
    std::int64_t size = 0; // once inflated
};

// An entry written from its compressed form as read elsewhere.
struct ZipPackedEntry {
    QString name;
    ZipPackedData packed;
    QDateTime modified;
};

// Writes entries in ascending byte order of their names, each raw-deflated at level 6
// or stored when deflate is not smaller, with CRC-32, modification time,
// version needed 20, no extra fields or comments and external attribute 0x20. Names
// that are plain ASCII carry no flags; others are UTF-8 and carry the UTF-8 flag.
// Entries of the same content are compressed once. Packed entries are written as they
// were read (their data passes unchanged, whatever the level it was compressed at), among
// the others in the same order of names.
// Throws ZipError on duplicate names or an entry too large for the format.
QByteArray writeZipArchive(std::vector<ZipEntry> entries, std::vector<ZipPackedEntry> packed = {});

struct ZipReadLimits {
    int maxEntries = 10000;
    std::int64_t maxEntrySize = std::int64_t(512) << 20;
    std::int64_t maxTotalSize = std::int64_t(2) << 30;
};

struct ZipReadResult {
    std::vector<ZipEntry> entries; // in the order of the central directory
    QStringList warnings;          // one line per entry that could not be read

    const ZipEntry* find(const QString& name) const;
};

// Reads any standard archive with stored or deflated entries. A damaged entry (bad
// header, CRC mismatch, unknown method, encrypted, unsafe name) is skipped with a
// warning and the others are still read. Throws ZipError when the archive as a whole is
// unreadable or exceeds the limits, before allocating anything for its entries.
ZipReadResult readZipArchive(const QByteArray& archive, const ZipReadLimits& limits = {});

// The same reading one entry at a time, for callers that use some entries only or that
// turn each entry into something smaller as soon as it is inflated. Opening reads the
// directory and every local header and throws ZipError as readZipArchive does; entries
// skipped then are in warnings(). read() may run on several threads at once.
class ZipArchiveReader {
public:
    explicit ZipArchiveReader(const QByteArray& archive, const ZipReadLimits& limits = {});
    ~ZipArchiveReader();
    ZipArchiveReader(const ZipArchiveReader&) = delete;
    ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

    size_t count() const;                // readable entries, in the order of the directory
    const QString& name(size_t i) const; // without inflating anything
    std::int64_t size(size_t i) const;   // declared uncompressed size
    const QStringList& warnings() const;

    // Inflates and checks entry i; a damaged one gives nothing and its warning line.
    std::optional<ZipEntry> read(size_t i, QString& warning) const;
    // Entry i as it is compressed, for writing it again unchanged; only worth trusting
    // for an entry that read() gave whole.
    ZipPackedData packed(size_t i) const;

private:
    struct Item;
    QByteArray archive_;
    std::vector<Item> items_;
    QStringList warnings_;
};
