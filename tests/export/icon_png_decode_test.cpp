// Plain PNG files are decoded without Qt, to exactly the picture Qt reads; every other file,
// and every damaged one, is left to Qt.
#include "export/icon_png.h"
#include "tests/support/png_crc.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Chunk layout: a 4-byte big-endian length of the data alone, the 4-letter type, the data, then a
// CRC over type plus data, never over the length. "IEND" with no data gives 12 bytes.
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    char word[4];
    QByteArray out;
    qToBigEndian<quint32>(quint32(data.size()), word);
    out.append(word, 4);
    out += type + data;
    qToBigEndian<quint32>(PngCrc(type + data), word);
    out.append(word, 4);
    return out;
}

// Recipe for one test file. The defaults give a 13x9 8-bit RGBA image with no interlace, one IDAT
// chunk and rows cycling through filters 0 to 4: rows 0 and 5 unfiltered, only row 4 Paeth.
struct PngParts {
    int width = 13, height = 9;
    int colorType = 6; // 2 RGB, 6 RGBA
    int bitDepth = 8;
    int interlace = 0;
    // The filter of row y is filters[y % size]; 5 is none PNG knows.
    std::vector<int> filters = {0, 1, 2, 3, 4};
    QByteArray before; // chunks between IHDR and IDAT
    QByteArray after;  // chunks between IDAT and IEND
    // Bytes appended after IEND, outside any chunk.
    QByteArray trailing;
    // The zlib stream is cut into this many IDAT chunks of equal length, with the last one
    // shorter.
    int idatPieces = 1;
    int extraRawBytes = 0; // rows longer (or shorter, below 0) than the size says
};

// A fixed value for channel c at pixel (x, y), wrapped into 0..255. For example, sample(1, 0, 0)
// is 37. For c = 3 it is the alpha, so alpha varies from pixel to pixel.
uchar sample(int x, int y, int c)
{
    return uchar((x * 37 + y * 91 + c * 53 + (x * y) % 7) & 255);
}

QByteArray buildPng(const PngParts& p)
{
    // Bytes per pixel and the filter's left distance: 4 for colour type 6, otherwise 3. A 16-bit
    // or grey PngParts changes only the header, not the raw data.
    const int bpp = p.colorType == 6 ? 4 : 3;
    const int rowBytes = p.width * bpp;
    QByteArray raw;
    // The unfiltered row above, all zeros before row 0, as PNG defines for the first row.
    QByteArray previous(rowBytes, '\0');
    for (int y = 0; y < p.height; ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < bpp; ++c)
                row[x * bpp + c] = char(sample(x, y, c));
        const int filter = p.filters[size_t(y) % p.filters.size()];
        QByteArray filtered(rowBytes, '\0');
        for (int i = 0; i < rowBytes; ++i) {
            // a is left, b is above, c is upper-left. Off the left edge a and c count as 0.
            const int a = i >= bpp ? uchar(row[i - bpp]) : 0;
            const int b = uchar(previous[i]);
            const int c = i >= bpp ? uchar(previous[i - bpp]) : 0;
            int predictor = 0;
            if (filter == 1)
                predictor = a;
            else if (filter == 2)
                predictor = b;
            else if (filter == 3)
                predictor = (a + b) / 2;
            else if (filter == 4) {
                // The Paeth predictor picks whichever of a, b, c is nearest a + b - c, breaking
                // ties toward a, then b. With a = 10, b = 20, c = 15: pp = 15, pa = 5, pb = 5, pc
                // = 0, so it picks c.
                const int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b),
                          pc = std::abs(pp - c);
                predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            // The difference wraps modulo 256 through uchar and char; a decoder adds the predictor
            // back.
            filtered[i] = char(uchar(row[i]) - predictor);
        }
        raw += char(filter);
        raw += filtered;
        // The next row predicts from unfiltered values, not from the filtered bytes just written.
        previous = row;
    }
    // Padding or truncating after filtering makes the inflated length disagree with width and
    // height, while the zlib stream itself stays valid.
    if (p.extraRawBytes > 0)
        raw += QByteArray(p.extraRawBytes, '\0');
    else if (p.extraRawBytes < 0)
        raw.chop(-p.extraRawBytes);
    // qCompress puts a 4-byte length before the zlib stream; mid(4) leaves the bare stream that
    // IDAT carries.
    const QByteArray zlib = qCompress(raw).mid(4); // without Qt's length prefix

    // IHDR data: width, height, bit depth, colour type, then compression and filter method left 0,
    // then interlace.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(p.width), header.data());
    qToBigEndian<quint32>(quint32(p.height), header.data() + 4);
    header[8] = char(p.bitDepth);
    header[9] = char(p.colorType);
    header[12] = char(p.interlace);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += chunk("IHDR", header) + p.before;
    // Ceiling division, for example 103 bytes in 5 pieces makes 21 per chunk: four of 21 and one
    // of 19.
    const qsizetype piece = (zlib.size() + p.idatPieces - 1) / p.idatPieces;
    for (qsizetype at = 0; at < zlib.size(); at += piece)
        png += chunk("IDAT", zlib.mid(at, piece));
    png += p.after + chunk("IEND", {}) + p.trailing;
    return png;
}

