// The bytes the icon list writes: header, directory, bitmap headers, colour tables, XOR and
// AND bits.
#include "export/icon_messages.h"
#include "tests/export/icon_test_support.h"

#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

// One 32 x 32 image at 32 bits has a 6-byte header, one 16-byte record and a 40-byte bitmap
// header. It has no colour table. It then has 32 x 32 x 4 = 4096 XOR bytes and 32 AND rows of 4
// bytes, 128 in all, for 4286 bytes.
TEST(IconListLayout, One32BitIconIs4286BytesWithTheKnownFields)
{
    TIconCursorList list;
    list.Add(ipk32Bit, 32, 32);
    const QByteArray bytes = list.SaveToBuffer();
    ASSERT_EQ(bytes.size(), 6 + 16 + 40 + 4096 + 128);

    // Header words are reserved 0, type 1 for an icon and image count 1.
    EXPECT_EQ(U16At(bytes, 0), 0);
    EXPECT_EQ(U16At(bytes, 2), 1);
    EXPECT_EQ(U16At(bytes, 4), 1);
    const QByteArray record = bytes.mid(6, 16);
    // The record starts with width 32 and height 32. Zeros follow for the colour count, the
    // reserved byte and, for an icon, the two words a cursor uses for its hotspot.
    EXPECT_EQ(record.left(8), QByteArray("\x20\x20\0\0\0\0\0\0", 8));
    // The entry size 4264 is 40 + 4096 + 128, and the offset 22 is the 6-byte header plus the
    // single 16-byte record.
    EXPECT_EQ(U32At(record, 8), 4264u);
    EXPECT_EQ(U32At(record, 12), 22u);

    const int h = 22;
    EXPECT_EQ(U32At(bytes, h), 40u);
    EXPECT_EQ(I32At(bytes, h + 4), 32);
    // The bitmap header height counts the XOR and AND halves together, so it is twice the 32 rows.
    EXPECT_EQ(I32At(bytes, h + 8), 64);
    // Then come 1 plane, 32 bits per pixel and compression 0. The image size is 4096 + 128 = 4224,
    // which leaves out the 40-byte header.
    EXPECT_EQ(U16At(bytes, h + 12), 1);
    EXPECT_EQ(U16At(bytes, h + 14), 32);
    EXPECT_EQ(U32At(bytes, h + 16), 0u);
    EXPECT_EQ(U32At(bytes, h + 20), 4224u);
    EXPECT_EQ(bytes.mid(h + 24, 16), QByteArray(16, '\0')); // resolutions, colours, important

    // A fresh image: XOR bits all 0, AND bits all 1.
    EXPECT_EQ(bytes.mid(62, 4096), QByteArray(4096, '\0'));
    // Offset 62 is 22 + 40, so the XOR bytes start right after the bitmap header, and the AND
    // bytes follow the 4096 XOR bytes.
    EXPECT_EQ(bytes.mid(62 + 4096), QByteArray(128, '\xff'));
}

