// Other tools read what the icon list writes, and the list reads what they write, pixel for
// pixel: icotool (icoutils), Python's Pillow and ImageMagick. Each case is skipped with a
// message when its tool is missing.
#include "tests/export/icon_test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Decodes every image of an icon or cursor file with Pillow into DIR/<width>x<height>.png
// (RGBA); Pillow orders the images its own way, so they are named by size.
const char* pillowDecode = R"(
import sys
from PIL import Image, IcoImagePlugin
source, folder = sys.argv[1], sys.argv[2]
im = Image.open(source)
frames = [im.ico.frame(i) for i in range(len(im.ico.entry))] \
    if isinstance(im, IcoImagePlugin.IcoImageFile) else [im]
for frame in frames:
    frame.convert("RGBA").save("%s/%dx%d.png" % ((folder,) + frame.size))
)";

// Writes SOURCE (a PNG) as an ICO in the given Pillow mode with bitmap entries, and beside it
// TARGET.png, the pixels written. Pillow stores the mask of the lower depths with unpadded
// rows, all opaque, and misreads its own files there; what it wrote is the reference.
const char* pillowEncode = R"(
import sys
from PIL import Image
source, target, mode, fmt = sys.argv[1:5]
im = Image.open(source).convert("RGBA")
if mode != "RGBA":
    im = im.convert(mode)
im.save(target, sizes=[im.size], bitmap_format=fmt)
(im if mode == "RGBA" else im.convert("RGB")).convert("RGBA").save(target + ".png")
)";

// Where a tool shows a pixel as transparent only its transparency has to agree.
void expectSamePicture(const QImage& ours, const QImage& theirs, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(theirs.isNull());
    ASSERT_EQ(ours.size(), theirs.size());
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32);
    const QImage b = theirs.convertToFormat(QImage::Format_ARGB32);
    int differences = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const bool same =
                qAlpha(p) == qAlpha(q) && (qAlpha(p) == 0 || (p & 0xffffff) == (q & 0xffffff));
            if (!same && ++differences <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << std::hex << p
                              << " theirs " << q;
        }
    }
    EXPECT_EQ(differences, 0);
}

// A picture of a given number of colours (black and white first), so that every depth holds
// it exactly, with a transparent diagonal band.
QImage fewColorPicture(int size, int colors)
{
    const auto color = [](int i) {
        if (i < 2)
            return i == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        return qRgb((i * 67) & 255, (i * 151) & 255, (i * 29) & 255);
    };
    QImage picture(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture.setPixel(x, y, color((x / 3 + y * 7) % colors));
    for (int i = 0; i < size; ++i)
        picture.setPixel(i, (i + 3) % size, qRgba(0, 0, 0, 0));
    return picture;
}

// The colour bitmap with alpha taken from the mask alone.
QImage maskedView(const TIconCursorImage& image)
{
    QImage picture = image.ColorBitmap().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y,
                             (picture.pixel(x, y) & 0xffffff) |
                                 (image.MaskBitmap().pixelIndex(x, y) ? 0 : 0xff000000));
    return picture;
}

