#pragma once

#include "export/icon_image.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// Whether a list is written as an icon (type 1) or a cursor (type 2) file.
enum TIconCursorKind : std::uint8_t { ickIcon = 0, ickCursor = 1 };

// Sort keys of TIconCursorList::Sort.
enum TIconSortKey : std::uint8_t {
    iskUnsorted = 0,
    iskKindThenSize = 1, // smaller pixel kind first, then smaller width + height
    iskSizeThenKind = 2, // smaller width + height first, then smaller pixel kind
};
constexpr std::uint8_t IconSortDescending = 1; // any other direction sorts ascending

// The in-memory form of one ICO or CUR file: an ordered list of owned images.
//
//   TIconCursorList list;
//   list.Add(ipk32Bit, 48, 48).SetColorBitmap(picture48);
//   list.Add(ipk8Bit, 16, 16).SetColorBitmap(picture16);
//   list.SetKind(ickIcon);
//   list.SaveToFile("app.ico");
//
// Errors raise EIconException with the text the user sees; files that cannot be opened or
// written raise EIconFileError.
class TIconCursorList {
public:
    TIconCursorList();
    virtual ~TIconCursorList();

    TIconCursorList(const TIconCursorList&) = delete;
    TIconCursorList& operator=(const TIconCursorList&) = delete;

    // Images check their owner by this name; a subclass that should own images keeps it.
    virtual QString ClassName() const { return QStringLiteral("TIconCursorList"); }

    int Count() const { return static_cast<int>(m_images.size()); }
    // "Icon list index out of bounds: (%d)" outside 0..Count()-1.
    TIconCursorImage& Items(int index) const;

    TIconCursorKind Kind() const { return m_kind; }
    // Back to icon also zeroes every image's hotspot words.
    void SetKind(TIconCursorKind kind);

    std::uint8_t SortKey() const { return m_sortKey; }

    // 32-bit images this wide or high, or more, are written PNG-compressed (the standard for
    // 256x256 and about a tenth of the bytes); every other image is written as a bitmap.
    // A size above every image's (say IconMaxPngSide + 1) writes bitmaps only.
    int PngFromSize() const { return m_pngFromSize; }
    void SetPngFromSize(int size) { m_pngFromSize = size; }
    std::uint8_t SortDirection() const { return m_sortDirection; }

    std::function<void(TIconCursorList&)> OnChange;

    virtual void ParseBuffer();
    virtual void Changed();
    // Appends a blank image; on an error the list is unchanged.
    virtual TIconCursorImage& Add(int kind, int width, int height);
    virtual void Clear();
    virtual void Delete(int index);
    virtual int IndexOf(const TIconCursorImage* image) const;
    // Index must be 0..Count()-1; the list takes the image over and becomes its owner.
    virtual void Insert(int index, std::unique_ptr<TIconCursorImage> image);
    // Frees the image and returns its former index.
    virtual int Remove(TIconCursorImage* image);
    virtual void Sort(std::uint8_t key, std::uint8_t direction);
    virtual void LoadFromFile(const QString& fileName);
    // Written atomically: a failed save leaves an existing file as it was.
    virtual void SaveToFile(const QString& fileName);
    // Reads the whole stream from its start.
    virtual void LoadFromStream(QIODevice& stream);
    // Writes at the stream's present position.
    virtual void SaveToStream(QIODevice& stream);

    // Loads from bytes already in memory (what LoadFromStream does after copying).
    void LoadFromBuffer(const QByteArray& bytes);
    // The file bytes SaveToStream would write.
    QByteArray SaveToBuffer();

    // Clears, then copies every image, the kind and the sort settings of another list.
    void Assign(const TIconCursorList& source);

private:
    void RecomputeOffsets();
    void CheckIndex(int index) const;

    std::vector<std::unique_ptr<TIconCursorImage>> m_images;
    QByteArray m_buffer;
    TIconCursorKind m_kind = ickIcon;
    std::uint8_t m_sortDirection = 0;
    std::uint8_t m_sortKey = iskUnsorted;
    int m_pngFromSize = IconDefaultPngFromSize;
};
