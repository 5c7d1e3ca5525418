// Reading icon and cursor files: what loads, and the exact message for every kind of damage.
#include "export/icon_messages.h"
#include "tests/export/icon_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

// Every kind written and read back keeps size, kind, pixels, palette and mask.
TEST(IconListRead, EveryKindRoundTrips)
{
    TIconCursorList written;
    const int kinds[] = {ipk1Bit, ipk4Bit, ipk8Bit, ipk24Bit, ipk32Bit};
    for (int kind : kinds) {
        // Widths of 13 + kind give each kind its own row padding.
        TIconCursorImage& image = written.Add(kind, 13 + kind, 7);
        image.SetColorBitmap(PatternPicture(13 + kind, 7, true));
        QImage mask(13 + kind, 7, QImage::Format_RGB32);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13 + kind; ++x)
                mask.setPixel(x, y, (x + y) % 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        image.SetMaskBitmap(mask);
    }
    written.SetKind(ickCursor);
    written.Items(2).SetHotspot(5, 6);

    TIconCursorList read;
    // LoadBytes returns an empty string when the load succeeds and the load message otherwise.
    ASSERT_EQ(LoadBytes(read, written.SaveToBuffer()), QString());
    ASSERT_EQ(read.Count(), 5);
    EXPECT_EQ(read.Kind(), ickCursor);
    EXPECT_EQ(read.Items(2).Hotspot(), QPoint(5, 6));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TIconCursorImage& a = written.Items(i);
        const TIconCursorImage& b = read.Items(i);
        EXPECT_EQ(b.PixelKind(), a.PixelKind());
        // Equal records show that the directory fields are rebuilt from the bitmap the same way.
        EXPECT_EQ(b.DirEntry(), a.DirEntry());
        EXPECT_EQ(b.ColorBitmap().colorTable(), a.ColorBitmap().colorTable());
        EXPECT_EQ(b.ColorBitmap(), a.ColorBitmap());
        EXPECT_EQ(b.MaskBitmap(), a.MaskBitmap());
    }
    // Written again, the file is the same byte for byte.
    EXPECT_EQ(read.SaveToBuffer(), written.SaveToBuffer());
}

// The file has two images, 16 x 16 at 32 bits and then 8 x 8 at 8 bits. Most damage below hits
// only the second.
QByteArray twoImageFile()
{
    TIconCursorList list;
    list.Add(ipk32Bit, 16, 16).SetColorBitmap(PatternPicture(16, 16, true));
    list.Add(ipk8Bit, 8, 8);
    return list.SaveToBuffer();
}

QString collected(const QStringList& messages)
{
    // The partial-load message is a summary line followed by one line per failed entry, each ended
    // by CR LF.
    return IconMessages::SomeIconsNotLoaded() + "\r\n" + messages.join("\r\n") + "\r\n";
}

