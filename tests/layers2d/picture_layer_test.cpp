// Pictures from files become layers through ReadLayerPicture, and grey maps become alpha.
#include "layers2d/alpha_map.h"
#include "layers2d/layer.h"
#include "layers2d/picture_layer.h"
#include "layers2d/picture_save.h"
#include "platform/graphics2d/image_view_model.h"

#include <gtest/gtest.h>

#include <iostream>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs read and returns the message of the PictureReadError it throws. If read returns normally,
// the result is "(read)", which none of the expected messages starts with or contains, so a read
// that should fail makes the check fail. Exceptions of any other type leave the test.
QString errorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const PictureReadError& error) {
        return error.message();
    }
    return QStringLiteral("(read)");
}

} // namespace

TEST(PictureLayerFiles, AFileBecomesALayerAndBadFilesAddNothing)
{
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    const QString png = dir.filePath("dot.png");
    ASSERT_TRUE(picture.save(png));
    // The broken file holds only an eight-byte header with nothing after it, so it has the PNG
    // name but no picture to decode.
    const QString broken = dir.filePath("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.close();

    ImageViewModel view;
    // The layer's picture must keep the file's own 8 x 6 pixels whatever location and size
    // AddPictureLayer is given, and its far corner (7, 5) must keep the fill colour.
    const QImage read = ReadLayerPicture(png);
    TLayerX* layer = AddPictureLayer(view, read, "dot.png", {10, 10}, {32, 32});
    EXPECT_EQ(layer->Bitmap().image.size(), QSize(8, 6));
    EXPECT_EQ(layer->Bitmap().image.pixel(7, 5), qRgb(1, 2, 3));

    // There are three ways to fail: unreadable content, a file that does not exist, and a folder.
    // In each case the message starts by quoting the exact path that was asked for.
    EXPECT_TRUE(errorOf([&] { ReadLayerPicture(broken); })
                    .startsWith("Cannot read the picture \"" + broken + "\""));
    EXPECT_TRUE(errorOf([&] { ReadLayerPicture(dir.filePath("missing.png")); })
                    .startsWith("Cannot read the picture \"" + dir.filePath("missing.png")));
    EXPECT_TRUE(errorOf([&] { ReadLayerPicture(dir.path()); })
                    .startsWith("Cannot read the picture \"" + dir.path()));
    // A texture asks for a tighter bound.
    EXPECT_TRUE(errorOf([&] { ReadLayerPicture(png, PictureBounds::Square(4)); })
                    .contains("is too large (8 x 6 pixels)"));
}

TEST(AlphaFromGreyMap, AlphaIsTheGreysMeanWithNearWhiteOpaqueAndColourKept)
{
    // Each grey maps to an expected alpha. Alpha is the channels' mean rounded down: (30, 60, 90)
    // gives 60, and (100, 101, 101) gives 302 / 3, which rounds down to 100. A mean above 252
    // counts as white and becomes 255: (255, 255, 253) has a mean of 254.33, which gives 255,
    // while (252, 252, 252) stays at 252.
    const struct {
        QRgb grey;
        int alpha;
    } cases[] = {
        {qRgb(0, 0, 0), 0},       {qRgb(30, 60, 90), 60},    {qRgb(252, 252, 252), 252},
        {qRgb(253, 253, 253), 255}, {qRgb(254, 254, 254), 255}, {qRgb(255, 255, 253), 255},
        {qRgb(255, 255, 255), 255}, {qRgb(100, 101, 101), 100},
    };
    const int n = int(std::size(cases));
    // The picture is one column wider than the map so that the column past the map's edge can be
    // checked. Its fill alpha of 7 appears in no case, so every alpha that is checked must have
    // been written by AlphaFromGreyMap.
    QImage picture(n + 1, 1, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 7));
    QImage map(n, 1, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i)
        map.setPixel(i, 0, cases[i].grey);
    AlphaFromGreyMap(picture, map);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(qAlpha(picture.pixel(i, 0)), cases[i].alpha) << i;
        // The low 24 bits must still be the fill colour (10, 20, 30), so only the alpha channel
        // changes.
        EXPECT_EQ(picture.pixel(i, 0) & 0xFFFFFFu, 0x0A141Eu) << i;
    }
    // Past the map's edge: white, so opaque.
    EXPECT_EQ(qAlpha(picture.pixel(n, 0)), 255);
}

