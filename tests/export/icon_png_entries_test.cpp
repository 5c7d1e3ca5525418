// 256-pixel and PNG-compressed icon images: read whatever the directory says when Pillow or
// ImageMagick wrote them, written PNG for 32-bit images from the list's size on and read
// back by those tools and icotool with the same pixels; damaged PNG entries are refused
// with the list's messages while the other entries stay.
#include "export/icon_messages.h"
#include "export/icon_png.h"
#include "tests/export/icon_test_support.h"
#include "tests/support/png_crc.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>

namespace {

const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

// Transparent where the alpha is 0: only there may the colours differ.
void expectSamePixels(const QImage& ours, const QImage& theirs, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(ours.size(), theirs.size());
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32);
    const QImage b = theirs.convertToFormat(QImage::Format_ARGB32);
    int differences = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAlpha(p) != qAlpha(q) || (qAlpha(p) != 0 && (p & 0xffffff) != (q & 0xffffff)))
                if (++differences <= 3)
                    ADD_FAILURE() << x << "," << y << std::hex << " ours " << p << " theirs " << q;
        }
    EXPECT_EQ(differences, 0);
}

// A 32x32 bitmap entry, then a 256x256 PNG entry of the pattern.
QByteArray bitmapAndPngFile()
{
    TIconCursorList list;
    list.Add(ipk32Bit, 32, 32).SetColorBitmap(PatternPicture(32, 32, true));
    list.Add(ipk32Bit, 256, 256).SetColorBitmap(PatternPicture(256, 256, true));
    return list.SaveToBuffer();
}

// The tools' way to turn an icon into one RGBA PNG per image, named by index.
const char* pillowFrames = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
for i in range(len(im.ico.entry)):
    f = im.ico.frame(i)
    f.convert("RGBA").save("%s/pillow-%dx%d.png" % (sys.argv[2], f.size[0], f.size[1]))
)";

} // namespace

TEST(IconPngEntries, ReadsWhatPillowAndImageMagickWriteAt256And48)
{
    const QString python = PythonWithPillow();
    const QString convert = ImageMagickConvert();
    if (python.isEmpty() && convert.isEmpty())
        GTEST_SKIP() << "neither Pillow nor ImageMagick's convert found";
    QTemporaryDir dir;
    const QString source = dir.filePath("source.png");
    ASSERT_TRUE(PatternPicture(256, 256, true).save(source));

    if (!python.isEmpty()) {
        const QString ico = dir.filePath("pillow.ico");
        ASSERT_EQ(RunProgram(python, {"-c",
                                      "import sys\nfrom PIL import Image\n"
                                      "Image.open(sys.argv[1]).save(sys.argv[2], "
                                      "sizes=[(256, 256), (48, 48)])",
                                      source, ico}),
                  0);
        ASSERT_EQ(RunProgram(python, {"-c", pillowFrames, ico, dir.path()}), 0);
        TIconCursorList list;
        list.LoadFromFile(ico);
        ASSERT_EQ(list.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            const TIconCursorImage& image = list.Items(i);
            EXPECT_EQ(image.PixelKind(), ipk32Bit);
            const QString reference =
                dir.filePath(QStringLiteral("pillow-%1x%1.png").arg(image.Width()));
            expectSamePixels(image.ColorBitmap(), QImage(reference),
                             "Pillow " + std::to_string(image.Width()));
            // The mask follows the alpha: below 128 transparent.
            for (const QPoint p : {QPoint(0, 0), QPoint(3, 7), QPoint(20, 11)}) {
                const bool clear = qAlpha(image.ColorBitmap().pixel(p)) < 128;
                EXPECT_EQ(image.MaskBitmap().pixelIndex(p), clear ? 1 : 0);
            }
        }
        EXPECT_EQ(list.Items(0).Width() + list.Items(1).Width(), 256 + 48);
    } else {
        std::cout << "Pillow missing: its icons not read\n";
    }

    if (!convert.isEmpty()) {
        // ImageMagick writes its 256 image as PNG and its 48 image as a bitmap.
        const QString ico = dir.filePath("im.ico");
        ASSERT_EQ(RunProgram(convert, {source, "-define", "icon:auto-resize=256,48", ico}), 0);
        TIconCursorList list;
        list.LoadFromFile(ico);
        ASSERT_EQ(list.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString reference = dir.filePath(QStringLiteral("im-%1.png").arg(i));
            ASSERT_EQ(RunProgram(convert, {QStringLiteral("%1[%2]").arg(ico).arg(i),
                                           "PNG32:" + reference}),
                      0);
            EXPECT_EQ(list.Items(i).PixelKind(), ipk32Bit);
            expectSamePixels(list.Items(i).ToImage(), QImage(reference),
                             "ImageMagick " + std::to_string(i));
        }
    } else {
        std::cout << "ImageMagick's convert missing: its icons not read\n";
    }
}

