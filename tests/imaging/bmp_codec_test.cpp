/*
 * Tests the BMP codec in both directions. Writer tests compare exact bytes and round-trip each
 * written format. They also feed oversized pictures backed by read-only unmapped memory, to show
 * that limits are checked with a precise BmpError message. Reader tests build files with
 * BmpBuilder for each bit depth and layout and compare the four corners. Damaged files must raise
 * a BmpError whose text starts with a fixed phrase.
 */
#include "platform/imaging/bmp_codec.h"
#include "tests/imaging/bmp_builder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

// Each int becomes one byte, keeping its low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The four pixels of a 2x2 picture: top-left, top-right, bottom-left, bottom-right.
std::vector<QRgb> corners(const QImage& image)
{
    return {image.pixel(0, 0), image.pixel(1, 0), image.pixel(0, 1), image.pixel(1, 1)};
}

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0);

// A picture of any size whose pixels are never-touched address space: reading them maps the
// zero page, so even a writer that walked every pixel would not take real memory.
class UntouchedPicture {
public:
    // The size is each row rounded up to whole 32-bit words, times height, which is the same
    // stride QImage expects for borrowed data. For example, 32768 x 32769 at 32 bits is 131072 *
    // 32769 bytes, about 4 GiB.
    UntouchedPicture(int width, int height, QImage::Format format)
        : bytes_(size_t((qint64(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 *
                        4 * height))
    {
        // A private, anonymous, read-only mapping without reserve costs no memory until it is
        // read. If it fails, the image stays null, which the test asserts against.
        memory_ =
            mmap(nullptr, bytes_, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory_ != MAP_FAILED)
            image_ = QImage(static_cast<const uchar*>(memory_), width, height, format);
    }
    ~UntouchedPicture()
    {
        // The image is dropped before unmapping, so it never points at released pages.
        image_ = QImage();
        if (memory_ != MAP_FAILED)
            munmap(memory_, bytes_);
    }
    const QImage& image() const { return image_; }

private:
    size_t bytes_;
    void* memory_ = MAP_FAILED;
    QImage image_;
};

} // namespace

TEST(BmpWriter, Writes32BitFilesByteForByte)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    // Distinct channel values make the byte order visible. Each pixel is stored blue, green, red,
    // alpha, and rows go from the bottom, so pixel (0,1) opens the pixel data as 11, 10, 9, 12.
    // The file is 14 + 40 + 16 = 70 bytes.
    image.setPixel(0, 0, qRgba(1, 2, 3, 4));
    image.setPixel(1, 0, qRgba(5, 6, 7, 8));
    image.setPixel(0, 1, qRgba(9, 10, 11, 12));
    image.setPixel(1, 1, qRgba(13, 14, 15, 16));
    // clang-format off
    const QByteArray expected = bytes({
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,              // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0,  // size, planes, bits, BI_RGB
        16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // image size, no palette
        11, 10, 9, 12, 15, 14, 13, 16,                                 // bottom row first
        3, 2, 1, 4, 7, 6, 5, 8});
    // clang-format on
    EXPECT_EQ(encodeBmp32(image), expected);
    EXPECT_TRUE(encodeBmp32(QImage()).isEmpty());
}