TEST(IconListRead, DamagedFilesGiveTheirMessage)
{
    // One message serves every header fault, and these faults load nothing.
    const QString header = IconMessages::InvalidHeader();
    // Offset, size, compression and colour-bit faults share the corrupt-file message in the
    // collected form. The directory for two records ends at 38, so 30 bytes cannot hold it and
    // offset 20 lies inside it.
    const QString corrupt = collected({IconMessages::CorruptFile()});
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        QString message;
        int imagesKept; // of the second image, when only it is damaged
    };
    const Case cases[] = {
        {"empty file", [](QByteArray& b) { b.clear(); }, header, 0},
        {"short header", [](QByteArray& b) { b.truncate(5); }, header, 0},
        {"reserved not 0", [](QByteArray& b) { SetU16(b, 0, 1); }, header, 0},
        {"type 3", [](QByteArray& b) { SetU16(b, 2, 3); }, header, 0},
        {"type 0", [](QByteArray& b) { SetU16(b, 2, 0); }, header, 0},
        {"count 0", [](QByteArray& b) { SetU16(b, 4, 0); }, header, 0},
        {"count 65", [](QByteArray& b) { SetU16(b, 4, 65); }, header, 0},
        {"count 65535", [](QByteArray& b) { SetU16(b, 4, 0xffff); }, header, 0},
        {"directory past the end", [](QByteArray& b) { b.truncate(6 + 16 + 8); }, header, 0},
        {"second entry past the end",
         [](QByteArray& b) { SetU32(b, RecordAt(1) + 12, quint32(b.size()) - 100); }, corrupt, 1},
        {"second entry longer than the file",
         [](QByteArray& b) { SetU32(b, RecordAt(1) + 8, U32At(b, RecordAt(1) + 8) + 1); }, corrupt,
         1},
        {"offset plus size wraps in 32 bits",
         [](QByteArray& b) { SetU32(b, RecordAt(1) + 8, 0xffffffffu); }, corrupt, 1},
        {"offset inside the directory", [](QByteArray& b) { SetU32(b, RecordAt(1) + 12, 20); },
         corrupt, 1},
        {"entry shorter than a bitmap header",
         [](QByteArray& b) { SetU32(b, RecordAt(1) + 8, 39); }, corrupt, 1},
        {"16 bits per pixel", [](QByteArray& b) { SetU16(b, BlockAt(b, 1) + 14, 16); },
         collected({IconMessages::InvalidColorDepth(16)}), 1},
        {"0 bits per pixel", [](QByteArray& b) { SetU16(b, BlockAt(b, 1) + 14, 0); },
         collected({IconMessages::InvalidColorDepth(0)}), 1},
        {"257 wide in the header", [](QByteArray& b) { SetU32(b, BlockAt(b, 1) + 4, 257); },
         collected({IconMessages::InvalidSize(257, 16)}), 1},
        {"height 2 (one row of each)", [](QByteArray& b) { SetU32(b, BlockAt(b, 1) + 8, 2); },
         collected({IconMessages::InvalidSize(8, 2)}), 1},
        {"negative height", [](QByteArray& b) { SetU32(b, BlockAt(b, 1) + 8, quint32(-16)); },
         collected({IconMessages::InvalidSize(8, -16)}), 1},
        {"smallest height", [](QByteArray& b) { SetU32(b, BlockAt(b, 1) + 8, 0x80000000u); },
         collected({IconMessages::InvalidSize(8, INT32_MIN)}), 1},
        {"run-length compressed", [](QByteArray& b) { SetU32(b, BlockAt(b, 1) + 16, 1); }, corrupt,
         1},
        {"colour bits past the entry", [](QByteArray& b) { SetU32(b, BlockAt(b, 1) + 4, 200); },
         corrupt, 1},
        {"both entries damaged",
         [](QByteArray& b) {
             // Here the first image's depth and the second image's offset are both damaged. The
             // messages follow entry order and no image is kept.
             SetU16(b, BlockAt(b, 0) + 14, 16);
             SetU32(b, RecordAt(1) + 12, 0x7fffffffu);
         },
         collected({IconMessages::InvalidColorDepth(16), IconMessages::CorruptFile()}), 0},
    };
    // Each case damages a fresh copy, and OnChange fires even when loading fails. When one image
    // is kept it is the first, 16 wide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = twoImageFile();
        c.damage(bytes);
        TIconCursorList list;
        int changes = 0;
        list.OnChange = [&](TIconCursorList&) { ++changes; };
        // InvalidSize carries the header height as stored (2, -16 or INT32_MIN), not halved.
        EXPECT_EQ(LoadBytes(list, bytes), c.message);
        EXPECT_EQ(list.Count(), c.imagesKept);
        EXPECT_GT(changes, 0);
        if (c.imagesKept == 1) {
            EXPECT_EQ(list.Items(0).Width(), 16);
        }
    }
}

TEST(IconListRead, PngEntryIsReadWhateverTheDirectorySays)
{
    // A PNG-compressed entry, as written for 256-pixel icons, behind a directory record of
    // zeros: the data decides.
    QImage picture(256, 256, QImage::Format_ARGB32);
    picture.fill(qRgba(1, 2, 3, 4));
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&out, "PNG"));
    // A bare 22-byte directory: type 1, count 1, and a record of zeros except the size and offset
    // 22.
    QByteArray bytes(22, '\0');
    SetU16(bytes, 2, 1);
    SetU16(bytes, 4, 1);
    SetU32(bytes, RecordAt(0) + 8, quint32(png.size()));
    SetU32(bytes, RecordAt(0) + 12, 22);
    bytes += png;
    TIconCursorList list;
    EXPECT_EQ(LoadBytes(list, bytes), QString());
    ASSERT_EQ(list.Count(), 1);
    // The PNG entry loads as 32-bit at the PNG's own size, 256, and keeps the exact
    // non-premultiplied pixel.
    EXPECT_EQ(list.Items(0).PixelKind(), ipk32Bit);
    EXPECT_EQ(list.Items(0).Width(), 256);
    EXPECT_EQ(list.Items(0).ColorBitmap().pixel(255, 255), qRgba(1, 2, 3, 4));
}