TEST(IconPngEntries, DamagedPngEntriesAreRefusedAndTheBitmapStays)
{
    const QByteArray good = bitmapAndPngFile();
    const qsizetype png = BlockAt(good, 1);
    ASSERT_EQ(good.mid(png, 8), PngSignature);
    ASSERT_EQ(good[RecordAt(1)], '\0'); // 256 wide
    ASSERT_EQ(good[RecordAt(1) + 1], '\0');

    QByteArray idat = good;
    const qsizetype idatAt = idat.indexOf("IDAT", png);
    ASSERT_GT(idatAt, 0);
    idat[idatAt + 20] = char(idat[idatAt + 20] ^ 0x5A);
    QByteArray huge = good;
    qToBigEndian<quint32>(60000, huge.data() + png + 16);
    qToBigEndian<quint32>(60000, huge.data() + png + 20);
    qToBigEndian<quint32>(PngCrc(huge.mid(png + 12, 17)), huge.data() + png + 29);
    QByteArray pastTheEnd = good;
    pastTheEnd.chop(1);
    // Only the signature and part of the header chunk.
    QByteArray shortPng = good;
    SetU32(shortPng, RecordAt(1) + 8, 40);

    const QString collected = IconMessages::SomeIconsNotLoaded() + "\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"damaged IDAT", idat, collected + IconMessages::CorruptFile() + "\r\n"},
        {"IHDR of 60000 x 60000", huge,
         collected + IconMessages::InvalidSize(60000, 60000) + "\r\n"},
        {"data past the end", pastTheEnd, collected + IconMessages::CorruptFile() + "\r\n"},
        {"header chunk cut off", shortPng, collected + IconMessages::CorruptFile() + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIconCursorList list;
        EXPECT_EQ(LoadBytes(list, c.bytes), c.message);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Items(0).Width(), 32);
    }
}

