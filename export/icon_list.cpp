/*
 * Holds the images of one icon or cursor file as an ordered vector of owned TIconCursorImage
 * objects, and turns that list into file bytes and back. Every edit that changes the count or
 * order recomputes each image's directory size and offset, then calls Changed, which runs OnChange
 * if one is set. Loading goes from file or stream to LoadFromBuffer, then ParseBuffer, which reads
 * the bytes through ReadIconFileBytes with Qt as the PNG fallback. Saving goes through
 * SaveToBuffer, which builds one directory record and one data block per image and hands them to
 * IconFileBytes.
 */
#include "export/icon_list.h"

#include "export/icon_exception.h"
#include "export/icon_file_io.h"
#include "export/icon_messages.h"
#include "export/icon_png.h"
#include "export/icon_stream_bytes.h"

#include <algorithm>

TIconCursorList::TIconCursorList() = default;

TIconCursorList::~TIconCursorList() = default;

TIconCursorImage& TIconCursorList::Items(int index) const
{
    // Throws before the vector is touched, so the returned reference always names an existing
    // image.
    CheckIndex(index);
    return *m_images[index];
}

void TIconCursorList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EIconException(IconMessages::IndexOutOfBounds(index));
}

void TIconCursorList::SetKind(TIconCursorKind kind)
{
    // SetKind never calls Changed; setting the kind the list already has returns at once.
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Icons have planes and bit-count words, written as 0; cursors keep their hotspots.
    if (kind == ickIcon) {
        for (auto& image : m_images)
            image->SetHotspot(0, 0);
    }
}

void TIconCursorList::Changed()
{
    if (OnChange)
        OnChange(*this);
}

TIconCursorImage& TIconCursorList::Add(int kind, int width, int height)
{
    // Built before the list is touched, so a bad size leaves it unchanged.
    auto image = std::make_unique<TIconCursorImage>(this, kind, width, height);
    m_images.push_back(std::move(image));
    // A new block shifts every data offset by one directory entry, so all offsets are redone, not
    // just the new image's.
    RecomputeOffsets();
    m_sortKey = iskUnsorted;
    Changed();
    return *m_images.back();
}

void TIconCursorList::Clear()
{
    for (auto& image : m_images)
        image.reset();
    m_images.clear();
    m_sortKey = iskUnsorted;
    Changed();
}

void TIconCursorList::Delete(int index)
{
    CheckIndex(index);
    // Removing an image keeps the rest in their order, so the sort key is left as it was.
    m_images.erase(m_images.begin() + index);
    RecomputeOffsets();
    Changed();
}

int TIconCursorList::IndexOf(const TIconCursorImage* image) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_images[i].get() == image)
            return i;
    }
    return -1;
}

void TIconCursorList::Insert(int index, std::unique_ptr<TIconCursorImage> image)
{
    // The index must name an existing image, so an empty list takes no Insert; the new image lands
    // before the one now at that index.
    CheckIndex(index);
    if (!image)
        throw EIconException(IconMessages::NilEntry());
    image->m_owner = this;
    m_images.insert(m_images.begin() + index, std::move(image));
    RecomputeOffsets();
    m_sortKey = iskUnsorted;
    Changed();
}

int TIconCursorList::Remove(TIconCursorImage* image)
{
    const int index = IndexOf(image);
    // An image that is not in the list is reported as index -1.
    if (index < 0)
        throw EIconException(IconMessages::IndexOutOfBounds(-1));
    m_images.erase(m_images.begin() + index);
    RecomputeOffsets();
    Changed();
    return index;
}

void TIconCursorList::Sort(std::uint8_t key, std::uint8_t direction)
{
    m_sortKey = key;
    m_sortDirection = direction;
    // For a 16x16 8-bit image and a 32x32 4-bit one, iskKindThenSize puts the 32x32 first (kind 1
    // before 2) and iskSizeThenKind puts the 16x16 first (32 before 64); any other key compares
    // every pair as equal, so the order stays.
    const auto compare = [key](const TIconCursorImage& a, const TIconCursorImage& b) {
        const int sizeA = a.Width() + a.Height();
        const int sizeB = b.Width() + b.Height();
        if (key == iskKindThenSize) {
            if (a.PixelKind() != b.PixelKind())
                return a.PixelKind() < b.PixelKind();
            return sizeA < sizeB;
        }
        if (key == iskSizeThenKind) {
            if (sizeA != sizeB)
                return sizeA < sizeB;
            return a.PixelKind() < b.PixelKind();
        }
        return false;
    };
    const bool descending = direction == IconSortDescending;
    // Descending swaps the arguments; stable_sort keeps equal images in their former order either
    // way.
    std::stable_sort(m_images.begin(), m_images.end(), [&](const auto& a, const auto& b) {
        return descending ? compare(*b, *a) : compare(*a, *b);
    });
    RecomputeOffsets();
    Changed();
}

