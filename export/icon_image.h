#pragma once

#include "export/icon_dir_entry.h"
#include "export/icon_file_format.h"
#include "export/icon_pixel_kind.h"

#include <QImage>
#include <QPoint>
#include <functional>

class QIODevice;
class QPainter;
class TIconCursorList;

// One picture of an icon or cursor file: a colour bitmap (the XOR image) and a 1-bit mask
// (the AND mask, a set bit marks a transparent pixel), at one size and pixel kind.
//
// The colour bitmap is a QImage whose format follows the kind: Format_Indexed8 with a colour
// table of ColorCount() entries for kinds 0 to 3 (indexes stay below that count),
// Format_RGB32 for kind 4 and Format_ARGB32 (straight alpha) for kind 5. The mask is
// Format_Mono with the colour table black (0), white (1). Both bitmaps always have the
// image's size; change them through the setters or the Edit functions so that the image
// keeps them consistent and hears of the change.
//
//   TIconCursorImage& image = list.Add(ipk32Bit, 32, 32);
//   image.SetColorBitmap(picture);                  // converted to 32-bit BGRA
//   image.SetAlpha(0, 0, 0);                        // top-left pixel transparent
class TIconCursorImage {
public:
    // Create: a blank image (colour bits all 0, every mask bit set). Raises the size message
    // for a kind above 5 or a side outside 2..256.
    TIconCursorImage(TIconCursorList* owner, int kind, int width, int height);
    // CreateFromStream: reads the directory record at the stream's position and the image it
    // points to. directoryEnd is where the file's directory ends; image data may not start
    // before it. Whether it succeeds or not, the stream is left right after the record.
    TIconCursorImage(TIconCursorList* owner, QIODevice& stream, qint64 directoryEnd);
    // An image as read from a file (see ReadIconFileBytes): its record and its pixels.
    TIconCursorImage(TIconCursorList* owner, const TIconFileImage& read);
    virtual ~TIconCursorImage();

    TIconCursorImage(const TIconCursorImage&) = delete;
    TIconCursorImage& operator=(const TIconCursorImage&) = delete;

    TIconCursorList* Owner() const { return m_owner; }
    const TIconDirEntry& DirEntry() const { return m_dirEntry; }
    TIconPixelKind PixelKind() const { return m_pixelKind; }
    int Width() const { return m_colorBitmap.width(); }
    int Height() const { return m_colorBitmap.height(); }
    const QImage& ColorBitmap() const { return m_colorBitmap; }
    const QImage& MaskBitmap() const { return m_maskBitmap; }

    // Never read by the list; belongs to whoever fills it.
    qint32 Tag = 0;

    // Replaces the colour pixels. The picture must have the image's size (else the size
    // message). It is converted to the kind's format: for paletted kinds an indexed picture
    // with few enough colours keeps its own palette, anything else takes the nearest colour
    // of the image's present palette; kind 4 drops alpha; kind 5 keeps it.
    void SetColorBitmap(const QImage& picture);
    // Replaces the mask: any picture of the image's size; dark pixels (grey < 128) are
    // opaque, light ones transparent. Indexed pictures keep their index: 1 = transparent.
    void SetMaskBitmap(const QImage& picture);
    // Lets a caller draw into the bitmaps in place (QPainter, setPixel); the result is
    // brought back to the kind's format as SetColorBitmap does.
    void EditColorBitmap(const std::function<void(QImage&)>& edit);
    void EditMaskBitmap(const std::function<void(QImage&)>& edit);

