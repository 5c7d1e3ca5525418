/*
 * Turns pictures into the bits an icon image is written from, and for 8-bit output picks each
 * pixel's palette index by a full search for the nearest colour. IconBitsOfPicture takes the mask
 * from alpha, then adjusts the pixel values, and then either keeps the pixels or passes them to
 * NearestPaletteIndexes. That function caches one answer per distinct colour and calls
 * nearestIndex only on a miss.
 */
#include "export/icon_nearest_colors.h"

#include "resources/palette_tables.h"

#include <QHash>
#include <limits>
#include <stdexcept>

namespace {

int nearestIndex(IconArgb color, const QList<IconArgb>& palette)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = IconRed(color) - IconRed(palette[i]);
        const int dg = IconGreen(color) - IconGreen(palette[i]);
        const int db = IconBlue(color) - IconBlue(palette[i]);
        // The squared distance fits in an int, since it is at most 3 × 255² = 195075; for example,
        // (10,20,30) against (12,20,27) gives 4 + 0 + 9 = 13.
        const int distance = dr * dr + dg * dg + db * db;
        // Strict < keeps the first of equally near entries, and an exact match ends the search
        // early.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return best;
}

} // namespace

QByteArray NearestPaletteIndexes(const IconArgb* pixels, qsizetype count,
                                 const QList<IconArgb>& palette)
{
    Q_ASSERT(!palette.isEmpty() && palette.size() <= 256);
    QByteArray indexes(count, Qt::Uninitialized);
    // Icons hold few distinct colours: remember each one's answer.
    QHash<IconArgb, uchar> known;
    for (qsizetype i = 0; i < count; ++i) {
        // Alpha is forced to opaque, so pixels that differ only in alpha share one cache entry and
        // one index.
        const IconArgb color = pixels[i] | 0xff000000u;
        auto found = known.constFind(color);
        if (found == known.constEnd())
            found = known.insert(color, static_cast<uchar>(nearestIndex(color, palette)));
        indexes[i] = static_cast<char>(*found);
    }
    return indexes;
}

TIconImageBits IconBitsOfPicture(TIconRgbaPicture picture, TIconPixelKind kind)
{
    if (kind != ipk32Bit && kind != ipk24Bit && kind != ipk8Bit)
        throw std::invalid_argument("IconBitsOfPicture: 32, 24 or 8 bits only");
    TIconImageBits bits;
    bits.kind = kind;
    bits.width = picture.width;
    bits.height = picture.height;
    // The mask is read from the original alpha, before the colour bits below are changed.
    bits.mask = IconMaskFromAlpha(picture.pixels.constData(), picture.width, picture.height);
    if (kind != ipk32Bit) {
        for (IconArgb& pixel : picture.pixels) {
            if (IconAlpha(pixel) == 0)
                pixel = 0;
            // A 24-bit image has no alpha: every pixel is opaque.
            if (kind == ipk24Bit)
                pixel |= 0xff000000u;
        }
    }
    if (kind == ipk8Bit) {
        bits.palette = PaletteTable(QStringLiteral("ICOCOLORTABLE256"));
        bits.indexes = NearestPaletteIndexes(picture.pixels.constData(), picture.pixels.size(),
                                             bits.palette);
        // If the table holds fewer than 256 colours, it is padded with black.
        while (bits.palette.size() < IconPaletteSize(ipk8Bit))
            bits.palette.append(IconRgba(0, 0, 0));
    } else {
        bits.pixels = std::move(picture.pixels);
    }
    return bits;
}
