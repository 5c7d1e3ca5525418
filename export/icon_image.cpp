/*
 * Keeps one picture of an icon or cursor as a colour QImage, a mono mask and a directory record,
 * and converts between them and the file layer's bits. An image is built blank, from a record in a
 * stream, or from bits that were already decoded, and each path ends in UpdateIcon. Every setter
 * brings its input to the kind's format and calls Changed. Changed marks the drawn picture stale
 * and drops the cached PNG block, so ToImage and PngBytes rebuild only when next used. On writing,
 * WriteDirEntry recomputes size and offset from the owner's list, and WriteImageData then emits
 * the matching block.
 */
#include "export/icon_image.h"

#include "export/icon_color_reduction.h"
#include "export/icon_exception.h"
#include "export/icon_file_io.h"
#include "export/icon_list.h"
#include "export/icon_messages.h"
#include "export/icon_png.h"
#include "export/icon_stream_bytes.h"
#include "resources/palette_tables.h"

#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <cstring>

namespace {

// Index 0 is black and index 1 white, so a set mask bit reads as white and means transparent.
const QList<QRgb> maskColorTable = {qRgb(0, 0, 0), qRgb(255, 255, 255)};

// Takes the first IconPaletteSize entries of the kind's named table; mid returns fewer when the
// table is shorter.
QList<QRgb> builtInPalette(TIconPixelKind kind)
{
    const int size = IconPaletteSize(kind);
    QList<QRgb> palette = PaletteTable(IconPaletteTableName(kind)).mid(0, size);
    // A short table leaves the rest black, as a zeroed palette would.
    while (palette.size() < size)
        palette.append(qRgb(0, 0, 0));
    return palette;
}

// All paletted kinds share Format_Indexed8, one byte per pixel whatever their bit depth, so their
// indexes can be copied row by row.
QImage::Format colorFormatOf(TIconPixelKind kind)
{
    switch (kind) {
    case ipk24Bit:
        return QImage::Format_RGB32;
    case ipk32Bit:
        return QImage::Format_ARGB32;
    default:
        return QImage::Format_Indexed8;
    }
}

// Mask rows as the file layer keeps them are the rows of a mono QImage.
QImage maskBitmapOf(const QByteArray& rows, int width, int height)
{
    // rows must hold height rows of DibStride(width, 1) bytes each, top row first; each row is
    // copied over the start of a scanline.
    QImage mask(width, height, QImage::Format_Mono);
    mask.setColorTable(maskColorTable);
    const qint64 stride = DibStride(width, 1);
    for (int y = 0; y < height; ++y)
        std::memcpy(mask.scanLine(y), rows.constData() + y * stride, stride);
    return mask;
}

} // namespace

QImage MaskBitmapFromAlpha(const QImage& picture)
{
    const TIconRgbaPicture raw = RgbaPictureOf(picture);
    return maskBitmapOf(IconMaskFromAlpha(raw.pixels.constData(), raw.width, raw.height),
                        raw.width, raw.height);
}

TIconCursorImage::TIconCursorImage(TIconCursorList* owner, int kind, int width, int height)
{
    // Throws before any member is set when the owner is null or not a TIconCursorList, so
    // DataOffset, IsIcon and IsCursor can dereference m_owner.
    CheckOwner(owner);
    m_owner = owner;
    Setup(kind, width, height);
    // DataOffset places an image that its owner does not list yet as if it were appended at the
    // end.
    SetRecordSizeAndOffset(DataSize(), DataOffset());
}