TEST(BmpWriter, RoundTripsEveryPictureFormatItWrites)
{
    QImage argb(3, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            argb.setPixel(x, y, qRgba(x * 80, y * 50, 7, x * 40 + y));
    const QImage back32 = decodeBmp(encodeBmp32(argb));
    EXPECT_EQ(back32.format(), QImage::Format_ARGB32);
    EXPECT_EQ(back32, argb);

    // Width 3 at 24 bits pads each row of 9 bytes to 12.
    const QByteArray opaque = encodeBmpOpaque(argb);
    // 54 header bytes plus 5 rows of 12 gives 114.
    EXPECT_EQ(opaque.size(), 54 + 12 * 5);
    EXPECT_EQ(decodeBmp(opaque), argb.convertToFormat(QImage::Format_RGB32));

    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(0);
    grey.setPixel(1, 1, qRgb(200, 200, 200));
    const QByteArray greyFile = encodeBmpOpaque(grey);
    // Byte 28 is the bit-count field of the 40-byte header, so greyscale is written at one byte
    // per pixel.
    EXPECT_EQ(static_cast<unsigned char>(greyFile[28]), 8) << "8 bits per pixel";
    const QImage greyBack = decodeBmp(greyFile);
    EXPECT_EQ(greyBack.pixel(1, 1), qRgb(200, 200, 200));
    EXPECT_EQ(greyBack.pixel(0, 0), kBlack);
}

TEST(BmpWriter, RefusesPicturesPastTheLimitsBeforeTouchingThem)
{
    struct Case {
        int width, height;
        QImage::Format format;
        BmpLimits limits;
        bool written;
    };
    const BmpLimits standard;
    // The small limits allow 4 pixels on a side and 12 in all. So 4 x 3 fits exactly, 5 x 1 breaks
    // the side, and 4 x 4 breaks the total.
    const BmpLimits small{4, 12};
    // Under the standard limits, 16384 on a side is written and 16385 refused. 8193 x 8192 and
    // 8192 x 8193 are refused by the pixel total, with both sides in range.
    const Case cases[] = {
        {32768, 32769, QImage::Format_ARGB32, standard, false}, // 4 GiB of pixels
        {8193, 8192, QImage::Format_ARGB32, standard, false},
        {8192, 8193, QImage::Format_Grayscale8, standard, false},
        {16385, 1, QImage::Format_RGB32, standard, false},
        {16384, 1, QImage::Format_ARGB32, standard, true},
        {1, 16384, QImage::Format_RGB32, standard, true},
        {4, 3, QImage::Format_ARGB32, small, true},
        {5, 1, QImage::Format_ARGB32, small, false},
        {4, 4, QImage::Format_Indexed8, small, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const UntouchedPicture picture(c.width, c.height, c.format);
        ASSERT_FALSE(picture.image().isNull());
        for (const auto& encode : {encodeBmp32, encodeBmpOpaque}) {
            if (c.written) {
                // A written case is read back with the same limits. Only its size is checked,
                // since unmapped pixels read as zero.
                const QImage back = decodeBmp(encode(picture.image(), c.limits), c.limits);
                EXPECT_EQ(back.size(), QSize(c.width, c.height));
                continue;
            }
            try {
                encode(picture.image(), c.limits);
                ADD_FAILURE() << "written";
            } catch (const BmpError& e) {
                // The refusal names the picture size and then both limits.
                const QString expected =
                    QStringLiteral("The picture of %1 x %2 pixels cannot be written as a bitmap: "
                                   "at most %3 pixels on a side and %4 pixels in all are allowed.")
                        .arg(c.width)
                        .arg(c.height)
                        .arg(c.limits.maxSide)
                        .arg(c.limits.maxPixels);
                EXPECT_EQ(e.message(), expected);
            }
        }
    }
}

struct DecodeCase {
    const char* what;
    BmpBuilder file;
    std::vector<QRgb> expected;
    QImage::Format format = QImage::Format_RGB32;
};

TEST(BmpReader, ReadsEveryDepthAndLayout)
{
    const QList<QRgb> rgbw = {kRed, kGreen, kBlue, kWhite};
    std::vector<DecodeCase> cases;
    auto add = [&cases](const char* what, BmpBuilder file, std::vector<QRgb> expected,
                        QImage::Format format = QImage::Format_RGB32) {
        cases.push_back({what, std::move(file), std::move(expected), format});
    };
    BmpBuilder b;
    // Rows come in file order and the height is positive, so the first row is the bottom of the
    // picture. Here bottom 0x40 is black then white, and top 0x80 white then black.
    b.bitCount = 1, b.palette = {kBlack, kWhite}, b.rows = {bytes({0x40}), bytes({0x80})};
    add("1 bit", b, {kWhite, kBlack, kBlack, kWhite});
    // The high nibble is the left pixel, so bottom row 0x23 reads indices 2 and 3, blue and white.
    b = {}, b.bitCount = 4, b.palette = rgbw, b.rows = {bytes({0x23}), bytes({0x01})};
    add("4 bits, bottom-up", b, {kRed, kGreen, kBlue, kWhite});
    b = {}, b.bitCount = 8, b.palette = rgbw, b.colorsUsed = 4,
    b.rows = {bytes({2, 3}), bytes({0, 1})};
    add("8 bits", b, {kRed, kGreen, kBlue, kWhite});
    // Index 9 lies past a one-colour palette and must read black.
    b = {}, b.bitCount = 8, b.palette = {kRed}, b.colorsUsed = 1,
    b.rows = {bytes({0, 9}), bytes({9, 0})};
    add("index past the palette reads black", b, {kBlack, kRed, kRed, kBlack});
    b = {}, b.bitCount = 8, b.headerSize = 12, b.palette = rgbw,
    b.rows = {bytes({2, 3}), bytes({0, 1})};
    add("core header", b, {kRed, kGreen, kBlue, kWhite});
    // Without masks, 16-bit pixels are 5-5-5: 0x7C00 is full red, 0x03E0 full green and 0x001F
    // full blue, with 31 widened to 255.
    b = {}, b.bitCount = 16,
    b.rows = {bytes({0x00, 0x7C, 0xE0, 0x03}), bytes({0x1F, 0, 0xFF, 0x7F})};
    add("16 bits 5-5-5", b, {kBlue, kWhite, kRed, kGreen});
    b = {}, b.bitCount = 16, b.compression = 3, b.masks = {0xF800, 0x07E0, 0x001F};
    b.rows = {bytes({0x00, 0xF8, 0xE0, 0x07}), bytes({0x1F, 0, 0xFF, 0xFF})};
    add("16 bits 5-6-5 bit fields", b, {kBlue, kWhite, kRed, kGreen});
    b = {}, b.rows = {bytes({0, 0, 255, 0, 255, 0}), bytes({255, 0, 0, 255, 255, 255})};
    add("24 bits", b, {kBlue, kWhite, kRed, kGreen});
    // Keeping the same rows with height -2 makes the first row the top, so the corners swap rows.
    b.height = -2;
    add("24 bits top-down", b, {kRed, kGreen, kBlue, kWhite});
    // 32-bit bytes are blue, green, red, fourth. The bottom-left pixel 1, 2, 3, 0 reads as
    // qRgba(3, 2, 1, 0), with alpha kept even at 0.
    b = {}, b.bitCount = 32,
    b.rows = {bytes({1, 2, 3, 0, 4, 5, 6, 128}), bytes({7, 8, 9, 255, 0, 0, 0, 7})};
    add("32 bits keep the fourth byte as alpha", b,
        {qRgba(9, 8, 7, 255), qRgba(0, 0, 0, 7), qRgba(3, 2, 1, 0), qRgba(6, 5, 4, 128)},
        QImage::Format_ARGB32);
    b.compression = 3, b.masks = {0xFF0000, 0xFF00, 0xFF};
    add("32-bit bit fields without alpha mask keep the fourth byte", b,
        {qRgba(9, 8, 7, 255), qRgba(0, 0, 0, 7), qRgba(3, 2, 1, 0), qRgba(6, 5, 4, 128)},
        QImage::Format_ARGB32);
    // The masks sit inside the 124-byte header. With red in the low byte, the same bytes read as
    // qRgba(1, 2, 3, 0).
    b.headerSize = 124, b.masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    add("version 5 header with masks in another order", b,
        {qRgba(7, 8, 9, 255), qRgba(0, 0, 0, 7), qRgba(1, 2, 3, 0), qRgba(4, 5, 6, 128)},
        QImage::Format_ARGB32);
    // A zero blue mask gives blue 0 everywhere, and a zero alpha mask still keeps the fourth byte
    // as alpha.
    b.masks = {0xFF, 0xFF00, 0, 0};
    add("zero mask reads as nothing, not a division by zero", b,
        {qRgba(7, 8, 0, 255), qRgba(0, 0, 0, 7), qRgba(1, 2, 0, 0), qRgba(4, 5, 0, 128)},
        QImage::Format_ARGB32);

    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = decodeBmp(c.file.build());
        ASSERT_EQ(image.size(), QSize(2, 2));
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(corners(image), c.expected);
    }
}

struct BadCase {
    const char* what;
    std::function<QByteArray()> make;
};

TEST(BmpReader, RefusesMalformedFilesWithAClearError)
{
    // Each case starts from a valid 2 x 2, 24-bit file whose 6-byte rows pad to 8, then applies
    // one change.
    auto with = [](std::function<void(BmpBuilder&)> change) {
        return [change] {
            BmpBuilder b;
            b.rows = {QByteArray(6, 'x'), QByteArray(6, 'y')};
            change(b);
            return b.build();
        };
    };
    // 16384 x 16384 passes the side check but not the pixel total. The most negative height has no
    // positive counterpart in 32 bits.
    const BadCase cases[] = {
        {"empty", [] { return QByteArray(); }},
        {"not a bitmap", [] { return QByteArray("GIF89a........................."); }},
        {"unknown header size", with([](BmpBuilder& b) { b.headerSize = 20; })},
        {"huge dimensions", with([](BmpBuilder& b) { b.width = 100000, b.height = 100000; })},
        {"pixel budget", with([](BmpBuilder& b) { b.width = 16384, b.height = 16384; })},
        {"negative width", with([](BmpBuilder& b) { b.width = -2; })},
        {"zero width", with([](BmpBuilder& b) { b.width = 0; })},
        {"zero height", with([](BmpBuilder& b) { b.height = 0; })},
        {"most negative height",
         with([](BmpBuilder& b) { b.height = std::numeric_limits<std::int32_t>::min(); })},
        {"7 bits per pixel", with([](BmpBuilder& b) { b.bitCount = 7; })},
        {"run-length compression", with([](BmpBuilder& b) { b.bitCount = 8, b.compression = 1; })},
        {"bit fields on 24 bits", with([](BmpBuilder& b) {
             b.compression = 3, b.masks = {1, 2, 4};
         })},
        {"pixel data cut short", with([](BmpBuilder& b) { b.rows.pop_back(); })},
        {"pixel offset past the end", with([](BmpBuilder& b) { b.pixelOffsetOverride = 1 << 30; })},
        {"pixel offset inside the header", with([](BmpBuilder& b) { b.pixelOffsetOverride = 20; })},
        {"palette cut short",
         [] {
             BmpBuilder b;
             b.bitCount = 8, b.colorsUsed = 200, b.palette = QList<QRgb>(200, 0);
             // 200 four-byte palette entries need 800 bytes after the 54-byte headers, so a
             // 300-byte file ends inside the palette.
             return b.build().left(300);
         }},
        {"header cut short", [] { return BmpBuilder().build().left(30); }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            decodeBmp(c.make());
            ADD_FAILURE() << "accepted";
        } catch (const BmpError& e) {
            // Reader errors are checked by their opening phrase only.
            EXPECT_TRUE(QString(e.what()).startsWith("The bitmap cannot be read")) << e.what();
        }
    }
}
