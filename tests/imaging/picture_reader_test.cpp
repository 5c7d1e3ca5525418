// Pictures from outside: one small file per format we read, written here through Qt or
// GraphicsMagick, read back with its size and a few pixels; damaged, oversized and
// unsupported files are refused with a message naming the file.
#include "platform/imaging/bmp_codec.h"
#include "platform/imaging/picture_reader.h"
#include "tests/support/png_crc.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <Magick++.h>

#include <functional>

namespace {

// 6 x 4: red left half, blue right half, a green pixel at (1, 2).
QImage sample()
{
    // Format_RGB32 has no alpha channel, so every pixel reads back with alpha 255; the colour edge
    // falls between x = 2 and x = 3, leaving columns 0 to 2 red and 3 to 5 blue.
    QImage image(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, x < 3 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    // Set after the loop so it overwrites the red at (1, 2); expectSample checks it only at
    // tolerance 0, since a lossy codec smears a lone pixel into its neighbours.
    image.setPixel(1, 2, qRgb(0, 255, 0));
    return image;
}

// Encodes into an in-memory QBuffer. A failed write records a non-fatal failure naming the format
// and Qt's error text, and the bytes written so far, possibly none, are still returned for the
// caller's isEmpty check.
QByteArray withQt(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
    return buffer.data();
}

// Builds a GraphicsMagick image from raw pixel bytes and encodes it into a memory blob with the
// named coder; tune, when given, runs after the pixels are set and before the coder is chosen, so
// it can set options such as compression.
QByteArray withMagick(const QImage& image, const char* coder,
                      const std::function<void(Magick::Image&)>& tune = nullptr)
{
    // ARGB32 stores each pixel as 0xAARRGGBB in a 32-bit word, which on a little-endian machine
    // lies in memory as B, G, R, A, the order the "BGRA" map string names.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    Magick::Image out(unsigned(pixels.width()), unsigned(pixels.height()), "BGRA",
                      Magick::CharPixel, pixels.constBits());
    // Dropping the matte channel makes the coders write an opaque picture, which expectSample
    // requires through its alpha 255 check.
    out.matte(false);
    if (tune)
        tune(out);
    out.magick(coder);
    Magick::Blob blob;
    out.write(&blob);
    // The QByteArray takes its own copy of the blob's bytes, so the result outlives the blob
    // destroyed on return.
    return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
}

// One row of the format table: the name handed to DecodePicture, an encoder run only when the loop
// reaches the row, and the allowed per-channel difference.
struct FormatCase {
    const char* name;
    std::function<QByteArray()> make;
    int tolerance; // per channel, for lossy formats
};

// SCOPED_TRACE tags every failure below with the case name; the size check is an ASSERT so a
// wrongly sized picture returns before any pixel is read out of range.
void expectSample(const QImage& read, int tolerance, const char* name)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(read.size(), QSize(6, 4));
    // Each channel must lie within tolerance and alpha must be exactly 255; the coordinates go
    // into every failure message.
    const auto near = [&](QPoint at, QRgb want) {
        const QRgb got = read.pixel(at);
        EXPECT_NEAR(qRed(got), qRed(want), tolerance) << at.x() << "," << at.y();
        EXPECT_NEAR(qGreen(got), qGreen(want), tolerance) << at.x() << "," << at.y();
        EXPECT_NEAR(qBlue(got), qBlue(want), tolerance) << at.x() << "," << at.y();
        EXPECT_EQ(qAlpha(got), 255);
    };
    // The two opposite corners sit away from both the colour edge and the green pixel, so even the
    // lossy JPEG keeps them within tolerance.
    near({0, 0}, qRgb(255, 0, 0));
    near({5, 3}, qRgb(0, 0, 255));
    if (tolerance == 0)
        near({1, 2}, qRgb(0, 255, 0));
}

// Returns the message of the PictureReadError thrown by DecodePicture, or "(read)" when it returns
// normally, so a file that decodes fails the caller's contains checks with a readable message;
// other exception types pass through.
QString errorOf(const QByteArray& bytes, const QString& name, const PictureBounds& bounds = {})
{
    try {
        DecodePicture(bytes, name, bounds);
    } catch (const PictureReadError& error) {
        return error.message();
    }
    return QStringLiteral("(read)");
}

} // namespace

