#include "export/icon_color_reduction.h"

#include <QHash>
#include <limits>

namespace {

int nearestIndex(QRgb color, const QList<QRgb>& palette)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(color) - qRed(palette[i]);
        const int dg = qGreen(color) - qGreen(palette[i]);
        const int db = qBlue(color) - qBlue(palette[i]);
        const int distance = dr * dr + dg * dg + db * db;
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

QImage ReduceToPalette(const QImage& picture, const QList<QRgb>& palette)
{
    Q_ASSERT(!palette.isEmpty() && palette.size() <= 256);
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), QImage::Format_Indexed8);
    result.setColorTable(palette);
    // Icons hold few distinct colours: remember each one's answer.
    QHash<QRgb, uchar> known;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = result.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const QRgb color = in[x] | 0xff000000u;
            auto found = known.constFind(color);
            if (found == known.constEnd())
                found = known.insert(color, static_cast<uchar>(nearestIndex(color, palette)));
            out[x] = *found;
        }
    }
    return result;
}