// One image of each depth, with a mask that has transparent pixels.
TIconCursorList& everyDepth(TIconCursorList& list)
{
    struct Shape {
        int kind, size, colors;
    };
    const Shape shapes[] = {
        {ipk1Bit, 16, 2}, {ipk4Bit, 20, 8}, {ipk8Bit, 24, 8}, {ipk24Bit, 32, 8}, {ipk32Bit, 48, 8}};
    for (const Shape& shape : shapes) {
        TIconCursorImage& image = list.Add(shape.kind, shape.size, shape.size);
        const QImage picture = shape.kind == ipk32Bit ? PatternPicture(48, 48, true)
                                                      : fewColorPicture(shape.size, shape.colors);
        image.SetColorBitmap(picture);
        QImage mask(picture.size(), QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                mask.setPixel(x, y, qAlpha(picture.pixel(x, y)) == 0 ? 0xffffffff : 0xff000000);
        image.SetMaskBitmap(mask);
        // Under transparent pixels the colour is black, as Windows expects.
        image.EditColorBitmap([&](QImage& bitmap) {
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (shape.kind != ipk32Bit && qAlpha(picture.pixel(x, y)) == 0)
                        bitmap.setPixel(x, y, image.IndexOfColor(qRgb(0, 0, 0)));
        });
    }
    return list;
}

TEST(IconInterop, IcotoolListsEveryDepthWeWrite)
{
    const QString icotool = ToolPath("icotool");
    if (icotool.isEmpty())
        GTEST_SKIP() << "icotool (icoutils) not found";
    QTemporaryDir dir;
    TIconCursorList list;
    everyDepth(list).SaveToFile(dir.filePath("all.ico"));
    QByteArray out;
    ASSERT_EQ(RunProgram(icotool, {"-l", dir.filePath("all.ico")}, &out), 0);
    const QStringList expected = {
        "--icon --index=1 --width=16 --height=16 --bit-depth=1 --palette-size=2",
        "--icon --index=2 --width=20 --height=20 --bit-depth=4 --palette-size=16",
        "--icon --index=3 --width=24 --height=24 --bit-depth=8 --palette-size=256",
        "--icon --index=4 --width=32 --height=32 --bit-depth=24 --palette-size=0",
        "--icon --index=5 --width=48 --height=48 --bit-depth=32 --palette-size=0"};
    EXPECT_EQ(QString::fromUtf8(out).trimmed().split('\n'), expected);

    TIconCursorList cursor;
    cursor.Add(ipk32Bit, 32, 32).SetHotspot(3, 4);
    cursor.SetKind(ickCursor);
    cursor.SaveToFile(dir.filePath("one.cur"));
    ASSERT_EQ(RunProgram(icotool, {"-l", dir.filePath("one.cur")}, &out), 0);
    EXPECT_EQ(QString::fromUtf8(out).trimmed(),
              "--cursor --index=1 --width=32 --height=32 --bit-depth=32 --palette-size=0 "
              "--hotspot-x=3 --hotspot-y=4");

    // icotool's own extraction agrees with our pixels.
    ASSERT_EQ(RunProgram(icotool, {"-x", "-o", dir.path(), dir.filePath("all.ico")}), 0);
    for (int i = 0; i < list.Count(); ++i) {
        const TIconCursorImage& image = list.Items(i);
        const QString png = dir.filePath(QStringLiteral("all_%1_%2x%2x%3.png")
                                             .arg(i + 1)
                                             .arg(image.Width())
                                             .arg(IconBitsPerPixel(image.PixelKind())));
        expectSamePicture(image.ToImage(), QImage(png), png.toStdString());
    }
}

TEST(IconInterop, PillowReadsEveryDepthWeWrite)
{
    const QString python = PythonWithPillow();
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with PIL (python3-pil) found";
    TIconCursorList list;
    QTemporaryDir dir;
    const QString file = dir.filePath("all.ico");
    everyDepth(list).SaveToFile(file);
    QByteArray err;
    ASSERT_EQ(RunProgram(python, {"-c", pillowDecode, file, dir.path()}, nullptr, &err), 0)
        << err.toStdString();
    // Pillow takes an image's depth from the directory record, whose bit count the layout
    // leaves 0, so it shows 32-bit images through their mask rather than their alpha.
    for (int i = 0; i < list.Count(); ++i) {
        const TIconCursorImage& image = list.Items(i);
        expectSamePicture(image.PixelKind() == ipk32Bit ? maskedView(image) : image.ToImage(),
                          QImage(dir.filePath(QStringLiteral("%1x%1.png").arg(image.Width()))),
                          "Pillow image " + std::to_string(i));
    }
}

TEST(IconInterop, ImageMagickReadsEveryDepthWeWrite)
{
    const QString convert = ImageMagickConvert();
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert not found";
    TIconCursorList list;
    QTemporaryDir dir;
    const QString file = dir.filePath("all.ico");
    everyDepth(list).SaveToFile(file);
    QByteArray err;
    ASSERT_EQ(RunProgram(convert, {file, dir.filePath("im-%d.png")}, nullptr, &err), 0)
        << err.toStdString();
    for (int i = 0; i < list.Count(); ++i)
        expectSamePicture(list.Items(i).ToImage(),
                          QImage(dir.filePath(QStringLiteral("im-%1.png").arg(i))),
                          "ImageMagick image " + std::to_string(i));
}

TEST(IconInterop, PillowReadsOurCursor)
{
    const QString python = PythonWithPillow();
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with PIL (python3-pil) found";
    TIconCursorList list;
    list.Add(ipk32Bit, 32, 32).SetColorBitmap(PatternPicture(32, 32, true));
    list.Items(0).SetHotspot(9, 1);
    list.SetKind(ickCursor);
    QTemporaryDir dir;
    list.SaveToFile(dir.filePath("x.cur"));
    ASSERT_EQ(RunProgram(python, {"-c", pillowDecode, dir.filePath("x.cur"), dir.path()}), 0);
    expectSamePicture(list.Items(0).ToImage(), QImage(dir.filePath("32x32.png")), "cursor");
}

// A file another tool wrote, read by us and checked against that tool's own decoding.
struct ForeignFile {
    std::string name;
    QString file;
    int expectedKind;
};

void expectWeReadAsTheyDo(const ForeignFile& foreign, const QString& referencePng)
{
    SCOPED_TRACE(foreign.name);
    TIconCursorList list;
    ASSERT_NO_THROW(list.LoadFromFile(foreign.file));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).PixelKind(), foreign.expectedKind);
    expectSamePicture(list.Items(0).ToImage(), QImage(referencePng), foreign.name);
}