TEST(IconPngEntries, OnlyThirtyTwoBitImagesFromThePngSizeOnAreCompressed)
{
    // 256 is a size like any other now; 257 is refused with the size message.
    TIconCursorList refused;
    EXPECT_EQ(IconErrorOf([&] { refused.Add(ipk32Bit, 257, 256); }),
              IconMessages::InvalidSize(257, 256));
    EXPECT_EQ(refused.Count(), 0);

    const struct {
        int kind, side, pngFrom;
        bool png;
    } cases[] = {
        {ipk32Bit, 256, IconDefaultPngFromSize, true}, {ipk24Bit, 256, IconDefaultPngFromSize, false},
        {ipk8Bit, 256, IconDefaultPngFromSize, false}, {ipk32Bit, 255, IconDefaultPngFromSize, false},
        {ipk32Bit, 48, 48, true},                      {ipk32Bit, 256, 1025, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.side << " from " << c.pngFrom);
        TIconCursorList list;
        list.SetPngFromSize(c.pngFrom);
        TIconCursorImage& image = list.Add(c.kind, c.side, c.side);
        image.SetColorBitmap(PatternPicture(c.side, c.side, true));
        image.EditMaskBitmap([](QImage& mask) { mask.setPixel(1, 0, 1); });
        const QByteArray bytes = list.SaveToBuffer();
        EXPECT_EQ(bytes.mid(22, 8) == PngSignature, c.png);
        EXPECT_EQ(quint8(bytes[RecordAt(0)]), c.side == 256 ? 0 : c.side);
        // Planes and bit count: 1 and 32 for a PNG entry, left 0 for bitmaps as always.
        EXPECT_EQ(U16At(bytes, RecordAt(0) + 4), c.png ? 1 : 0);
        EXPECT_EQ(U16At(bytes, RecordAt(0) + 6), c.png ? 32 : 0);
        if (c.png) {
            QTemporaryDir dir;
            list.Items(0).SaveImageToFile(dir.filePath("one.ico"));
            QFile one(dir.filePath("one.ico"));
            ASSERT_TRUE(one.open(QIODevice::ReadOnly));
            EXPECT_EQ(one.readAll(), bytes) << "the image alone is the same file";
        }
        EXPECT_EQ(U32At(bytes, RecordAt(0) + 8), quint32(bytes.size() - 22));
        if (!c.png)
            EXPECT_EQ(I32At(bytes, 22 + 4), c.side) << "bitmap header width";
        else
            EXPECT_LT(bytes.size(), c.side * c.side * 4 / 2);
        TIconCursorList back;
        ASSERT_EQ(LoadBytes(back, bytes), QString());
        EXPECT_EQ(back.Items(0).Width(), c.side);
        expectSamePixels(back.Items(0).ToImage(), image.ToImage(), "read back");
        // Read and written again: the same bytes.
        back.SetPngFromSize(c.pngFrom);
        EXPECT_EQ(back.SaveToBuffer(), bytes);
    }

    // A PNG entry larger than a bitmap may be is read, and can only be written as PNG.
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    const QImage wide = PatternPicture(512, 300, true);
    ASSERT_TRUE(wide.save(&out, "PNG"));
    QByteArray bytes(22, '\0');
    SetU16(bytes, 2, 1);
    SetU16(bytes, 4, 1);
    SetU32(bytes, RecordAt(0) + 8, quint32(png.size()));
    SetU32(bytes, RecordAt(0) + 12, 22);
    TIconCursorList list;
    ASSERT_EQ(LoadBytes(list, bytes + png), QString());
    EXPECT_EQ(list.Items(0).ColorBitmap(), wide);
    list.SetPngFromSize(IconMaxPngSide + 1);
    TIconCursorList again;
    ASSERT_EQ(LoadBytes(again, list.SaveToBuffer()), QString());
    EXPECT_EQ(again.Items(0).ColorBitmap(), wide);
}

TEST(IconPngEntries, PillowImageMagickAndIcotoolReadOur256Entry)
{
    const QString python = PythonWithPillow();
    const QString convert = ImageMagickConvert();
    const QString icotool = ToolPath("icotool");
    if (python.isEmpty() && convert.isEmpty() && icotool.isEmpty())
        GTEST_SKIP() << "none of Pillow, ImageMagick's convert and icotool found";
    QTemporaryDir dir;
    const QString ico = dir.filePath("ours.ico");
    TIconCursorList list;
    const QImage picture = PatternPicture(256, 256, true);
    list.Add(ipk32Bit, 256, 256).SetColorBitmap(picture);
    list.Add(ipk32Bit, 16, 16).SetColorBitmap(PatternPicture(16, 16, true));
    list.SaveToFile(ico);

    if (!python.isEmpty()) {
        ASSERT_EQ(RunProgram(python, {"-c", pillowFrames, ico, dir.path()}), 0);
        expectSamePixels(picture, QImage(dir.filePath("pillow-256x256.png")), "Pillow");
    }
    if (!convert.isEmpty()) {
        const QString reference = dir.filePath("im.png");
        ASSERT_EQ(RunProgram(convert, {ico + "[0]", "PNG32:" + reference}), 0);
        expectSamePixels(picture, QImage(reference), "ImageMagick");
    }
    if (!icotool.isEmpty()) {
        QByteArray listing;
        ASSERT_EQ(RunProgram(icotool, {"-l", ico}, &listing), 0);
        EXPECT_TRUE(listing.contains("--index=1 --width=256 --height=256 --bit-depth=32"))
            << listing.toStdString();
        ASSERT_EQ(RunProgram(icotool, {"-x", "-i", "1", "-o", dir.filePath("ico.png"), ico}), 0);
        expectSamePixels(picture, QImage(dir.filePath("ico.png")), "icotool");
    }
}