TEST(IconListRead, MissingOrShortMaskOf32BitImageComesFromAlpha)
{
    TIconCursorList written;
    TIconCursorImage& image = written.Add(ipk32Bit, 9, 3);
    image.SetColorBitmap(PatternPicture(9, 3, true)); // alpha 0 at (0, 0) only
    const QByteArray full = written.SaveToBuffer();
    // A 9-bit AND row pads to 4 bytes, and there are 3 rows, so the mask is the last 12 bytes.
    const quint32 withoutMask = image.DataSize() - 3 * 4;

    // With no mask or only 5 of its 12 bytes, the mask is built from alpha: index 1, transparent,
    // exactly where alpha is 0.
    for (quint32 size : {withoutMask, withoutMask + 5}) {
        SCOPED_TRACE(size);
        QByteArray bytes = full.left(22 + size);
        SetU32(bytes, RecordAt(0) + 8, size);
        TIconCursorList read;
        ASSERT_EQ(LoadBytes(read, bytes), QString());
        const QImage& mask = read.Items(0).MaskBitmap();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(mask.pixelIndex(x, y), (x == 0 && y == 0) ? 1 : 0) << x << "," << y;
        EXPECT_EQ(read.Items(0).ColorBitmap(), image.ColorBitmap());
    }
    // Cut into the colour bits it is corrupt.
    QByteArray cut = full.left(22 + withoutMask - 1);
    SetU32(cut, RecordAt(0) + 8, withoutMask - 1);
    TIconCursorList read;
    // Cutting into the XOR bits, even by one byte, is corrupt rather than maskless.
    EXPECT_EQ(LoadBytes(read, cut), collected({IconMessages::CorruptFile()}));
}

TEST(IconListRead, MissingMaskRowsOfOtherDepthsAreOpaque)
{
    // A 16-pixel-wide 8-bit image stores 4 mask bytes per row; some writers store 2, or none.
    TIconCursorList written;
    written.Add(ipk8Bit, 16, 4).SetColorBitmap(PatternPicture(16, 4, false));
    const QByteArray full = written.SaveToBuffer(); // every mask bit set
    // 16 AND bits per row pad to 4 bytes, and 4 rows make 16 bytes.
    const quint32 withoutMask = written.Items(0).DataSize() - 16;
    for (quint32 stored : {0u, 8u, 15u}) {
        SCOPED_TRACE(stored);
        QByteArray bytes = full.left(22 + withoutMask + stored);
        SetU32(bytes, RecordAt(0) + 8, withoutMask + stored);
        TIconCursorList read;
        ASSERT_EQ(LoadBytes(read, bytes), QString());
        EXPECT_EQ(read.Items(0).ColorBitmap(), written.Items(0).ColorBitmap());
        // Stored rows are bottom-up: 8 bytes are the two bottom rows, 15 leave one byte out.
        const QImage& mask = read.Items(0).MaskBitmap();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Stored row r holds image row 3 - r, and x / 8 picks the byte. With 8 bytes
                // stored, rows 3 and 2 keep their set bits and rows 1 and 0 read 0, opaque. With
                // 15 only a pad byte is missing, so every pixel keeps its bit.
                const qsizetype byte = (3 - y) * 4 + x / 8;
                EXPECT_EQ(mask.pixelIndex(x, y), byte < qsizetype(stored) ? 1 : 0) << x << "," << y;
            }
        }
    }
}