TIconCursorImage::TIconCursorImage(TIconCursorList* owner, QIODevice& stream, qint64 directoryEnd)
{
    CheckOwner(owner);
    m_owner = owner;
    // The guard runs on return and on every throw, so a caller looping over records stays in step
    // even after a corrupt entry.
    const qint64 recordAt = stream.pos();
    // The next record is read from right after this one whatever happens.
    const auto restore = qScopeGuard([&] { stream.seek(recordAt + IconDirEntrySize); });
    char record[IconDirEntrySize];
    if (stream.read(record, IconDirEntrySize) != IconDirEntrySize)
        throw EIconException(IconMessages::CorruptFile());
    const TIconDirEntry entry = GetDirEntry(record);
    // The entry's offset and size are checked against the directory end and the stream length
    // before any data is read.
    CheckIconEntryBounds(entry, directoryEnd, stream.size());
    if (!stream.seek(entry.ImageOffset))
        throw EIconException(IconMessages::CorruptFile());
    // Bounded by the stream's size, checked above.
    const QByteArray block = stream.read(entry.BytesInRes);
    if (block.size() != qint64(entry.BytesInRes))
        throw EIconException(IconMessages::CorruptFile());
    TakeBits(DecodeIconEntry(entry, block, DecodePngThroughQt));
}

TIconCursorImage::TIconCursorImage(TIconCursorList* owner, const TIconFileImage& read)
{
    CheckOwner(owner);
    m_owner = owner;
    TakeBits(read);
}

void TIconCursorImage::TakeBits(const TIconFileImage& read)
{
    const TIconImageBits& bits = read.bits;
    // The kind picks the layout: direct kinds are built from RGBA pixels, and paletted kinds copy
    // one index byte per pixel under the palette that was read.
    m_pixelKind = bits.kind;
    switch (bits.kind) {
    case ipk24Bit:
    case ipk32Bit:
        m_colorBitmap = ImageOfRgbaPicture({bits.width, bits.height, bits.pixels});
        // The bytes are relabelled, not converted; the alpha byte stays in memory, but RGB32
        // ignores it.
        if (bits.kind == ipk24Bit)
            m_colorBitmap.reinterpretAsFormat(QImage::Format_RGB32);
        break;
    default:
        m_colorBitmap = QImage(bits.width, bits.height, QImage::Format_Indexed8);
        m_colorBitmap.setColorTable(bits.palette);
        // bits.indexes has width bytes per row with no padding, while scanlines may be padded, so
        // the copy goes row by row.
        for (int y = 0; y < bits.height; ++y)
            std::memcpy(m_colorBitmap.scanLine(y),
                        bits.indexes.constData() + qsizetype(y) * bits.width, bits.width);
        break;
    }
    m_maskBitmap = maskBitmapOf(bits.mask, bits.width, bits.height);
    // The record is kept as read, including hotspot words, until WriteDirEntry recomputes its size
    // and offset.
    m_dirEntry = read.record;
    UpdateIcon();
}

TIconCursorImage::~TIconCursorImage() = default;

void TIconCursorImage::CheckOwner(TIconCursorList* owner) const
{
    // A null owner is reported under the name "nil", so a null owner and a foreign one raise the
    // same InvalidOwner message.
    const QString className = owner ? owner->ClassName() : QStringLiteral("nil");
    if (className != QLatin1String("TIconCursorList"))
        throw EIconException(IconMessages::InvalidOwner(className));
}

bool TIconCursorImage::IsValidSize(int kind, int width, int height) const
{
    // For example, a request 1 pixel wide fails, and so does a kind of -1 or IconPixelKindCount.
    return kind >= 0 && kind < IconPixelKindCount && width >= 2 && width <= IconMaxSide &&
           height >= 2 && height <= IconMaxSide;
}

bool TIconCursorImage::IsValidHeader(int bitCount, int width, int height) const
{
    const bool knownDepth =
        bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
    // The header's height covers colour and mask rows; division truncates toward zero.
    const int imageHeight = height / 2;
    // For example, a header height of 64 gives 32 rows, 5 gives 2, and a negative (top-down)
    // height fails.
    return knownDepth && width >= 2 && width <= IconMaxSide && imageHeight >= 2 &&
           imageHeight <= IconMaxSide;
}

void TIconCursorImage::SetupMaskBitmap(QImage& bitmap, int width, int height) const
{
    // An existing bitmap of the right size and format is reused with its bits; only its colour
    // table is reset.
    if (bitmap.format() != QImage::Format_Mono || bitmap.size() != QSize(width, height))
        bitmap = QImage(width, height, QImage::Format_Mono);
    bitmap.setColorTable(maskColorTable);
}