namespace {

// A grey PNG of the size, depth and interlace method given whose one IDAT chunk inflates to
// `filtered` bytes of 0: every row filtered "none", every sample black.
QByteArray GreyPng(int width, int height, int depth, bool interlaced, int filtered)
{
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        out += type + data + QByteArray(4, '\0');
        qToBigEndian<quint32>(PngCrc(type + data), out.data() + out.size() - 4);
        return out;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = char(depth);
    header[12] = char(interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", qCompress(QByteArray(filtered, '\0')).mid(4)) + chunk("IEND", {});
}

} // namespace

// A listing reads headers and inflates PNG data without decoding it: it lists what the
// reader reads, PNG forms left to Qt included, and refuses entries for the same faults of
// their header chunk or data with the same words.
TEST(IconPngEntries, HeadersAloneListWhatTheReaderReads)
{
    const QImage picture = PatternPicture(20, 12, true);
    const QByteArray plain = EncodeIconPng(picture);
    // The plain file with its header chunk edited and, unless told not to, its checksum mended.
    const auto header = [&plain](int at, const QByteArray& bytes, bool mend = true) {
        QByteArray png = plain;
        png.replace(8 + 8 + at, bytes.size(), bytes);
        if (mend)
            qToBigEndian<quint32>(PngCrc(png.mid(12, 17)), png.data() + 29);
        return png;
    };

    // How many entries both list and read: both, or the bitmap alone. 5x3 grey rows take, a
    // filter byte each, 3 x (1 + 5) bytes at 8 bits and 3 x (1 + 1) at 1 bit; interlaced,
    // the passes of 1x1, 1x1, none, 1x1, 3x1, 2x2 and 5x1 pixels take 22 and 14.
    struct Case {
        const char* name;
        QByteArray png;
        size_t entries;
    };
    std::vector<Case> cases = {
        {"plain", plain, 2},
        {"checksum of the header chunk", header(13, QByteArray(4, '\0'), false), 1},
        {"3 bits of RGBA", header(8, QByteArray(1, '\3')), 1},
        {"palette of 16 bits", header(8, QByteArray("\x10\x03", 2)), 1},
        {"interlace method 2", header(12, QByteArray(1, '\2')), 1},
        {"2000 pixels wide", header(0, QByteArray("\0\0\x07\xd0", 4)), 1},
        {"damaged pixels", PngWithDamagedPixels(plain), 1},
        {"cut inside its data", plain.first(plain.size() - 20), 1},
        {"8-bit grey", GreyPng(5, 3, 8, false, 18), 2},
        {"8-bit grey, a byte short", GreyPng(5, 3, 8, false, 17), 1},
        {"8-bit grey, a byte over", GreyPng(5, 3, 8, false, 19), 2},
        {"1-bit grey", GreyPng(5, 3, 1, false, 6), 2},
        {"1-bit grey, a byte short", GreyPng(5, 3, 1, false, 5), 1},
        {"interlaced 8-bit grey", GreyPng(5, 3, 8, true, 22), 2},
        {"interlaced 8-bit grey, a byte short", GreyPng(5, 3, 8, true, 21), 1},
        {"interlaced 8-bit grey, a byte over", GreyPng(5, 3, 8, true, 23), 2},
        {"interlaced 1-bit grey", GreyPng(5, 3, 1, true, 14), 2},
        {"interlaced 1-bit grey, a byte short", GreyPng(5, 3, 1, true, 13), 1},
    };
    for (const NamedPng& form : PngFormsLeftToQt(picture))
        cases.push_back({form.name, form.bytes, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = IconWithPngEntry(c.png);
        const TIconFileFormats listed = ReadIconFileFormats(file);
        const TIconFileContent read = ReadIconFileBytes(file, DecodePngThroughQt);
        ASSERT_EQ(listed.count, 2);
        ASSERT_EQ(listed.entries.size(), c.entries);
        ASSERT_EQ(read.images.size(), c.entries);
        for (size_t i = 0; i < c.entries; ++i) {
            EXPECT_EQ(listed.entries[i].position, int(i));
            EXPECT_EQ(read.images[i].position, int(i));
            EXPECT_EQ(listed.entries[i].record, read.images[i].record);
            EXPECT_EQ(listed.entries[i].kind, read.images[i].bits.kind);
            EXPECT_EQ(listed.entries[i].width, read.images[i].bits.width);
            EXPECT_EQ(listed.entries[i].height, read.images[i].bits.height);
        }
        EXPECT_EQ(listed.damage, read.damage);
        // What Qt reads is read, and what it refuses is refused.
        EXPECT_EQ(DecodePngThroughQt(c.png).has_value(), c.entries == 2);
    }
}
