#pragma once
// The bytes of ICO and CUR files with raw pixels, Qt Core only: the directory, bitmap entries
// with their palettes and masks, PNG entries, the limits and the texts of damage. The icon
// list builds its QImage bitmaps on this, and the command-line tool reads and writes icon
// files with it without loading Qt Gui.
//
//   const TIconFileContent file = ReadIconFileBytes(bytes, {});
//   for (const TIconFileImage& image : file.images)
//       use(image.record, image.bits);       // file.damage names the entries that failed

#include "export/icon_dir_entry.h"
#include "export/icon_pixel_kind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// One pixel as 0xAARRGGBB, the layout of QRgb, with straight alpha.
using IconArgb = quint32;

constexpr IconArgb IconRgba(int red, int green, int blue, int alpha = 255)
{
    return (IconArgb(alpha & 0xff) << 24) | (IconArgb(red & 0xff) << 16) |
           (IconArgb(green & 0xff) << 8) | IconArgb(blue & 0xff);
}
constexpr int IconRed(IconArgb pixel) { return int((pixel >> 16) & 0xff); }
constexpr int IconGreen(IconArgb pixel) { return int((pixel >> 8) & 0xff); }
constexpr int IconBlue(IconArgb pixel) { return int(pixel & 0xff); }
constexpr int IconAlpha(IconArgb pixel) { return int(pixel >> 24); }

// A picture of width x height pixels, rows top-down without padding.
struct TIconRgbaPicture {
    int width = 0;
    int height = 0;
    QList<IconArgb> pixels;
};

// The pixels of one image. Paletted kinds (0 to 3) hold one palette index a pixel in
// `indexes` (each below the palette's size) and IconPaletteSize(kind) opaque colours in
// `palette`; kinds 4 and 5 hold `pixels` (kind 4 always opaque). The mask has
// DibStride(width, 1) bytes a row, rows top-down, the leftmost pixel in the high bit; a set
// bit marks a transparent pixel.
struct TIconImageBits {
    TIconPixelKind kind = ipk32Bit;
    int width = 0;
    int height = 0;
    QByteArray indexes;
    QList<IconArgb> palette;
    QList<IconArgb> pixels;
    QByteArray mask;
};

// Mask rows for pixels: transparent where alpha is below `threshold`.
QByteArray IconMaskFromAlpha(const IconArgb* pixels, int width, int height, int threshold = 1);

// The picture as the icon shows it: a 32-bit image whose alpha is used anywhere shows its
// alpha; every other image (and a 32-bit one whose alpha is all 0) takes alpha from the mask.
TIconRgbaPicture IconShownPicture(const TIconImageBits& bits);

// Decodes a PNG entry that the plain PNG decoder leaves alone; nothing when it cannot.
using TIconPngFallback = std::function<std::optional<TIconRgbaPicture>(const QByteArray& png)>;

// One entry of a file: its directory record (size and offset as read; width and height
// brought in line with the data) and its pixels.
struct TIconFileImage {
    TIconDirEntry record;
    TIconImageBits bits;
    int position = 0; // the record's place in the directory, from 0
};

// What a file holds: the images that loaded, in file order, and, when some did not, the
// text that names them (empty when all loaded).
struct TIconFileContent {
    bool cursor = false;
    std::vector<TIconFileImage> images;
    QString damage;
};

// Raises the damage message unless the record's data block lies after the directory, within
// the file, and can hold a bitmap header.
void CheckIconEntryBounds(const TIconDirEntry& record, qint64 directoryEnd, qint64 fileSize);
// Decodes one entry's data block (bitmap or PNG); EIconException names what is wrong.
TIconFileImage DecodeIconEntry(const TIconDirEntry& record, QByteArrayView block,
                               const TIconPngFallback& fallback);

// Reads the header and every entry. A bad header raises EIconException; damaged entries are
// left out and named in `damage`. PNG entries that are not plain go to `fallback`; without
// one they count as damaged.
TIconFileContent ReadIconFileBytes(const QByteArray& file, const TIconPngFallback& fallback);

// The entry at `position` in the directory alone. A bad header raises EIconException, a
// position the directory lacks the index message, a damaged entry the text that says why.
TIconFileImage ReadIconFileEntry(const QByteArray& file, int position,
                                 const TIconPngFallback& fallback);

// One entry as its headers describe it: the record as TIconFileImage has it, the kind and
// size of its pixels.
struct TIconEntryFormat {
    TIconDirEntry record;
    TIconPixelKind kind = ipk32Bit;
    int width = 0;
    int height = 0;
    int position = 0; // the record's place in the directory, from 0
};

// The entries that list, in file order; `count` records in the directory in all.
struct TIconFileFormats {
    bool cursor = false;
    int count = 0;
    std::vector<TIconEntryFormat> entries;
    QString damage;
};

// The entries ReadIconFileBytes gives, from the headers alone: no pixel is decoded, so PNG
// entries need no fallback. The header, the bounds of each entry and the header of its
// bitmap or PNG face the same checks, and a PNG entry's compressed data must inflate to
// exactly the rows its header implies; faults only a full decoder sees (a filter type PNG
// lacks, a bad palette) go unseen.
TIconFileFormats ReadIconFileFormats(const QByteArray& file);

// Bytes of a bitmap entry's data block: header, colour table, colour bits, mask bits.
quint32 IconBitmapDataSize(TIconPixelKind kind, int width, int height);
// The data block of an image written as a bitmap.
QByteArray EncodeIconBitmap(const TIconImageBits& bits);
// The data block of an image written PNG-compressed: the PNG file of its shown picture;
// empty if the encoder fails.
QByteArray EncodeIconPngBlock(const TIconImageBits& bits);

// The directory record a new image starts with.
TIconDirEntry IconNewRecord(TIconPixelKind kind, int width, int height);

// The whole file: header, the records (their size and offset set from the blocks) and the
// data blocks in order.
QByteArray IconFileBytes(bool cursor, const std::vector<TIconDirEntry>& records,
                         const std::vector<QByteArray>& blocks);
