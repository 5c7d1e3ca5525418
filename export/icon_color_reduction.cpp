/*
 * Maps each pixel of a picture to its nearest palette entry and stores the indexes in an 8-bit
 * indexed image that carries that palette.
 */
#include "export/icon_color_reduction.h"

#include "export/icon_nearest_colors.h"
#include "export/icon_png.h"

#include <cstring>

QImage ReduceToPalette(const QImage& picture, const QList<QRgb>& palette)
{
    const TIconRgbaPicture source = RgbaPictureOf(picture);
    const QByteArray indexes =
        NearestPaletteIndexes(source.pixels.constData(), source.pixels.size(), palette);
    QImage result(source.width, source.height, QImage::Format_Indexed8);
    result.setColorTable(palette);
    // Rows are copied one width at a time because Qt scan lines are padded to four bytes.
    for (int y = 0; y < source.height; ++y)
        std::memcpy(result.scanLine(y), indexes.constData() + qsizetype(y) * source.width,
                    source.width);
    return result;
}
