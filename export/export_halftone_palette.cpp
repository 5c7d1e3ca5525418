#include "export/export_halftone_palette.h"

namespace {

QList<QRgb> makeHalftonePalette()
{
    QList<QRgb> palette;
    palette.reserve(256);
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b)
                palette.append(qRgb(r * 51, g * 51, b * 51));
        }
    }
    // 255 * k / 41 is never a multiple of 51 for k < 41, so these greys fill the gaps
    // between the cube's six greys without repeating one.
    for (int k = 1; k <= 40; ++k) {
        const int grey = (255 * k + 20) / 41;
        palette.append(qRgb(grey, grey, grey));
    }
    return palette;
}

} // namespace

const QList<QRgb>& HalftonePalette()
{
    static const QList<QRgb> palette = makeHalftonePalette();
    return palette;
}