void TIconCursorImage::SetupColorBitmap(QImage& bitmap, int width, int height) const
{
    // The table is replaced by the built-in palette even when the bitmap is reused, whenever the
    // kind has palette entries.
    const QImage::Format format = colorFormatOf(m_pixelKind);
    if (bitmap.format() != format || bitmap.size() != QSize(width, height))
        bitmap = QImage(width, height, format);
    if (ColorCount() > 0)
        bitmap.setColorTable(builtInPalette(m_pixelKind));
}

bool TIconCursorImage::WritesPng() const
{
    // Read PNG images past the bitmap sizes can only be written as PNG.
    const int side = std::max(Width(), Height());
    // For example, with PngFromSize at 64, a 32-bit 64 by 64 image writes PNG and a 32-bit 48 by
    // 48 one writes a bitmap.
    return m_pixelKind == ipk32Bit && m_owner &&
           (side >= m_owner->PngFromSize() || side > IconMaxSide);
}

const QByteArray& TIconCursorImage::PngBytes() const
{
    // An empty cache means the block was not encoded yet or UpdateIcon dropped it; an empty
    // encoder result throws, so an empty block is never returned.
    if (m_pngBytes.isEmpty()) {
        m_pngBytes = EncodeIconPng(ToImage());
        if (m_pngBytes.isEmpty())
            throw EIconException(IconMessages::CorruptFile());
    }
    return m_pngBytes;
}

quint32 TIconCursorImage::DataSize() const
{
    // This must match DataBlock byte for byte, because the offsets of later images are sums of
    // these sizes.
    if (WritesPng())
        return static_cast<quint32>(PngBytes().size());
    return IconBitmapDataSize(m_pixelKind, Width(), Height());
}

quint32 TIconCursorImage::DataOffset() const
{
    const int count = m_owner->Count();
    const int index = m_owner->IndexOf(this);
    // An image not (yet) in its owner's list is placed as if appended.
    const int entries = index < 0 ? count + 1 : count;
    const int before = index < 0 ? count : index;
    // For example, for the image at index 2 of three, the offset is the header plus three records
    // plus the data sizes of images 0 and 1. The 64-bit sum is narrowed to 32 bits on return.
    quint64 offset = IconFileHeaderSize + IconDirEntrySize * entries;
    for (int i = 0; i < before; ++i)
        offset += m_owner->Items(i).DataSize();
    return static_cast<quint32>(offset);
}

void TIconCursorImage::Changed()
{
    UpdateIcon();
}

int TIconCursorImage::ColorCount() const
{
    return IconPaletteSize(m_pixelKind);
}

void TIconCursorImage::Setup(int kind, int width, int height)
{
    if (!IsValidSize(kind, width, height))
        throw EIconException(IconMessages::InvalidSize(width, height));
    // Validation comes first, so a bad request leaves the image unchanged.
    m_pixelKind = static_cast<TIconPixelKind>(kind);
    QImage mask;
    // Both bitmaps are built fresh; the mask is filled with 1 so every pixel starts transparent,
    // and colours start at index or value 0.
    SetupMaskBitmap(mask, width, height);
    mask.fill(1);
    QImage color;
    SetupColorBitmap(color, width, height);
    color.fill(0);
    m_maskBitmap = mask;
    m_colorBitmap = color;
    UpdateIcon();
    // A side of 256 narrows to 0 in the byte field. Only kinds up to ipk4Bit record a colour
    // count, and the hotspot words start at zero.
    m_dirEntry.Width = static_cast<std::uint8_t>(width);
    m_dirEntry.Height = static_cast<std::uint8_t>(height);
    m_dirEntry.ColorCount = static_cast<std::uint8_t>(m_pixelKind <= ipk4Bit ? ColorCount() : 0);
    m_dirEntry.PlanesOrHotspotX = 0;
    m_dirEntry.BitCountOrHotspotY = 0;
}

int TIconCursorImage::IndexOfColor(QRgb color) const
{
    const QList<QRgb> table = m_colorBitmap.colorTable();
    // Scans up to the smaller of ColorCount and the table's size, so the first of duplicate
    // entries wins; a bitmap without a table yields -1.
    for (int i = 0; i < ColorCount() && i < table.size(); ++i) {
        if (qRgb(qRed(table[i]), qGreen(table[i]), qBlue(table[i])) ==
            qRgb(qRed(color), qGreen(color), qBlue(color)))
            return i;
    }
    return -1;
}