// Every row is padded to a multiple of 4 bytes. For width 17 the XOR row is 17 bits (4 bytes) at 1
// bit, 68 bits (12 bytes) at 4 bits, 17 bytes (20) at 8 bits, 51 bytes (52) at 24 bits and 68
// bytes at 32 bits. The 17 AND bits always take 4 bytes.
TEST(IconListLayout, SizesOfEveryKindIncludeRowPadding)
{
    struct Case {
        int kind, bits, colors, dirColorCount, xorStride, andStride;
    };
    // Width 17 pads every row; height 3.
    const Case cases[] = {
        {ipk1Bit, 1, 2, 2, 4, 4},        {ipk4Bit, 4, 16, 16, 12, 4}, {ipk8Bit, 8, 256, 0, 20, 4},
        {ipk8BitGray, 8, 256, 0, 20, 4}, {ipk24Bit, 24, 0, 0, 52, 4}, {ipk32Bit, 32, 0, 0, 68, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TIconCursorList list;
        TIconCursorImage& image = list.Add(c.kind, 17, 3);
        // Worked for the 4-bit case, this is 40 + 4 x 16 + 3 x (12 + 4) = 152 bytes.
        const quint32 dataSize = 40 + 4 * c.colors + 3 * (c.xorStride + c.andStride);
        EXPECT_EQ(image.DataSize(), dataSize);
        EXPECT_EQ(image.ColorCount(), c.colors);
        const QByteArray bytes = list.SaveToBuffer();
        ASSERT_EQ(bytes.size(), qsizetype(22 + dataSize));
        // Byte 2 of the record is the colour count. It is one byte, so a 256-colour table shows as
        // 0, and kinds without a table also write 0.
        EXPECT_EQ(quint8(bytes[RecordAt(0) + 2]), c.dirColorCount);
        EXPECT_EQ(U32At(bytes, RecordAt(0) + 8), dataSize);
        // At 22 + 14 is the bit count, and at 22 + 20 the image size (XOR plus AND, without header
        // or table). At 22 + 32 is the number of colours used, which matches the table length.
        EXPECT_EQ(U16At(bytes, 22 + 14), c.bits);
        EXPECT_EQ(U32At(bytes, 22 + 20), quint32(3 * (c.xorStride + c.andStride)));
        EXPECT_EQ(U32At(bytes, 22 + 32), quint32(c.colors));
        // Colour table: entry i is the palette colour i as blue, green, red, 0.
        for (int i = 0; i < c.colors; ++i) {
            const QRgb color = image.PaletteColor(i);
            // The table starts at 62, right after the bitmap header, with four bytes per entry.
            const qsizetype at = 62 + 4 * i;
            const char expected[4] = {char(qBlue(color)), char(qGreen(color)), char(qRed(color)),
                                      '\0'};
            ASSERT_EQ(bytes.mid(at, 4), QByteArray(expected, 4)) << "entry " << i;
        }
        // The AND rows: 17 set bits, then padding 0.
        const qsizetype andAt = 62 + 4 * c.colors + 3 * c.xorStride;
        // All AND rows are alike, so the first four bytes show the padding: 0xff 0xff for 16 bits,
        // 0x80 for the seventeenth, then a zero pad byte.
        EXPECT_EQ(bytes.mid(andAt, 4), QByteArray("\xff\xff\x80\0", 4));
    }
}

// A 16 x 16 8-bit image takes 40 header bytes, a 256 x 4 table, 16 rows x 16 XOR bytes and 16 rows
// x 4 AND bytes, for 1384 bytes.
TEST(IconListLayout, SixteenPixel8BitImageAndTheSecondOffset)
{
    TIconCursorList list;
    TIconCursorImage& first = list.Add(ipk8Bit, 16, 16);
    EXPECT_EQ(first.DataSize(), 40u + 1024 + 256 + 64);
    list.Add(ipk32Bit, 48, 48);
    const QByteArray bytes = list.SaveToBuffer();
    EXPECT_EQ(U32At(bytes, RecordAt(0) + 8), 1384u);
    // With two records the directory ends at 6 + 32 = 38, where the first image starts. The second
    // image follows 1384 bytes later.
    EXPECT_EQ(U32At(bytes, RecordAt(0) + 12), 6u + 32);
    EXPECT_EQ(U32At(bytes, RecordAt(1) + 12), 6u + 32 + 1384);
    // The 48 x 48 32-bit image adds 40 + 9216 XOR bytes and 48 AND rows of 6 bytes, each padded to
    // 8.
    EXPECT_EQ(bytes.size(), 6 + 32 + 1384 + (40 + 48 * 48 * 4 + 48 * 8));
}

TEST(IconListLayout, PixelsAreWrittenBottomUpInEachKindsOrder)
{
    // One pixel set at (1, 0) of a 10 x 2 image: it lands in the second stored row.
    struct Case {
        int kind;
        QByteArray xorRow; // the stored row that holds image row 0
    };
    // For width 10 the strides are 4 bytes at 1 bit, 8 at 4 bits, 12 at 8 bits, 32 at 24 bits and
    // 40 at 32 bits. Pixel 1 is bit 6 of byte 0 at 1 bit and the low nibble of byte 0 at 4 bits.
    // It is byte 1 at 8 bits, bytes 3 to 5 as blue, green, red at 24 bits, and bytes 4 to 7 as
    // blue, green, red, alpha at 32 bits.
    const Case cases[] = {
        {ipk1Bit, QByteArray("\x40\0\0\0", 4)},
        {ipk4Bit, QByteArray("\x0a\0\0\0\0\0\0\0", 8)},
        {ipk8Bit, QByteArray("\0\xc8\0\0\0\0\0\0\0\0\0\0", 12)},
        {ipk24Bit, QByteArray("\0\0\0\x30\x20\x10", 6) + QByteArray(26, '\0')},
        {ipk32Bit, QByteArray("\0\0\0\0\x30\x20\x10\x80", 8) + QByteArray(32, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TIconCursorList list;
        TIconCursorImage& image = list.Add(c.kind, 10, 2);
        image.EditColorBitmap([&](QImage& bitmap) {
            // The palette kinds expose an 8-bit indexed bitmap and take a palette index. The
            // others take an ARGB value, whose alpha only the 32-bit kind writes.
            if (bitmap.format() == QImage::Format_Indexed8)
                bitmap.setPixel(1, 0, c.kind == ipk1Bit ? 1 : c.kind == ipk4Bit ? 10 : 200);
            else
                bitmap.setPixel(1, 0, qRgba(0x10, 0x20, 0x30, 0x80));
        });
        const QByteArray bytes = list.SaveToBuffer();
        const qsizetype xorAt = 62 + 4 * image.ColorCount();
        const qsizetype stride = c.xorRow.size();
        // The first stored row is image row 1, still all zero, and image row 0 follows it.
        EXPECT_EQ(bytes.mid(xorAt, stride), QByteArray(stride, '\0'));
        EXPECT_EQ(bytes.mid(xorAt + stride, stride), c.xorRow);
    }
}

TEST(IconListLayout, MaskBitsFollowTheMaskBitmap)
{
    TIconCursorList list;
    TIconCursorImage& image = list.Add(ipk32Bit, 9, 2);
    QImage mask(9, 2, QImage::Format_RGB32);
    mask.fill(Qt::black);                     // all opaque
    mask.setPixel(8, 0, qRgb(255, 255, 255)); // one transparent pixel, last of the top row
    image.SetMaskBitmap(mask);
    const QByteArray bytes = list.SaveToBuffer();
    // At 9 pixels x 4 bytes each XOR row is 36 bytes, so the AND bits start at 62 + 72. Each AND
    // row is 9 bits padded to 4 bytes.
    const qsizetype andAt = 62 + 2 * 36;
    // Black in the mask clears the bit. The first stored AND row holds image row 1, all clear. The
    // next holds row 0, where pixel 8 is the top bit of its second byte.
    EXPECT_EQ(bytes.mid(andAt, 4), QByteArray(4, '\0'));
    EXPECT_EQ(bytes.mid(andAt + 4, 4), QByteArray("\0\x80\0\0", 4));
}

TEST(IconListLayout, ReplacedEightBitBitmapWritesItsOwnPalette)
{
    TIconCursorList list;
    TIconCursorImage& image = list.Add(ipk8Bit, 4, 4);
    QImage own(4, 4, QImage::Format_Indexed8);
    own.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6)});
    own.fill(1);
    image.SetColorBitmap(own);
    const QByteArray bytes = list.SaveToBuffer();
    // The table holds the replacing bitmap's two colours, each as blue, green, red, 0, and the
    // third entry is zero. fill(1) makes every XOR byte index 1; these bytes start after the
    // 1024-byte table.
    EXPECT_EQ(bytes.mid(62, 12), QByteArray("\3\2\1\0\6\5\4\0\0\0\0\0", 12));
    EXPECT_EQ(bytes.mid(62 + 1024, 4), QByteArray("\1\1\1\1", 4));
}

