#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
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

// Writes entries in ascending byte order of their names, each raw-deflated at zlib's
// default level or stored when deflate is not smaller, with CRC-32, modification time,
// version needed 20, no extra fields or comments and external attribute 0x20. Names
// that are plain ASCII carry no flags; others are UTF-8 and carry the UTF-8 flag.
// Throws ZipError on duplicate names or an entry too large for the format.
QByteArray writeZipArchive(std::vector<ZipEntry> entries);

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
