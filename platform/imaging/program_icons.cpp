#include "platform/imaging/program_icons.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <optional>

namespace {

constexpr quint32 kIconType = 3;       // RT_ICON
constexpr quint32 kIconGroupType = 14; // RT_GROUP_ICON
constexpr quint32 kHighBit = 0x80000000u;
constexpr int kMaxSections = 96;       // the format's own limit
constexpr size_t kMaxLanguages = 16;
constexpr int kMaxGroupEntries = 256;  // group entries looked at, images found or not

// Bounds-checked little-endian reads over the whole file.
class Bytes {
public:
    explicit Bytes(const QByteArray& file) : file_(file) {}

    bool has(quint64 offset, quint64 length) const
    {
        return offset <= quint64(file_.size()) && length <= quint64(file_.size()) - offset;
    }
    std::optional<quint16> u16(quint64 offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return qFromLittleEndian<quint16>(file_.constData() + offset);
    }
    std::optional<quint32> u32(quint64 offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        return qFromLittleEndian<quint32>(file_.constData() + offset);
    }
    quint64 size() const { return quint64(file_.size()); }
    QByteArray slice(quint64 offset, quint64 length) const
    {
        return file_.mid(qsizetype(offset), qsizetype(length));
    }

private:
    const QByteArray& file_;
};

struct Section {
    quint32 virtualAddress;
    quint32 rawSize;
    quint32 rawOffset;
};

// The resource section of the file: where its directory lies in the file and how to map the
// addresses its data entries hold.
class Resources {
public:
    Resources(const Bytes& bytes, std::vector<Section> sections, quint64 root, quint64 size)
        : bytes_(bytes), sections_(std::move(sections)), root_(root), size_(size)
    {
    }

    struct Entry {
        quint32 id;
        bool named;
        bool subdirectory;
        quint32 offset; // within the resource directory
    };

    // The entries of the directory at `offset` within the resources; empty when it does not
    // lie inside them.
    std::vector<Entry> directory(quint32 offset) const
    {
        std::vector<Entry> entries;
        if (!inside(offset, 16))
            return entries;
        const quint32 named = *bytes_.u16(root_ + offset + 12);
        const quint32 ids = *bytes_.u16(root_ + offset + 14);
        const quint32 count = named + ids;
        if (!inside(quint64(offset) + 16, quint64(count) * 8))
            return entries;
        entries.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            const quint64 at = root_ + offset + 16 + quint64(i) * 8;
            const quint32 name = *bytes_.u32(at);
            const quint32 target = *bytes_.u32(at + 4);
            entries.push_back({name & ~kHighBit, (name & kHighBit) != 0,
                               (target & kHighBit) != 0, target & ~kHighBit});
        }
        return entries;
    }

    // The bytes a data entry at `offset` describes, or nothing when it points outside the
    // file.
    std::optional<QByteArray> data(quint32 offset) const
    {
        if (!inside(offset, 16))
            return std::nullopt;
        const quint32 rva = *bytes_.u32(root_ + offset);
        const quint32 size = *bytes_.u32(root_ + offset + 4);
        const auto at = fileOffset(rva, size);
        if (!at)
            return std::nullopt;
        return bytes_.slice(*at, size);
    }

    // The data under a subdirectory's first entry that is data itself (the first language).
    // Only the first few languages are tried, so a hostile tree costs little.
    std::optional<QByteArray> firstData(const Entry& entry) const
    {
        if (!entry.subdirectory)
            return std::nullopt;
        const std::vector<Entry> languages = directory(entry.offset);
        for (size_t i = 0; i < languages.size() && i < kMaxLanguages; ++i) {
            if (languages[i].subdirectory)
                continue; // a fourth level, or a loop back up the tree: no resource is there
            if (auto bytes = data(languages[i].offset))
                return bytes;
        }
        return std::nullopt;
    }

private:
    bool inside(quint64 offset, quint64 length) const
    {
        return offset <= size_ && length <= size_ - offset;
    }

    std::optional<quint64> fileOffset(quint32 rva, quint32 size) const
    {
        for (const Section& s : sections_) {
            if (rva < s.virtualAddress)
                continue;
            const quint64 into = quint64(rva) - s.virtualAddress;
            if (into < s.rawSize && size <= s.rawSize - into &&
                bytes_.has(quint64(s.rawOffset) + into, size))
                return quint64(s.rawOffset) + into;
        }
        return std::nullopt;
    }

    const Bytes& bytes_;
    std::vector<Section> sections_;
    quint64 root_;
    quint64 size_;
};