TEST(IconListLayout, CursorsWriteTypeTwoAndHotspotsThatIconsZero)
{
    TIconCursorList list;
    list.Add(ipk32Bit, 32, 32).SetHotspot(3, 4);
    list.Add(ipk32Bit, 16, 16);
    // x 16 is outside a 16-pixel image, so the second record keeps hotspot 0, 0 below.
    list.Items(1).SetHotspot(16, 2); // outside: ignored
    list.SetKind(ickCursor);
    QByteArray bytes = list.SaveToBuffer();
    EXPECT_EQ(U16At(bytes, 2), 2);
    // For a cursor, the header type is 2 and record words 4 and 6 carry hotspot x and y.
    EXPECT_EQ(U16At(bytes, RecordAt(0) + 4), 3);
    EXPECT_EQ(U16At(bytes, RecordAt(0) + 6), 4);
    EXPECT_EQ(U16At(bytes, RecordAt(1) + 4), 0);
    EXPECT_EQ(U16At(bytes, RecordAt(1) + 6), 0);

    list.SetKind(ickIcon);
    bytes = list.SaveToBuffer();
    EXPECT_EQ(U16At(bytes, 2), 1);
    // Switching to an icon writes type 1 and zeros in those four record bytes.
    EXPECT_EQ(U32At(bytes, RecordAt(0) + 4), 0u);

    list.Items(0).SetHotspot(5, 6);
    // A hotspot set while the list is an icon is read back unchanged after switching to a cursor.
    list.SetKind(ickCursor); // cursor keeps the words as they are
    EXPECT_EQ(list.Items(0).Hotspot(), QPoint(5, 6));
}

