#include "import/import_ico_entries.h"

QString ImportFormatText(const TIconCursorImage& image)
{
    return IconFormatText(image.PixelKind(), image.Width(), image.Height());
}

QImage ImportLayerPicture(const TIconCursorImage& image)
{
    // Through RGB32 so that a 32-bit image's own alpha does not come along: without an alpha
    // map the layer is as opaque as the colour bitmap's colours.
    return image.ColorBitmap()
        .convertToFormat(QImage::Format_RGB32)
        .convertToFormat(QImage::Format_ARGB32);
}

QImage ImportAlphaMap(const TIconCursorImage& image)
{
    const QImage& mask = image.MaskBitmap();
    QImage map(mask.size(), QImage::Format_ARGB32);
    for (int y = 0; y < mask.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(map.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            row[x] = mask.pixelIndex(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return map;
}