std::optional<Resources> findResources(const Bytes& bytes)
{
    if (bytes.u16(0) != quint16(0x5A4D)) // "MZ"
        return std::nullopt;
    const auto peOffset = bytes.u32(0x3C);
    if (!peOffset || bytes.u32(*peOffset) != quint32(0x00004550)) // "PE\0\0"
        return std::nullopt;
    const quint64 coff = quint64(*peOffset) + 4;
    const auto sectionCount = bytes.u16(coff + 2);
    const auto optionalSize = bytes.u16(coff + 16);
    if (!sectionCount || !optionalSize || *sectionCount > kMaxSections)
        return std::nullopt;
    const quint64 optional = coff + 20;
    const auto magic = bytes.u16(optional);
    if (!magic || (*magic != 0x10B && *magic != 0x20B))
        return std::nullopt;
    const bool plus = *magic == 0x20B;
    const quint64 countAt = optional + (plus ? 108 : 92);
    const quint64 directories = optional + (plus ? 112 : 96);
    const auto directoryCount = bytes.u32(countAt);
    // The resource table is the third data directory; it must lie within the optional header.
    if (!directoryCount || *directoryCount < 3 || directories + 3 * 8 > optional + *optionalSize)
        return std::nullopt;
    const auto resourceRva = bytes.u32(directories + 2 * 8);
    const auto resourceSize = bytes.u32(directories + 2 * 8 + 4);
    if (!resourceRva || !resourceSize || *resourceRva == 0 || *resourceSize == 0)
        return std::nullopt;

    std::vector<Section> sections;
    const quint64 table = optional + *optionalSize;
    for (quint32 i = 0; i < *sectionCount; ++i) {
        const quint64 at = table + quint64(i) * 40;
        const auto rawSize = bytes.u32(at + 16), rawOffset = bytes.u32(at + 20);
        const auto virtualAddress = bytes.u32(at + 12);
        if (!rawSize || !rawOffset || !virtualAddress)
            return std::nullopt;
        sections.push_back({*virtualAddress, *rawSize, *rawOffset});
    }
    // The directory lies in the section holding its address, cut to what the file holds.
    for (const Section& s : sections) {
        if (*resourceRva < s.virtualAddress || *resourceRva - s.virtualAddress >= s.rawSize)
            continue;
        const quint64 into = *resourceRva - s.virtualAddress;
        const quint64 root = quint64(s.rawOffset) + into;
        if (!bytes.has(root, 0))
            return std::nullopt;
        const quint64 size =
            std::min({quint64(*resourceSize), s.rawSize - into, bytes.size() - root});
        return Resources(bytes, sections, root, size);
    }
    return std::nullopt;
}

// A one-image ICO file from a group's record of it and the image's bytes.
QByteArray icoFile(const QByteArray& record, const QByteArray& image)
{
    QByteArray file(6 + 16, '\0');
    qToLittleEndian<quint16>(1, file.data() + 2);
    qToLittleEndian<quint16>(1, file.data() + 4);
    // Width, height, colours, reserved, planes and bit count as the group lists them; the
    // size is the image's own, whatever the group says.
    memcpy(file.data() + 6, record.constData(), 8);
    qToLittleEndian<quint32>(quint32(image.size()), file.data() + 14);
    qToLittleEndian<quint32>(22, file.data() + 18);
    return file + image;
}

} // namespace

std::vector<ProgramIconGroup> ReadProgramIconGroups(const QByteArray& file)
{
    std::vector<ProgramIconGroup> groups;
    const Bytes bytes(file);
    const auto resources = findResources(bytes);
    if (!resources)
        return groups;

    std::optional<Resources::Entry> iconType, groupType;
    for (const Resources::Entry& type : resources->directory(0)) {
        if (type.named || !type.subdirectory)
            continue;
        if (type.id == kIconType && !iconType)
            iconType = type;
        if (type.id == kIconGroupType && !groupType)
            groupType = type;
    }
    if (!iconType || !groupType)
        return groups;
    QHash<quint32, Resources::Entry> icons;
    for (const Resources::Entry& icon : resources->directory(iconType->offset)) {
        if (!icon.named && !icons.contains(icon.id))
            icons.insert(icon.id, icon);
    }

    const std::vector<Resources::Entry> entries = resources->directory(groupType->offset);
    for (size_t e = 0; e < entries.size() && e < size_t(kMaxGroupEntries); ++e) {
        if (int(groups.size()) == kMaxProgramIconGroups)
            break;
        const Resources::Entry& entry = entries[e];
        const auto directory = resources->firstData(entry);
        // Reserved 0, type 1, a count, then 14 bytes per image.
        if (!directory || directory->size() < 6 ||
            qFromLittleEndian<quint16>(directory->constData() + 2) != 1)
            continue;
        const int count = std::min<int>(qFromLittleEndian<quint16>(directory->constData() + 4),
                                        kMaxProgramIconsPerGroup);
        ProgramIconGroup group;
        for (int i = 0; i < count && 6 + (i + 1) * 14 <= directory->size(); ++i) {
            const QByteArray record = directory->mid(6 + i * 14, 14);
            const quint16 id = qFromLittleEndian<quint16>(record.constData() + 12);
            const auto icon = icons.constFind(id);
            if (icon == icons.constEnd())
                continue;
            const auto image = resources->firstData(*icon);
            if (image && !image->isEmpty()) {
                group.images.push_back({quint8(record[0]), quint8(record[1]),
                                        qFromLittleEndian<quint16>(record.constData() + 6),
                                        icoFile(record, *image)});
            }
        }
        if (!group.images.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}