TEST(SavePicture, TheTypedNameGetsTheFormatUnlessItEndsInItExactly)
{
    // A format suffix is taken as already present only when the name ends with "." and the format
    // in the same case. So "pic.jpeg" still gets ".JPEG", and the dot in the folder "/a.b" is
    // ignored.
    const struct {
        const char* typed;
        const char* format;
        const char* written;
    } cases[] = {
        {"pic", "JPEG", "pic.JPEG"},
        {"pic.JPEG", "JPEG", "pic.JPEG"},
        {"pic.jpeg", "JPEG", "pic.jpeg.JPEG"},
        {"/a.b/pic", "BMP", "/a.b/pic.BMP"},
        {"pic.tga", "TGA", "pic.tga.TGA"},
        {"pic.GIF", "GIF", "pic.GIF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavedPictureFileName(c.typed, c.format), c.written) << c.typed;
}

TEST(SavePicture, EachFormatIsWrittenAtomicallyAndOutsideReadersAgree)
{
    QTemporaryDir dir;
    QImage picture(6, 4, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 30, 40, 255));
    // One half-transparent pixel at (0, 0) shows which formats keep alpha. Every other pixel is
    // opaque.
    picture.setPixel(0, 0, qRgba(0, 0, 255, 128));
    // Without the external identify tool, the outside check of GIF and TGA is skipped, and the
    // test prints a note instead.
    const bool haveIdentify = QFile::exists("/usr/bin/identify");
    for (const char* format : {"BMP", "JPEG", "GIF", "TGA"}) {
        SCOPED_TRACE(format);
        const QString path = SavedPictureFileName(dir.filePath("pic"), format);
        SavePictureFile(path, picture, format);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QImage back = DecodePicture(bytes, path);
        ASSERT_EQ(back.size(), QSize(6, 4));
        // JPEG is lossy, so each channel may differ by up to 24. The lossless formats must match
        // exactly.
        const int tolerance = QByteArray(format) == "JPEG" ? 24 : 0;
        EXPECT_NEAR(qRed(back.pixel(3, 2)), 200, tolerance);
        EXPECT_NEAR(qGreen(back.pixel(3, 2)), 30, tolerance);
        // Only BMP keeps the alpha of 128. The other formats must read back fully opaque.
        if (QByteArray(format) == "BMP")
            EXPECT_EQ(qAlpha(back.pixel(0, 0)), 128);
        else
            EXPECT_EQ(qAlpha(back.pixel(0, 0)), 255);
        if (QByteArray(format) == "TGA") {
            // Byte 16 of a TGA header is the pixel depth, and 24 means the file is saved without
            // an alpha channel.
            EXPECT_EQ(quint8(bytes[16]), 24) << "bits per pixel";
        }
        if (QByteArray(format) == "GIF" || QByteArray(format) == "TGA") {
            if (!haveIdentify) {
                std::cout << "ImageMagick's identify is missing: not checking " << format << "\n";
                // This skips only the external check for this format. The loop goes on with the
                // next format.
                continue;
            }
            QProcess identify;
            identify.start("/usr/bin/identify", {"-format", "%m %w %h", path});
            ASSERT_TRUE(identify.waitForFinished(30000));
            // With the "%m %w %h" format, identify must report the same format name and the 6 x 4
            // size.
            EXPECT_EQ(identify.readAllStandardOutput(), QByteArray(format) + " 6 4");
        }
    }

    // A failed save leaves the older file as it was; a folder that is missing is named.
    const QString kept = dir.filePath("kept.GIF");
    SavePictureFile(kept, picture, "GIF");
    QFile before(kept);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    // Both an empty picture and an unknown format throw, and neither may replace or truncate the
    // GIF saved just before.
    EXPECT_THROW(SavePictureFile(kept, QImage(), "GIF"), PictureWriteError);
    EXPECT_THROW(SavePictureFile(kept, picture, "PCX"), PictureWriteError);
    QFile after(kept);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    try {
        // Reaching the next line means the save succeeded, which must not happen. A failed save
        // must name the full path it could not create.
        SavePictureFile(dir.filePath("no/such/pic.BMP"), picture, "BMP");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const PictureWriteError& error) {
        EXPECT_TRUE(error.message().startsWith("Cannot create file \"" + dir.filePath("no/such/pic.BMP")))
            << error.message().toStdString();
    }
}