TEST(IconListLayout, SingleImageFileAndSavingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TIconCursorList list;
    list.Add(ipk8Bit, 16, 16);
    list.Add(ipk32Bit, 24, 24).SetHotspot(1, 2);
    list.SetKind(ickCursor);

    const QString single = dir.filePath("one.cur");
    // SaveImageToFile writes a one-image file of the list's kind: type 2, count 1, the image's
    // hotspot x of 1, and its data right after the 22-byte directory.
    list.Items(1).SaveImageToFile(single);
    QFile file(single);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(U16At(bytes, 2), 2);
    EXPECT_EQ(U16At(bytes, 4), 1);
    EXPECT_EQ(U16At(bytes, RecordAt(0) + 4), 1);
    EXPECT_EQ(U32At(bytes, RecordAt(0) + 8), list.Items(1).DataSize());
    EXPECT_EQ(U32At(bytes, RecordAt(0) + 12), 22u);
    EXPECT_EQ(bytes.size(), qsizetype(22 + list.Items(1).DataSize()));

    const QString whole = dir.filePath("all.cur");
    list.SaveToFile(whole);
    QFile saved(whole);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // SaveToFile writes exactly the bytes SaveToBuffer returns.
    EXPECT_EQ(saved.readAll(), list.SaveToBuffer());
}

TEST(IconListLayout, FailedSavesLeaveTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("keep.ico");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content");
    }
    TIconCursorList empty;
    TIconCursorList one;
    one.Add(ipk32Bit, 16, 16);
    TIconCursorList tooMany; // more than any reader takes, its own included
    // The loop runs while i <= IconMaxImageCount, adding IconMaxImageCount + 1 images.
    for (int i = 0; i <= IconMaxImageCount; ++i)
        tooMany.Add(ipk1Bit, 2, 2);
    struct Case {
        const char* what;
        std::function<void()> save;
        // room is the cap handed to ScopedFileSizeLimit, and RLIM_INFINITY leaves it unbounded.
        rlim_t room;
        QString message;
    };
    // The first two cases expect their icon message. The last two write a 16 x 16 32-bit image, 22
    // + 40 + 1024 + 64 = 1150 bytes, against a cap of 100 or 0 bytes, and expect the EFBIG error
    // text.
    const Case cases[] = {
        {"empty list", [&] { empty.SaveToFile(name); }, RLIM_INFINITY,
         IconMessages::SaveEmptyList()},
        {"65 images", [&] { tooMany.SaveToFile(name); }, RLIM_INFINITY,
         IconMessages::TooManyImages(IconMaxImageCount + 1)},
        {"full disk", [&] { one.SaveToFile(name); }, 100,
         "Cannot write file \"" + name + "\". " + qt_error_string(EFBIG)},
        {"full disk, one image", [&] { one.Items(0).SaveImageToFile(name); }, 0,
         "Cannot write file \"" + name + "\". " + qt_error_string(EFBIG)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Either exception type passes as long as its message matches, and returning normally is a
        // failure.
        try {
            ScopedFileSizeLimit limit(c.room);
            c.save();
            ADD_FAILURE() << "saved";
        } catch (const EIconException& error) {
            EXPECT_EQ(error.Message(), c.message);
        } catch (const EIconFileError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        // After each failed save the old content must remain. No other file, hidden ones included,
        // may be left in the folder.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("old content"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.ico"});
    }

    // A folder that does not exist is a file error, not an icon error.
    EXPECT_THROW(one.SaveToFile(dir.filePath("missing/x.ico")), EIconFileError);
    // A missing file on load is also a file error.
    EXPECT_THROW(one.LoadFromFile(dir.filePath("missing.ico")), EIconFileError);
}