TEST(PictureReader, ReadsOneSmallPictureOfEveryFormatWithALibraryHere)
{
    // GraphicsMagick is initialised before withMagick constructs any Magick::Image.
    Magick::InitializeMagick(nullptr);
    const QImage image = sample();
    // Passed as tune, this writes the TGA and SGI variants run-length compressed, so the reader's
    // RLE paths are exercised too.
    const auto rle = [](Magick::Image& i) { i.compressType(Magick::RLECompression); };
    // Only the JPEG row allows 80 per channel. The .pcc and .rgb rows reuse the PCX and SGI
    // coders, so the same content is also read under the other extension; the last two rows carry
    // content that does not match their names.
    const FormatCase cases[] = {
        {"a.png", [&] { return withQt(image, "png"); }, 0},
        {"a.bmp", [&] { return encodeBmpOpaque(image); }, 0},
        {"a32.bmp", [&] { return encodeBmp32(image.convertToFormat(QImage::Format_ARGB32)); }, 0},
        {"a.jpg", [&] { return withQt(image.scaled(6, 4), "jpeg"); }, 80},
        {"a.gif", [&] { return withMagick(image, "GIF"); }, 0},
        {"a.ico", [&] { return withQt(image, "ico"); }, 0},
        {"a.tif", [&] { return withQt(image, "tiff"); }, 0},
        {"a.ppm", [&] { return withQt(image, "ppm"); }, 0},
        {"a.tga", [&] { return withMagick(image, "TGA"); }, 0},
        {"rle.tga", [&] { return withMagick(image, "TGA", rle); }, 0},
        {"a.pcx", [&] { return withMagick(image, "PCX"); }, 0},
        {"a.pcc", [&] { return withMagick(image, "PCX"); }, 0},
        {"a.sgi", [&] { return withMagick(image, "SGI"); }, 0},
        {"a.rgb", [&] { return withMagick(image, "SGI"); }, 0},
        {"rle.bw", [&] { return withMagick(image, "SGI", rle); }, 0},
        // The content decides where it is clear: a picture brush is read whatever its name.
        {"png-named.bmp", [&] { return withQt(image, "png"); }, 0},
        {"pcx-named.dat", [&] { return withMagick(image, "PCX"); }, 0},
    };
    // Each encoder runs inside the loop, so an encoding failure is reported next to its own case.
    for (const FormatCase& c : cases) {
        const QByteArray bytes = c.make();
        // An empty encoding stops the whole test, since decoding no bytes could only yield a read
        // error that hides the encoding problem.
        ASSERT_FALSE(bytes.isEmpty()) << c.name;
        // A read error becomes a non-fatal failure, so the remaining formats are still tried.
        try {
            expectSample(DecodePicture(bytes, QString::fromLatin1(c.name)), c.tolerance, c.name);
        } catch (const PictureReadError& error) {
            ADD_FAILURE() << c.name << ": " << error.message().toStdString();
        }
    }
}

TEST(PictureReader, GreyAndBlackAndWhiteMapsComeBackOpaque)
{
    QImage grey(5, 3, QImage::Format_Grayscale8);
    grey.fill(200);
    QImage mono(5, 3, QImage::Format_Mono);
    // On a Format_Mono image fill and setPixel take colour-table indices, not colours: the picture
    // is index 1 everywhere except index 0 at the top-left.
    mono.fill(1);
    mono.setPixel(0, 0, 0);
    const std::pair<const char*, QByteArray> cases[] = {
        {"a.pgm", withQt(grey, "pgm")},
        {"a.pbm", withQt(mono, "pbm")},
    };
    for (const auto& [name, bytes] : cases) {
        const QImage read = DecodePicture(bytes, name);
        EXPECT_EQ(read.size(), QSize(5, 3)) << name;
        // (4, 2) is the bottom-right pixel; neither source format has alpha, so the reader must
        // hand back full opacity.
        EXPECT_EQ(qAlpha(read.pixel(4, 2)), 255) << name;
    }
    // The grey level 200 must come back unchanged in all three channels.
    EXPECT_EQ(DecodePicture(withQt(grey, "pgm"), "a.pgm").pixel(1, 1), qRgb(200, 200, 200));
}

TEST(PictureReader, AThirtyTwoBitBitmapKeepsItsAlphaUnlessNoneIsSet)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 128));
    image.setPixel(1, 0, qRgba(40, 50, 60, 255));
    // One half-transparent pixel is enough for the file's alpha to be kept as written.
    EXPECT_EQ(qAlpha(DecodePicture(encodeBmp32(image), "a.bmp").pixel(0, 0)), 128);
    // Written without alpha: every fourth byte zero.
    image.fill(qRgba(10, 20, 30, 0));
    // With every alpha byte zero the reader treats the file as opaque, so the pixel equals qRgb
    // with alpha 255 instead of disappearing.
    EXPECT_EQ(DecodePicture(encodeBmp32(image), "b.bmp").pixel(1, 0), qRgb(10, 20, 30));
}