void TIconCursorList::LoadFromFile(const QString& fileName)
{
    LoadFromBuffer(ReadIconFile(fileName, IconMaxFileSize));
}

void TIconCursorList::SaveToFile(const QString& fileName)
{
    // SaveToBuffer checks for an empty list before any file is created.
    WriteIconFileAtomically(fileName, SaveToBuffer());
}

void TIconCursorList::LoadFromStream(QIODevice& stream)
{
    m_buffer.clear();
    Clear();
    // A sequential device cannot seek, so it is read from wherever it stands.
    if (!stream.isSequential())
        stream.seek(0);
    // Reading one byte past the limit tells a stream of exactly the limit apart from a larger one.
    QByteArray bytes = stream.read(IconMaxFileSize + 1);
    if (bytes.size() > IconMaxFileSize)
        throw EIconFileError(
            QStringLiteral("The stream is too large to be an icon or cursor file."));
    LoadFromBuffer(bytes);
}

void TIconCursorList::LoadFromBuffer(const QByteArray& bytes)
{
    // Clear fires Changed with the list empty before any parsing starts.
    Clear();
    m_buffer = bytes;
    try {
        ParseBuffer();
    } catch (...) {
        // The images that did load stay; listeners still hear that the list changed.
        m_buffer.clear();
        m_sortKey = iskUnsorted;
        Changed();
        throw;
    }
    m_buffer.clear();
    m_sortKey = iskUnsorted;
    Changed();
}

void TIconCursorList::ParseBuffer()
{
    // The kind comes from the file before any image is added; damage in some entries is thrown
    // only after every readable image is in the list.
    TIconFileContent content = ReadIconFileBytes(m_buffer, DecodePngThroughQt);
    m_kind = content.cursor ? ickCursor : ickIcon;
    for (TIconFileImage& image : content.images) {
        m_images.push_back(std::make_unique<TIconCursorImage>(this, image));
        image.bits = {}; // its pixels live in the image's bitmaps now: hold them once
    }
    if (!content.damage.isEmpty())
        throw EIconException(content.damage);
}

void TIconCursorList::SaveToStream(QIODevice& stream)
{
    const QByteArray bytes = SaveToBuffer();
    WriteAll(stream, bytes.constData(), bytes.size());
}

QByteArray TIconCursorList::SaveToBuffer()
{
    if (m_images.empty())
        throw EIconException(IconMessages::SaveEmptyList());
    if (Count() > IconMaxImageCount)
        throw EIconException(IconMessages::TooManyImages(Count()));
    // Offsets are redone first so that each record carries the block sizes the images have now.
    RecomputeOffsets();
    std::vector<TIconDirEntry> records;
    std::vector<QByteArray> blocks;
    for (const auto& image : m_images) {
        records.push_back(image->RecordAsWritten());
        blocks.push_back(image->DataBlock());
    }
    return IconFileBytes(m_kind == ickCursor, records, blocks);
}

void TIconCursorList::Assign(const TIconCursorList& source)
{
    if (&source == this)
        return;
    Clear();
    for (const auto& image : source.m_images)
        Add(ipk4Bit, 32, 32).Assign(*image);
    m_kind = source.m_kind;
    m_sortKey = source.m_sortKey;
    m_sortDirection = source.m_sortDirection;
    m_pngFromSize = source.m_pngFromSize;
    RecomputeOffsets();
    Changed();
}

void TIconCursorList::RecomputeOffsets()
{
    // Data blocks follow the header and one directory entry per image. With two images, the first
    // block starts at the header size plus two entry sizes, and the second starts that far plus
    // the first image's DataSize.
    quint64 offset = IconFileHeaderSize + quint64(IconDirEntrySize) * m_images.size();
    for (auto& image : m_images) {
        const quint32 size = image->DataSize();
        image->SetRecordSizeAndOffset(size, static_cast<quint32>(offset));
        offset += size;
    }
}