int TIconCursorImage::CountColor(QRgb color) const
{
    // Alpha is masked off on both sides. For indexed bitmaps, which of the 256 index values match
    // is worked out once; if indexes 3 and 7 are both white, pixels of either are counted.
    const QRgb wanted = color & 0x00ffffffu;
    int count = 0;
    if (m_colorBitmap.format() == QImage::Format_Indexed8) {
        const QList<QRgb> table = m_colorBitmap.colorTable();
        bool matches[256] = {};
        for (int i = 0; i < table.size() && i < 256; ++i)
            matches[i] = (table[i] & 0x00ffffffu) == wanted;
        for (int y = 0; y < Height(); ++y) {
            const uchar* row = m_colorBitmap.constScanLine(y);
            for (int x = 0; x < Width(); ++x)
                count += matches[row[x]];
        }
        return count;
    }
    for (int y = 0; y < Height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(m_colorBitmap.constScanLine(y));
        for (int x = 0; x < Width(); ++x)
            count += (row[x] & 0x00ffffffu) == wanted;
    }
    return count;
}

void TIconCursorImage::UpdateIcon()
{
    // This only marks the caches; the picture and the PNG are rebuilt when next asked for.
    m_iconPictureStale = true;
    m_pngBytes.clear();
}

void TIconCursorImage::Draw(QPainter& canvas, int x, int y) const
{
    canvas.drawImage(QPoint(x, y), ToImage());
}

void TIconCursorImage::WriteDirEntry(QIODevice& stream)
{
    // An offset depends on the data sizes of earlier images, so it is recomputed just before
    // writing; this may encode PNG blocks to learn their size.
    SetRecordSizeAndOffset(DataSize(), DataOffset());
    char record[IconDirEntrySize];
    // What is written may differ from m_dirEntry (see RecordAsWritten); the stored record keeps
    // its own words.
    PutDirEntry(record, RecordAsWritten());
    WriteAll(stream, record, sizeof record);
}

TIconDirEntry TIconCursorImage::RecordAsWritten() const
{
    TIconDirEntry entry = m_dirEntry;
    // A PNG entry of an icon names its depth, as other writers do, so that a reader choosing
    // by the directory sees a 32-bit image.
    if (WritesPng() && IsIcon()) {
        // Only icons are changed, because in a cursor these two words hold the hotspot.
        entry.PlanesOrHotspotX = 1;
        entry.BitCountOrHotspotY = 32;
    }
    return entry;
}

QByteArray TIconCursorImage::DataBlock() const
{
    // Chooses by WritesPng, as DataSize does, so the block's length agrees with the recorded size.
    return WritesPng() ? PngBytes() : EncodeIconBitmap(ToBits());
}

TIconImageBits TIconCursorImage::ToBits() const
{
    TIconImageBits bits;
    bits.kind = m_pixelKind;
    bits.width = Width();
    bits.height = Height();
    if (m_pixelKind == ipk24Bit || m_pixelKind == ipk32Bit) {
        // Paletted kinds store raw index bytes plus the full palette, which PaletteColor makes
        // opaque.
        bits.pixels = RgbaPictureOf(m_colorBitmap).pixels;
    } else {
        bits.indexes.resize(qsizetype(bits.width) * bits.height);
        for (int y = 0; y < bits.height; ++y)
            std::memcpy(bits.indexes.data() + qsizetype(y) * bits.width,
                        m_colorBitmap.constScanLine(y), bits.width);
        for (int i = 0; i < ColorCount(); ++i)
            bits.palette.append(PaletteColor(i));
    }
    // The mask bytes are each scanline cut to DibStride(width, 1), top row first, which is the
    // layout maskBitmapOf reads back.
    const qint64 stride = DibStride(bits.width, 1);
    bits.mask.resize(stride * bits.height);
    for (int y = 0; y < bits.height; ++y)
        std::memcpy(bits.mask.data() + y * stride, m_maskBitmap.constScanLine(y), stride);
    return bits;
}