TEST(IconInterop, WeReadWhatPillowWrites)
{
    const QString python = PythonWithPillow();
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with PIL (python3-pil) found";
    QTemporaryDir dir;
    QImage source = PatternPicture(24, 24, true);
    for (int y = 0; y < 24; ++y) // fully opaque or fully clear, as the lower depths keep it
        for (int x = 0; x < 24; ++x)
            source.setPixel(x, y, (source.pixel(x, y) | 0xff000000) & ((x + y) % 4 ? ~0u : 0u));
    ASSERT_TRUE(source.save(dir.filePath("source.png")));

    struct Case {
        const char* mode;
        int kind;
    };
    const Case cases[] = {
        {"1", ipk1Bit}, {"L", ipk8Bit}, {"P", ipk8Bit}, {"RGB", ipk24Bit}, {"RGBA", ipk32Bit}};
    for (const Case& c : cases) {
        const QString ico = dir.filePath(QStringLiteral("pillow-%1.ico").arg(c.mode));
        QByteArray err;
        ASSERT_EQ(RunProgram(python,
                             {"-c", pillowEncode, dir.filePath("source.png"), ico, c.mode, "bmp"},
                             nullptr, &err),
                  0)
            << err.toStdString();
        expectWeReadAsTheyDo({std::string("Pillow mode ") + c.mode, ico, c.kind}, ico + ".png");
    }

    // Pillow's default entries are PNG streams: read as 32-bit images.
    const QString png = dir.filePath("pillow-png.ico");
    QImage big(255, 255, QImage::Format_ARGB32);
    big.fill(qRgba(10, 20, 30, 40));
    ASSERT_TRUE(big.save(dir.filePath("big.png")));
    ASSERT_EQ(RunProgram(python, {"-c", pillowEncode, dir.filePath("big.png"), png, "RGBA", "png"}),
              0);
    expectWeReadAsTheyDo({"Pillow PNG entry", png, ipk32Bit}, png + ".png");
}

