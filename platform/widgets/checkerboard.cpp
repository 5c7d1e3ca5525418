/*
 * Fills a 32-bit image with a checkerboard. The two possible rows are prepared once, and one of
 * them is copied into every scan line, switching every CheckerSquare rows.
 */
#include "platform/widgets/checkerboard.h"

#include <cstring>
#include <vector>

void PaintCheckerboard(QImage& picture, const QColor& colorA, const QColor& colorB)
{
    // Images of any other depth are left untouched, because rows are written as whole QRgb words.
    if (picture.isNull() || picture.depth() != 32)
        return;
    const int width = picture.width();
    // Opaque colours have the same bytes premultiplied or not.
    const QRgb a = colorA.rgb() | 0xff000000u;
    const QRgb b = colorB.rgb() | 0xff000000u;
    std::vector<QRgb> patternA(width);
    std::vector<QRgb> patternB(width);
    for (int i = 0; i < width; ++i) {
        const bool even = (i / CheckerSquare) % 2 == 0;
        patternA[i] = even ? b : a;
        patternB[i] = even ? a : b;
    }
    const size_t bytes = size_t(width) * sizeof(QRgb);
    for (int j = 0; j < picture.height(); ++j) {
        const bool oddBand = (j / CheckerSquare) % 2 == 1;
        std::memcpy(picture.scanLine(j), oddBand ? patternA.data() : patternB.data(), bytes);
    }
}