// The format is forced to "png" and the result is converted to ARGB32, so pixel() reads the same
// layout as the decoder's output. A failed read stays null.
QImage readWithQt(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

TEST(IconPngDecode, PlainFilesGiveQtsPixels)
{
    struct Case {
        const char* what;
        PngParts parts;
    };
    std::vector<Case> cases;
    // Empty braces keep all PngParts defaults.
    cases.push_back({"RGBA, every filter", {}});
    PngParts rgb;
    rgb.colorType = 2;
    cases.push_back({"RGB, every filter", rgb});
    PngParts one;
    one.width = one.height = 1;
    cases.push_back({"one pixel", one});
    PngParts paeth;
    // Paeth alone, on rows of 255 RGBA pixels, 1020 bytes each.
    paeth.filters = {4};
    paeth.width = 255;
    paeth.height = 40;
    cases.push_back({"paeth on every row", paeth});
    PngParts pieces;
    pieces.idatPieces = 5;
    cases.push_back({"data in five chunks", pieces});
    // Qt's reading of the same bytes is the reference for pixels and for the metadata checked
    // below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray png = buildPng(c.parts);
        const QImage theirs = readWithQt(png);
        ASSERT_FALSE(theirs.isNull());
        const std::optional<QImage> ours = DecodePlainPng(png);
        ASSERT_TRUE(ours.has_value());
        EXPECT_EQ(ours->format(), QImage::Format_ARGB32);
        ASSERT_EQ(ours->size(), theirs.size());
        int differences = 0;
        for (int y = 0; y < theirs.height(); ++y)
            for (int x = 0; x < theirs.width(); ++x)
                if (ours->pixel(x, y) != theirs.pixel(x, y) && ++differences <= 3)
                    ADD_FAILURE() << x << "," << y << std::hex << " ours " << ours->pixel(x, y)
                                  << " Qt's " << theirs.pixel(x, y);
        EXPECT_EQ(differences, 0);
        // And what Qt keeps beside the pixels, which its writers put out again.
        EXPECT_TRUE(ours->colorSpace() == theirs.colorSpace());
        EXPECT_EQ(ours->textKeys(), theirs.textKeys());
        EXPECT_EQ(ours->dotsPerMeterX(), theirs.dotsPerMeterX());
        EXPECT_EQ(ours->dotsPerMeterY(), theirs.dotsPerMeterY());
        EXPECT_EQ(ours->offset(), theirs.offset());
    }
}