void TIconCursorImage::WriteImageData(QIODevice& stream) const
{
    const QByteArray block = DataBlock();
    WriteAll(stream, block.constData(), block.size());
}

void TIconCursorImage::SaveImageToFile(const QString& fileName) const
{
    // Builds a one-image file from the record as written and the same block WriteImageData emits,
    // then replaces the file atomically.
    WriteIconFileAtomically(fileName, IconFileBytes(IsCursor(), {RecordAsWritten()}, {DataBlock()}));
}

void TIconCursorImage::SetAlpha(int x, int y, int alpha)
{
    // The kind is checked before the coordinates. Only the low 8 bits of alpha are kept, so 300
    // stores 44.
    if (m_pixelKind != ipk32Bit)
        throw EIconException(IconMessages::NoTransparentPixels());
    if (x < 0 || x >= Width() || y < 0 || y >= Height())
        throw EIconException(IconMessages::InvalidTransparentPixel(x, y));
    auto* row = reinterpret_cast<QRgb*>(m_colorBitmap.scanLine(y));
    row[x] = (row[x] & 0x00ffffffu) | (static_cast<QRgb>(alpha & 0xff) << 24);
    Changed();
}

void TIconCursorImage::SetHotspot(int x, int y)
{
    // A point outside the image is ignored without error, and the previous hotspot stays. Changed
    // is not called, since no pixel changes.
    if (x < 0 || x >= Width() || y < 0 || y >= Height())
        return;
    m_dirEntry.PlanesOrHotspotX = static_cast<std::uint16_t>(x);
    m_dirEntry.BitCountOrHotspotY = static_cast<std::uint16_t>(y);
}

QRgb TIconCursorImage::PaletteColor(int index) const
{
    if (index < 0 || index >= ColorCount())
        throw EIconException(IconMessages::PaletteIndexOutOfRange(index));
    const QList<QRgb> table = m_colorBitmap.colorTable();
    // Entries past a short table read as black, and the result is always opaque.
    const QRgb color = index < table.size() ? table[index] : qRgb(0, 0, 0);
    return color | 0xff000000u;
}

bool TIconCursorImage::IsIcon() const
{
    return m_owner->Kind() == ickIcon;
}

bool TIconCursorImage::IsCursor() const
{
    return m_owner->Kind() == ickCursor;
}

void TIconCursorImage::Assign(const TIconCursorImage& source)
{
    // Returns early on self-assignment, so the caches are not cleared for nothing.
    if (&source == this)
        return;
    m_dirEntry = source.m_dirEntry;
    m_pixelKind = source.m_pixelKind;
    m_colorBitmap = source.m_colorBitmap;
    m_maskBitmap = source.m_maskBitmap;
    Changed();
}

void TIconCursorImage::SetColorBitmap(const QImage& picture)
{
    // The size is checked before any conversion, so a mismatch leaves the image unchanged.
    if (picture.size() != m_colorBitmap.size())
        throw EIconException(IconMessages::InvalidSize(picture.width(), picture.height()));
    QImage converted = picture;
    NormaliseColorBitmap(converted);
    m_colorBitmap = converted;
    Changed();
}

void TIconCursorImage::EditColorBitmap(const std::function<void(QImage&)>& edit)
{
    // The callback works on a copy, so if it throws, the old bitmap stays. If it resizes the copy,
    // SetColorBitmap rejects it.
    QImage work = m_colorBitmap;
    edit(work);
    SetColorBitmap(work);
}

void TIconCursorImage::SetMaskBitmap(const QImage& picture)
{
    if (picture.size() != m_maskBitmap.size())
        throw EIconException(IconMessages::InvalidSize(picture.width(), picture.height()));
    QImage mask;
    // Only a mono picture with exactly this black-white table is taken as it is; anything else,
    // including mono with another table, is thresholded on grey.
    if (picture.format() == QImage::Format_Mono && picture.colorTable() == maskColorTable) {
        mask = picture;
    } else {
        const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
        SetupMaskBitmap(mask, picture.width(), picture.height());
        for (int y = 0; y < source.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            uchar* out = mask.scanLine(y);
            std::memset(out, 0, mask.bytesPerLine());
            for (int x = 0; x < source.width(); ++x) {
                // A grey of 128 or more sets the bit, which marks the pixel transparent; x = 10
                // sets bit 0x20 of byte 1.
                if (qGray(in[x]) >= 128)
                    out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
            }
        }
    }
    m_maskBitmap = mask;
    Changed();
}

