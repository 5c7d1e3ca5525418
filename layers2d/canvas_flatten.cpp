#include "layers2d/layer.h"
#include "layers2d/layer_painting.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"

#include <QPainter>
#include <algorithm>
#include <limits>

namespace {

// The rectangle of whole pixels (rounded sides) of a location, in 64 bits so that wild
// locations cannot overflow.
struct PixelRect {
    qint64 left = 0;
    qint64 top = 0;
    qint64 right = 0;
    qint64 bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
};

PixelRect Rounded(const FloatRect& r)
{
    return {RoundToInt(r.Left), RoundToInt(r.Top), RoundToInt(r.Right), RoundToInt(r.Bottom)};
}

} // namespace

void FlattenIntoCanvas(TLayerX& layer, PaintBuffer& buffer)
{
    if (!layer.flattenlyrflag || buffer.Style().on) {
        return;
    }
    const PixelRect from = Rounded(layer.AdjustedLocation(buffer.Mapping()));
    const PixelRect to = Rounded(layer.Location());
    layer.flattenlyrflag = false;
    QImage& canvas = layer.View().Bitmap();
    if (from.IsEmpty() || to.IsEmpty() || canvas.isNull()) {
        return;
    }
    // Only the part of the rectangle that lies in the buffer can be copied; it lands on the
    // matching part of the target rectangle (the whole of it at scale 1 on a visible layer).
    const PixelRect clipped{std::max<qint64>(from.left, 0), std::max<qint64>(from.top, 0),
                            std::min<qint64>(from.right, buffer.Width()),
                            std::min<qint64>(from.bottom, buffer.Height())};
    if (clipped.IsEmpty()) {
        return;
    }
    const double sx = double(to.right - to.left) / double(from.right - from.left);
    const double sy = double(to.bottom - to.top) / double(from.bottom - from.top);
    const QRectF target(
        QPointF(to.left + (clipped.left - from.left) * sx, to.top + (clipped.top - from.top) * sy),
        QPointF(to.left + (clipped.right - from.left) * sx,
                to.top + (clipped.bottom - from.top) * sy));
    const QRect source(int(clipped.left), int(clipped.top), int(clipped.right - clipped.left),
                       int(clipped.bottom - clipped.top));
    const QImage copy = buffer.Image().copy(source).convertToFormat(QImage::Format_ARGB32);
    {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target, copy);
    }
    layer.View().Changed();
}