TEST(IconPngDecode, LeavesOtherAndDamagedFilesToQt)
{
    struct Case {
        const char* what;
        PngParts parts;
        std::string damage; // applied to the built file
    };
    std::vector<Case> cases;
    // Starts from the default PngParts and applies one edit, so each case differs from the plain
    // file in one respect.
    auto with = [](auto edit) {
        PngParts p;
        edit(p);
        return p;
    };
    cases.push_back({"16-bit samples", with([](PngParts& p) { p.bitDepth = 16; }), ""});
    cases.push_back({"grey", with([](PngParts& p) { p.colorType = 0; }), ""});
    cases.push_back({"interlaced", with([](PngParts& p) { p.interlace = 1; }), ""});
    cases.push_back({"transparent colour",
                     with([](PngParts& p) {
                         p.colorType = 2;
                         // A six-byte tRNS chunk is placed before IDAT in an RGB file.
                         p.before = chunk("tRNS", QByteArray(6, '\0'));
                     }),
                     ""});
    cases.push_back({"orientation", with([](PngParts& p) {
                         p.before = chunk("eXIf", QByteArray("MM\0\x2a\0\0\0\x08\0\0", 10));
                     }), ""});
    cases.push_back({"colour notes", with([](PngParts& p) {
                         p.before = chunk("gAMA", QByteArray("\x00\x00\xb1\x8f", 4)) +
                                    chunk("sRGB", QByteArray(1, '\0'));
                     }), ""});
    cases.push_back({"text and resolution", with([](PngParts& p) {
                         p.after = chunk("tEXt", QByteArray("Comment\0by hand", 15)) +
                                   chunk("pHYs", QByteArray("\0\0\x0b\x13\0\0\x0b\x13\x01", 9));
                     }), ""});
    cases.push_back({"unknown critical chunk",
                     with([](PngParts& p) { p.after = chunk("ZZZZ", "x"); }), ""});
    // Even rows are unfiltered; odd rows carry filter 5.
    cases.push_back({"unknown filter", with([](PngParts& p) { p.filters = {0, 5}; }), ""});
    cases.push_back({"too much data", with([](PngParts& p) { p.extraRawBytes = 3; }), ""});
    cases.push_back({"too little data", with([](PngParts& p) { p.extraRawBytes = -3; }), ""});
    cases.push_back({"bytes after the end",
                     with([](PngParts& p) { p.trailing = "junk"; }), ""});
    cases.push_back({"data split by another chunk",
                     with([](PngParts& p) {
                         p.idatPieces = 2;
                     }),
                     "split"});
    cases.push_back({"bad checksum", {}, "crc"});
    cases.push_back({"bad pixel data", {}, "data"});
    cases.push_back({"cut short", {}, "cut"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray png = buildPng(c.parts);
        // The position of the first IDAT type field; its length field is the 4 bytes before it.
        const qsizetype idat = png.indexOf("IDAT");
        if (c.damage == "crc")
            png[png.size() - 1] = char(png[png.size() - 1] ^ 1);
        if (c.damage == "data") {
            // A byte inside the deflated stream, with the chunk's checksum mended.
            const quint32 length = qFromBigEndian<quint32>(png.constData() + idat - 4);
            // Byte idat + 4 is the first data byte, so this flips the sixth byte of the zlib
            // stream, past its 2-byte header. The CRC is then recomputed, so only inflating fails.
            png[idat + 4 + 5] = char(png[idat + 4 + 5] ^ 0x55);
            qToBigEndian<quint32>(PngCrc(png.mid(idat, 4 + length)),
                                  png.data() + idat + 4 + length);
        }
        if (c.damage == "cut")
            png.chop(20);
        if (c.damage == "split") {
            // The second IDAT chunk starts 4 bytes before its type. Inserting tEXt there leaves
            // the data in two IDAT chunks that are not adjacent.
            const qsizetype second = png.indexOf("IDAT", idat + 4) - 4;
            png.insert(second, chunk("tEXt", "a\0b"));
        }
        EXPECT_FALSE(DecodePlainPng(png).has_value());
    }
    // An empty input and a bare signature are both refused too.
    EXPECT_FALSE(DecodePlainPng({}).has_value());
    EXPECT_FALSE(DecodePlainPng("\x89PNG\r\n\x1a\n").has_value());
}

} // namespace