void TIconCursorImage::EditMaskBitmap(const std::function<void(QImage&)>& edit)
{
    QImage work = m_maskBitmap;
    edit(work);
    SetMaskBitmap(work);
}

void TIconCursorImage::NormaliseColorBitmap(QImage& picture) const
{
    switch (m_pixelKind) {
    case ipk32Bit:
        if (picture.format() != QImage::Format_ARGB32)
            picture = picture.convertToFormat(QImage::Format_ARGB32);
        return;
    case ipk24Bit:
        // Alpha is forced to 255 before the relabel, so the stored bytes agree with an opaque
        // format.
        if (picture.format() != QImage::Format_RGB32) {
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < picture.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    row[x] |= 0xff000000u;
            }
            picture.reinterpretAsFormat(QImage::Format_RGB32);
        }
        return;
    default:
        break;
    }

    const int colors = ColorCount();
    const bool indexed = picture.format() == QImage::Format_Indexed8 ||
                         picture.format() == QImage::Format_Mono ||
                         picture.format() == QImage::Format_MonoLSB;
    // For example, an Indexed8 picture with a 3-entry table, going into a 16-colour kind, gains 13
    // black entries, and any index of 3 or more becomes 0. A picture with more colours, or none,
    // is reduced instead.
    if (indexed && picture.colorCount() > 0 && picture.colorCount() <= colors) {
        // A paletted picture brings its own palette, padded with black to the kind's size.
        if (picture.format() != QImage::Format_Indexed8)
            picture = picture.convertToFormat(QImage::Format_Indexed8);
        QList<QRgb> table = picture.colorTable();
        const int used = static_cast<int>(table.size());
        while (table.size() < colors)
            table.append(qRgb(0, 0, 0));
        picture.setColorTable(table);
        for (int y = 0; y < picture.height(); ++y) {
            uchar* row = picture.scanLine(y);
            for (int x = 0; x < picture.width(); ++x) {
                if (row[x] >= used)
                    row[x] = 0;
            }
        }
        return;
    }
    // The present palette is kept when it has the kind's size; otherwise the built-in one is used.
    QList<QRgb> palette = m_colorBitmap.colorTable();
    if (palette.size() != colors)
        palette = builtInPalette(m_pixelKind);
    picture = ReduceToPalette(picture, palette);
}

QImage TIconCursorImage::ToImage() const
{
    if (!m_iconPictureStale)
        return m_iconPicture;
    QImage picture = m_colorBitmap.convertToFormat(QImage::Format_ARGB32);
    bool useAlpha = false;
    // Alpha is used only for the 32-bit kind, and only when some pixel's alpha is nonzero.
    if (m_pixelKind == ipk32Bit) {
        for (int y = 0; y < picture.height() && !useAlpha; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(row[x]) != 0) {
                    useAlpha = true;
                    break;
                }
            }
        }
    }
    // Otherwise the mask decides: a set bit gives alpha 0, a clear bit gives alpha 255, and the
    // colour is kept.
    if (!useAlpha) {
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            const uchar* mask = m_maskBitmap.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x) {
                const bool transparent = mask[x >> 3] & (0x80 >> (x & 7));
                row[x] = (row[x] & 0x00ffffffu) | (transparent ? 0u : 0xff000000u);
            }
        }
    }
    m_iconPicture = picture;
    m_iconPictureStale = false;
    return picture;
}

void TIconCursorImage::SetRecordSizeAndOffset(quint32 dataSize, quint32 dataOffset)
{
    m_dirEntry.BytesInRes = dataSize;
    m_dirEntry.ImageOffset = dataOffset;
}