TEST(PictureReader, RefusesDamagedOversizedAndUnsupportedFilesWithAClearMessage)
{
    Magick::InitializeMagick(nullptr);
    const QByteArray png = withQt(sample(), "png");
    QByteArray hugePng = png;
    // IHDR width and height sit at 16 and 20: claim 20000 x 20000, with a right CRC.
    qToBigEndian<quint32>(20000, hugePng.data() + 16);
    qToBigEndian<quint32>(20000, hugePng.data() + 20);
    // After the 8-byte signature and the 4-byte IHDR length, the chunk type starts at 12; the CRC
    // covers the type and the 13 data bytes, 4 + 13 = 17 bytes, and is stored right after them at
    // 12 + 17 = 29.
    qToBigEndian<quint32>(PngCrc(hugePng.mid(12, 17)), hugePng.data() + 29);
    QByteArray hugePcx = withMagick(sample(), "PCX");
    // The right and bottom edges (inclusive) are 16-bit words at 8 and 10.
    qToLittleEndian<quint16>(40000, hugePcx.data() + 8);
    qToLittleEndian<quint16>(40000, hugePcx.data() + 10);
    QByteArray hugeSgi = withMagick(sample(), "SGI");
    // The SGI header is big-endian, with the width at offset 6 and the height at 8.
    qToBigEndian<quint16>(60000, hugeSgi.data() + 6);
    qToBigEndian<quint16>(60000, hugeSgi.data() + 8);
    // Under PictureBounds::Square(32) this 64 x 64 picture breaks both limits: 64 > 32 on a side,
    // and 64 * 64 = 4096 > 32 * 32 = 1024 pixels in all.
    QImage big(64, 64, QImage::Format_RGB32);
    big.fill(Qt::white);

    // Every case except texture.png uses default bounds. The PCX cut at 140 bytes keeps the
    // 128-byte header and little data; the SGI cut at 300 ends inside its 512-byte header; the PSD
    // and ANI rows carry only their leading bytes, enough for a format-specific refusal.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* expected;
        PictureBounds bounds;
    } cases[] = {
        {"huge.png", hugePng, "is too large (20000 x 20000 pixels)", {}},
        {"huge.pcx", hugePcx, "Cannot read the picture \"huge.pcx\": Improper image header", {}},
        {"huge.sgi", hugeSgi, "is too large (60000 x 60000 pixels)", {}},
        {"texture.png", withQt(big, "png"), "is too large (64 x 64 pixels): a picture can have "
                                            "at most 32 pixels on a side and 1024 pixels in all.",
         PictureBounds::Square(32)},
        {"cut.png", png.left(png.size() / 2), "Cannot read the picture \"cut.png\"", {}},
        {"cut.pcx", withMagick(sample(), "PCX").left(140), "Cannot read the picture \"cut.pcx\"", {}},
        {"cut.sgi", withMagick(sample(), "SGI").left(300), "Cannot read the picture \"cut.sgi\"", {}},
        {"empty.jpg", QByteArray(), "Cannot read the picture \"empty.jpg\": the file is empty.", {}},
        {"layered.psd", QByteArray("8BPS\0\1", 6) + QByteArray(40, '\0'),
         "Cannot read the picture \"layered.psd\": PSD pictures are not supported.", {}},
        {"walk.ani", QByteArray("RIFF\0\0\0\0ACON", 12),
         "Cannot read the picture \"walk.ani\": ANI pictures are not supported.", {}},
        {"notes.txt", QByteArray("just some words"),
         "Cannot read the picture \"notes.txt\": it is not a picture in a supported format.", {}},
    };
    // Each message must contain the expected text and, separately, the file name.
    for (const auto& c : cases) {
        const QString message = errorOf(c.bytes, QString::fromLatin1(c.name), c.bounds);
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.expected)))
            << c.name << ": " << message.toStdString();
        // This check matters for the rows whose expected text does not quote the name, such as
        // huge.png, huge.sgi and texture.png.
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.name))) << message.toStdString();
    }
}

TEST(PictureReader, TheOpenFilterStartsWithAllAndListsTheDialogsTypes)
{
    const auto& entries = PictureOpenFilterEntries();
    // Twenty entries: the combined All entry at index 0 and the last single-format entry at index
    // 19.
    ASSERT_EQ(entries.size(), 20);
    // The All caption names only nine patterns, while its pattern list holds more, such as png,
    // psd and gif, as the loop below checks.
    EXPECT_EQ(entries[0].caption,
              "All (*.pcx;*.ani;*.tga;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)");
    for (const char* pattern : {"*.png", "*.psd", "*.sgi", "*.pbm", "*.scr", "*.rpf", "*.gif"})
        EXPECT_TRUE(entries[0].patterns.contains(pattern)) << pattern;
    EXPECT_EQ(entries[19].caption, "Alias Wavefront (rpf)");
    // The flat filter string joins each caption to its patterns with '|', so it begins with the
    // All caption followed by its pattern list.
    EXPECT_TRUE(PictureOpenFilter().startsWith("All (*.pcx;*.ani;*.tga;*.jpg;*.jpeg;*.bmp;*.ico;"
                                               "*.emf;*.wmf)|*.pcx;*.ani;"));
    // Extensions match regardless of case, as "PCX" shows.
    for (const char* ext : {"png", "PCX", "rgb", "tga", "jpeg"})
        EXPECT_TRUE(IsReadablePictureExtension(ext)) << ext;
    // psd, ani and emf appear among the filter's patterns yet are not readable, matching the
    // refusals for PSD and ANI in the test above.
    for (const char* ext : {"psd", "ani", "emf", "doc"})
        EXPECT_FALSE(IsReadablePictureExtension(ext)) << ext;
}
