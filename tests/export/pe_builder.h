/*
 * Building happens in two steps: PeResourceSection lays out the tree with offsets counted from the
 * section start and data addresses as kRsrcRva plus that offset, and PeFile puts headers in front
 * that map kRsrcRva to kRsrcFileOffset, so both depend on the same two constants. PeIconGroup
 * makes the bytes of a group resource, to be passed in as the data of a PeResource.
 */
#pragma once
// Small Windows program files made by hand for the icon extraction tests and the fuzz seeds:
// a DOS stub, PE headers, one ".rsrc" section and a resource tree of type, name and language
// directories over the data. A few hundred bytes each.
#include <QByteArray>
#include <QtEndian>

#include <map>
#include <vector>

struct PeResource {
    quint32 type;
    quint32 id;
    QByteArray data;
};

struct PeOptions {
    bool plus = false;        // PE32+ (64-bit) headers
    // False leaves the resource data directory zeroed while the section table still lists .rsrc.
    bool withResources = true;
};

// Writes in place, so the buffer must already hold the bytes from at onward.
inline void putU16(QByteArray& b, qsizetype at, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + at);
}
inline void putU32(QByteArray& b, qsizetype at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

constexpr quint32 kRsrcRva = 0x1000;
// Equal to the size of the header buffer PeFile makes, so the section starts right after the
// headers.
constexpr qsizetype kRsrcFileOffset = 0x200;

// The resource section: root directory, one directory per type, one per name (holding one
// language), the data entries, then the data.
inline QByteArray PeResourceSection(const std::vector<PeResource>& resources)
{
    // std::map orders the types ascending, and within a type the resources keep their input order;
    // the map holds pointers into resources, which must outlive the call.
    std::map<quint32, std::vector<const PeResource*>> byType;
    for (const PeResource& r : resources)
        byType[r.type].push_back(&r);
    const auto dirSize = [](size_t entries) { return qsizetype(16 + 8 * entries); };
    // Offsets are assigned in layout order. For one icon and one group: root 16 + 2*8 = 32, type
    // directories at 32 and 56, name directories at 80 and 104, data entries at 128 and 144, data
    // from 160.
    qsizetype at = dirSize(byType.size());
    std::map<quint32, qsizetype> typeDir;
    for (const auto& [type, list] : byType) {
        typeDir[type] = at;
        at += dirSize(list.size());
    }
    std::map<const PeResource*, qsizetype> nameDir, dataEntry, dataAt;
    for (const PeResource& r : resources) {
        nameDir[&r] = at;
        at += dirSize(1);
    }
    for (const PeResource& r : resources) {
        dataEntry[&r] = at;
        at += 16;
    }
    for (const PeResource& r : resources) {
        dataAt[&r] = at;
        // Each data block is padded to four bytes, so 5 bytes take 8.
        at += (r.data.size() + 3) & ~3;
    }
    QByteArray s(at, '\0');
    // Only the count of id entries at offset 14 is set; the named-entry count and the other header
    // fields stay zero.
    const auto directory = [&](qsizetype offset, quint16 ids) { putU16(s, offset + 14, ids); };
    directory(0, quint16(byType.size()));
    int t = 0;
    for (const auto& [type, list] : byType) {
        putU32(s, 16 + 8 * t, type);
        // The high bit marks an offset to a subdirectory; the entries inside the name directories
        // lack it and point to a data entry instead.
        putU32(s, 16 + 8 * t + 4, 0x80000000u | quint32(typeDir[type]));
        directory(typeDir[type], quint16(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            const PeResource* r = list[i];
            putU32(s, typeDir[type] + 16 + 8 * i, r->id);
            putU32(s, typeDir[type] + 16 + 8 * i + 4, 0x80000000u | quint32(nameDir[r]));
            directory(nameDir[r], 1);
            putU32(s, nameDir[r] + 16, 0x409);
            putU32(s, nameDir[r] + 20, quint32(dataEntry[r]));
            // A data entry holds an address, not a section offset, so kRsrcRva is added; the size
            // written next is the unpadded one.
            putU32(s, dataEntry[r], kRsrcRva + quint32(dataAt[r]));
            putU32(s, dataEntry[r] + 4, quint32(r->data.size()));
            s.replace(dataAt[r], r->data.size(), r->data);
        }
        ++t;
    }
    return s;
}

// All headers fit in the first kRsrcFileOffset bytes: the offset at 0x3C points to the signature
// at 0x40, the COFF header follows at 0x44 and the optional header 20 bytes after it.
inline QByteArray PeFile(const QByteArray& section, const PeOptions& options = {})
{
    QByteArray f(kRsrcFileOffset, '\0');
    f[0] = 'M';
    f[1] = 'Z';
    putU32(f, 0x3C, 0x40);
    f.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x44;
    // The machine value and, below, the optional header's magic follow options.plus; the file
    // declares one section.
    putU16(f, coff, options.plus ? 0x8664 : 0x14C);
    putU16(f, coff + 2, 1);
    const quint16 optionalSize = options.plus ? 240 : 224;
    putU16(f, coff + 16, optionalSize);
    const qsizetype optional = coff + 20;
    putU16(f, optional, options.plus ? 0x20B : 0x10B);
    // There are 16 data directories, starting 96 or 112 bytes into the optional header; entry 2,
    // at 8 bytes an entry, is the resource table.
    putU32(f, optional + (options.plus ? 108 : 92), 16);
    const qsizetype resourceDir = optional + (options.plus ? 112 : 96) + 2 * 8;
    if (options.withResources) {
        putU32(f, resourceDir, kRsrcRva);
        putU32(f, resourceDir + 4, quint32(section.size()));
    }
    // The single section header follows the optional header, with the virtual size, address, raw
    // size and raw file offset at 8, 12, 16 and 20.
    const qsizetype table = optional + optionalSize;
    f.replace(table, 6, QByteArray(".rsrc\0", 6));
    putU32(f, table + 8, quint32(section.size()));
    putU32(f, table + 12, kRsrcRva);
    putU32(f, table + 16, quint32(section.size()));
    putU32(f, table + 20, quint32(kRsrcFileOffset));
    return f + section;
}

// A group directory listing icons by id with their listed size and bit count.
struct PeGroupItem {
    int side;
    int bitCount;
    quint16 id;
    quint32 bytes;
};

// A six-byte header holds 1 at offset 2 and the count at 4, then each item takes 14 bytes; side is
// stored as one byte for both width and height, so 256 becomes 0.
inline QByteArray PeIconGroup(const std::vector<PeGroupItem>& items)
{
    QByteArray g(6 + 14 * qsizetype(items.size()), '\0');
    putU16(g, 2, 1);
    putU16(g, 4, quint16(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const qsizetype at = 6 + 14 * qsizetype(i);
        g[at] = char(items[i].side & 0xFF);
        g[at + 1] = char(items[i].side & 0xFF);
        putU16(g, at + 4, 1);
        putU16(g, at + 6, quint16(items[i].bitCount));
        putU32(g, at + 8, items[i].bytes);
        putU16(g, at + 12, items[i].id);
    }
    return g;
}