TEST(IconListRead, ShortColorTableIsHonouredAndOtherEntriesReadBlack)
{
    // A 4-bit image whose header says 2 colours used: the table holds 2 entries, and the
    // bits follow right after them.
    QByteArray bytes(22, '\0');
    SetU16(bytes, 2, 1);
    SetU16(bytes, 4, 1);
    QByteArray block(40, '\0');
    SetU32(block, 0, 40);
    // The image is 2 pixels wide, and header height 4 counts both halves, so it has 2 rows. Offset
    // 32 sets the colours-used count to 2.
    SetU32(block, 4, 2);
    SetU32(block, 8, 4);
    SetU16(block, 12, 1);
    SetU16(block, 14, 4);
    SetU32(block, 32, 2);
    // Entries are stored as blue, green, red, 0, so the first reads back as qRgb(0x30, 0x20,
    // 0x10).
    block += QByteArray("\x10\x20\x30\0\x40\x50\x60\0", 8);
    block += QByteArray("\x1f\0\0\0\x01\0\0\0", 8); // rows bottom-up: (1, 15) then (0, 1)
    block += QByteArray("\0\0\0\0\x40\0\0\0", 8);   // mask: top-right transparent
    SetU32(bytes, RecordAt(0) + 8, quint32(block.size()));
    SetU32(bytes, RecordAt(0) + 12, 22);
    bytes += block;

    TIconCursorList list;
    ASSERT_EQ(LoadBytes(list, bytes), QString());
    const TIconCursorImage& image = list.Items(0);
    EXPECT_EQ(image.PixelKind(), ipk4Bit);
    EXPECT_EQ(image.PaletteColor(0), qRgb(0x30, 0x20, 0x10));
    EXPECT_EQ(image.PaletteColor(1), qRgb(0x60, 0x50, 0x40));
    // Palette entries past the two stored read black.
    EXPECT_EQ(image.PaletteColor(15), qRgb(0, 0, 0));
    // Each row is 2 pixels x 4 bits, one byte padded to 4, and the high nibble is the left pixel.
    // So 0x01 in the second stored row gives row 0 as 0, 1, and 0x1f gives row 1 as 1, 15.
    EXPECT_EQ(image.ColorBitmap().pixelIndex(0, 0), 0);
    EXPECT_EQ(image.ColorBitmap().pixelIndex(1, 0), 1);
    EXPECT_EQ(image.ColorBitmap().pixelIndex(0, 1), 1);
    EXPECT_EQ(image.ColorBitmap().pixelIndex(1, 1), 15);
    // The mask byte 0x40 in the second stored row sets the bit for x = 1 of image row 0.
    EXPECT_EQ(image.MaskBitmap().pixelIndex(1, 0), 1);
    EXPECT_EQ(image.MaskBitmap().pixelIndex(0, 0), 0);
}

TEST(IconListRead, RecordDisagreeingWithTheBitmapHeaderFollowsTheHeader)
{
    TIconCursorList written;
    written.Add(ipk32Bit, 20, 10);
    QByteArray bytes = written.SaveToBuffer();
    bytes[RecordAt(0)] = 0; // "256" in other tools' reading
    bytes[RecordAt(0) + 1] = 5;
    TIconCursorList read;
    ASSERT_EQ(LoadBytes(read, bytes), QString());
    // The bitmap header's 20 x 10 wins over the record's 0 and 5, and the re-saved file equals the
    // original.
    EXPECT_EQ(read.Items(0).DirEntry().Width, 20);
    EXPECT_EQ(read.Items(0).DirEntry().Height, 10);
    EXPECT_EQ(read.SaveToBuffer(), written.SaveToBuffer());
}

TEST(IconListRead, FailedEntryLeavesTheStreamAfterItsRecord)
{
    QByteArray bytes = twoImageFile();
    SetU32(bytes, RecordAt(0) + 12, 0x7fffffff);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TIconCursorList owner;
    ASSERT_TRUE(stream.seek(RecordAt(0)));
    // Offset 0x7fffffff lies past the end, so the first entry throws. The stream has still moved
    // past its 16-byte record, so the next construction reads record 1.
    EXPECT_THROW({ TIconCursorImage image(&owner, stream, RecordAt(2)); }, EIconException);
    EXPECT_EQ(stream.pos(), RecordAt(1));
    TIconCursorImage second(&owner, stream, RecordAt(2));
    EXPECT_EQ(stream.pos(), RecordAt(2));
    EXPECT_EQ(second.Width(), 8);
}

TEST(IconListRead, LoadingReplacesTheListAndResetsTheSortKey)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("two.ico");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(twoImageFile());
    }
    TIconCursorList list;
    list.Add(ipk24Bit, 40, 40);
    list.Sort(iskSizeThenKind, IconSortDescending);
    // LoadFromFile discards the 40 x 40 image and resets the sort key.
    list.LoadFromFile(name);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.SortKey(), iskUnsorted);

    // A stream is read from its start whatever its position.
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.seek(10);
    // Although the file is at position 10, LoadFromStream reads it from byte 0 and finds both
    // images.
    list.LoadFromStream(file);
    EXPECT_EQ(list.Count(), 2);
}

} // namespace