    virtual bool IsValidSize(int kind, int width, int height) const;
    // bitCount, width and height as in a bitmap header: the height is doubled.
    virtual bool IsValidHeader(int bitCount, int width, int height) const;
    virtual void SetupMaskBitmap(QImage& bitmap, int width, int height) const;
    virtual void SetupColorBitmap(QImage& bitmap, int width, int height) const;
    // Bytes of this image's data block: header, colour table, XOR bits, AND bits.
    virtual quint32 DataSize() const;
    // Where the data block starts when the owner's list is written.
    virtual quint32 DataOffset() const;
    // The bitmaps changed: the drawn picture is rebuilt (UpdateIcon).
    virtual void Changed();
    virtual int ColorCount() const;
    virtual void Setup(int kind, int width, int height);
    // First palette index holding the colour (alpha ignored), or -1.
    virtual int IndexOfColor(QRgb color) const;
    // Colour-bitmap pixels equal to the colour (alpha ignored).
    virtual int CountColor(QRgb color) const;
    virtual void UpdateIcon();
    // Whether this image is written PNG-compressed: 32-bit and at least the owner's
    // PngFromSize wide or high (or, read from a PNG entry, larger than a bitmap may be). Its
    // data block is then the PNG file of ToImage().
    bool WritesPng() const;
    // Draws the picture as the icon shows it (see ToImage) with its top-left at (x, y).
    virtual void Draw(QPainter& canvas, int x, int y) const;
    // Recomputes size and offset into the record, then writes its 16 bytes.
    virtual void WriteDirEntry(QIODevice& stream);
    virtual void WriteImageData(QIODevice& stream) const;
    // A file holding this image alone; written atomically.
    virtual void SaveImageToFile(const QString& fileName) const;

    // Only for kind 5, else "Icon has no transparent pixels."; (x, y) inside the image,
    // else "Invalid transparent pixels: (X = %d, Y = %d)".
    void SetAlpha(int x, int y, int alpha);
    // Stores (x, y) in the record's planes and bit-count words when inside the image.
    void SetHotspot(int x, int y);
    QPoint Hotspot() const { return {m_dirEntry.PlanesOrHotspotX, m_dirEntry.BitCountOrHotspotY}; }
    // Colour of palette entry index (opaque); "Palette index out of range: (Index = %d)"
    // outside 0..ColorCount()-1.
    QRgb PaletteColor(int index) const;
    bool IsIcon() const;
    bool IsCursor() const;

    // Copies record, kind and both bitmaps of another image (not its Tag or owner).
    void Assign(const TIconCursorImage& source);

    // The picture as the icon shows it, 32-bit with straight alpha: a 32-bit image whose
    // alpha channel is used anywhere shows its alpha; every other image (and a 32-bit one
    // whose alpha is all 0, as older tools wrote them) takes alpha from the mask.
    QImage ToImage() const;
    // The pixels of both bitmaps, as the file layer reads and writes them.
    TIconImageBits ToBits() const;

private:
    friend class TIconCursorList;
    void CheckOwner(TIconCursorList* owner) const;
    void TakeBits(const TIconFileImage& read);
    void SetRecordSizeAndOffset(quint32 dataSize, quint32 dataOffset);
    const QByteArray& PngBytes() const;
    // The data block as written: the PNG file or the bitmap.
    QByteArray DataBlock() const;
    // The directory record as written: a PNG icon entry names planes 1 and 32 bits.
    TIconDirEntry RecordAsWritten() const;
    void NormaliseColorBitmap(QImage& picture) const;

    TIconCursorList* m_owner = nullptr;
    TIconDirEntry m_dirEntry;
    TIconPixelKind m_pixelKind = ipk32Bit;
    QImage m_colorBitmap;
    QImage m_maskBitmap;
    // The picture Draw shows, rebuilt on demand after UpdateIcon marked it stale.
    mutable QImage m_iconPicture;
    mutable bool m_iconPictureStale = true;
    // The PNG data block, encoded when first needed after a change.
    mutable QByteArray m_pngBytes;
};

// A mask bitmap (Format_Mono, black 0, white 1) transparent where the picture's alpha is 0,
// so that readers that ignore the alpha channel show the same shape.
QImage MaskBitmapFromAlpha(const QImage& picture);
