/*
 * Assembles BMP bytes from plain fields, so tests can describe files, valid or damaged, that the
 * codec's writer would not make. build lays out the 14-byte file header and an information header
 * of headerSize bytes. Masks and palette follow, then rows padded to four-byte multiples. Last, it
 * patches in the file size at byte 2 and the pixel offset at byte 10.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <vector>

// Builds BMP files field by field, for layouts and damage our writer never produces.
struct BmpBuilder {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    int bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    QList<QRgb> palette;
    std::vector<std::uint32_t> masks; // red, green, blue[, alpha]
    std::vector<QByteArray> rows;     // in file order, unpadded
    qint64 pixelOffsetOverride = -1;

    // Writes value little-endian into width bytes starting at at; those bytes must already exist.
    static void put(QByteArray& out, qsizetype at, int width, std::uint32_t value)
    {
        for (int i = 0; i < width; ++i)
            out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    QByteArray build() const
    {
        // Room for the 40-byte fields even when a damaged header claims to be shorter.
        QByteArray header(14 + std::max<std::uint32_t>(headerSize, 40), '\0');
        header[0] = 'B';
        header[1] = 'M';
        put(header, 14, 4, headerSize);
        // A 12-byte core header holds 16-bit width and height. Longer headers use 32-bit fields,
        // with compression at byte 30 and the colour count at byte 46.
        if (headerSize == 12) {
            put(header, 18, 2, std::uint32_t(width));
            put(header, 20, 2, std::uint32_t(height));
            put(header, 22, 2, 1);
            put(header, 24, 2, std::uint32_t(bitCount));
        } else {
            put(header, 18, 4, std::uint32_t(width));
            put(header, 22, 4, std::uint32_t(height));
            put(header, 26, 2, 1);
            put(header, 28, 2, std::uint32_t(bitCount));
            put(header, 30, 4, compression);
            put(header, 46, 4, colorsUsed);
        }
        // Cutting to the declared size drops any field a short damaged header has no room for.
        header.truncate(14 + headerSize);
        QByteArray extra;
        for (size_t i = 0; i < masks.size(); ++i) {
            // Headers over 40 bytes carry the masks inside themselves from byte 54. Otherwise each
            // mask follows the header as its own four-byte word.
            if (headerSize > 40)
                put(header, qsizetype(54 + 4 * i), 4, masks[i]);
            else
                extra.append(QByteArray(4, '\0')), put(extra, qsizetype(4 * i), 4, masks[i]);
        }
        for (QRgb colour : palette) {
            // Palette entries are stored blue, green, red, with a fourth zero byte except in core
            // files.
            extra.append(char(qBlue(colour)));
            extra.append(char(qGreen(colour)));
            extra.append(char(qRed(colour)));
            if (headerSize != 12)
                extra.append('\0');
        }
        QByteArray pixels;
        // Width 2 at 24 bits gives (48 + 31) / 32 * 4 = 8 bytes per row, and rows longer than that
        // are cut.
        const int stride = ((width * bitCount + 31) / 32) * 4;
        for (const QByteArray& row : rows)
            pixels.append(row.leftJustified(stride, '\0', true));
        QByteArray file = header + extra + pixels;
        put(file, 2, 4, std::uint32_t(file.size()));
        put(file, 10, 4,
            std::uint32_t(pixelOffsetOverride >= 0 ? pixelOffsetOverride
                                                   : header.size() + extra.size()));
        return file;
    }
};