TEST(IconInterop, WeReadWhatImageMagickAndIcotoolWrite)
{
    const QString convert = ImageMagickConvert();
    const QString icotool = ToolPath("icotool");
    if (convert.isEmpty() && icotool.isEmpty())
        GTEST_SKIP() << "neither ImageMagick's convert nor icotool found";
    QTemporaryDir dir;
    const QString two = dir.filePath("two.png");
    const QString eight = dir.filePath("eight.png");
    const QString many = dir.filePath("many.png");
    const QString rgba = dir.filePath("rgba.png");
    // Two colours that are not greys: ImageMagick writes a black-and-white picture as 32 bit.
    QImage twoColors = fewColorPicture(32, 2).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            twoColors.setPixel(x, y,
                               qRed(twoColors.pixel(x, y)) ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    ASSERT_TRUE(twoColors.save(two));
    ASSERT_TRUE(fewColorPicture(32, 8).save(eight));
    ASSERT_TRUE(fewColorPicture(32, 40).convertToFormat(QImage::Format_RGB32).save(many));
    ASSERT_TRUE(PatternPicture(32, 32, true).save(rgba));

    if (!convert.isEmpty()) {
        struct Case {
            QString source;
            QStringList options;
            int kind;
        };
        // ImageMagick picks the depth from the number of colours.
        const Case cases[] = {{two, {"-type", "palette"}, ipk1Bit},
                              {eight, {"-type", "palette"}, ipk4Bit},
                              {many, {"-type", "palette"}, ipk8Bit},
                              {rgba, {}, ipk32Bit}};
        int n = 0;
        for (const Case& c : cases) {
            const QString ico = dir.filePath(QStringLiteral("im%1.ico").arg(n));
            const QString reference = dir.filePath(QStringLiteral("im%1.png").arg(n++));
            ASSERT_EQ(RunProgram(convert, QStringList{c.source} + c.options + QStringList{ico}), 0);
            ASSERT_EQ(RunProgram(convert, {ico, reference}), 0);
            expectWeReadAsTheyDo({"ImageMagick " + c.source.toStdString(), ico, c.kind}, reference);
        }
    }

    if (!icotool.isEmpty()) {
        struct Case {
            QString source;
            QStringList options;
            int kind;
        };
        const Case cases[] = {{two, {"-b", "1"}, ipk1Bit},
                              {eight, {"-b", "4"}, ipk4Bit},
                              {eight, {"-b", "8"}, ipk8Bit},
                              {eight, {"-b", "24"}, ipk24Bit},
                              {rgba, {"-b", "32"}, ipk32Bit},
                              {rgba, {"-b", "32", "--cursor", "-X", "7", "-Y", "9"}, ipk32Bit}};
        int n = 0;
        for (const Case& c : cases) {
            const bool cursor = c.options.contains("--cursor");
            const QString file =
                dir.filePath(QStringLiteral("ic%1.%2").arg(n++).arg(cursor ? "cur" : "ico"));
            QByteArray err;
            ASSERT_EQ(RunProgram(icotool,
                                 QStringList{"-c", "-o", file} + c.options + QStringList{c.source},
                                 nullptr, &err),
                      0)
                << err.toStdString();
            const QString folder = file + ".x";
            QDir().mkpath(folder);
            ASSERT_EQ(RunProgram(icotool, {"-x", "-o", folder, file}), 0);
            const QStringList extracted = QDir(folder).entryList({"*.png"});
            ASSERT_EQ(extracted.size(), 1);
            expectWeReadAsTheyDo({"icotool " + c.options.join(' ').toStdString(), file, c.kind},
                                 folder + "/" + extracted[0]);
            if (cursor) {
                TIconCursorList list;
                list.LoadFromFile(file);
                EXPECT_EQ(list.Kind(), ickCursor);
                EXPECT_EQ(list.Items(0).Hotspot(), QPoint(7, 9));
            }
        }
    }
}

} // namespace
