/*
 * Stretches ARGB32 pictures to a new size in one of three ways: nearest pixel, bilinear on
 * premultiplied pixels with 8-bit fractional weights, or Qt's smooth scaling as a draft. Resample
 * converts the source to ARGB32 first, because the first two read and write whole 32-bit pixels
 * through scan lines. DrawStretched paints a picture into a rectangle and chooses the painter's
 * smoothing per resampler; when a draft is being shrunk, it averages the picture down with
 * Resample before drawing.
 */
#include "platform/graphics2d/resamplers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QImage NearestResample(const QImage& src, int w, int h)
{
    // The output takes the source's format; Resample always passes Format_ARGB32, so the
    // whole-pixel copies below fit.
    QImage out(w, h, src.format());
    if (out.isNull()) {
        return out; // too large to allocate
    }
    const int sw = src.width();
    const int sh = src.height();
    std::vector<int> columns(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        columns[static_cast<std::size_t>(x)] =
            std::min(sw - 1, static_cast<int>(std::floor((x + 0.5) * sw / w)));
    }
    for (int y = 0; y < h; ++y) {
        // Rows use the same centre rule as columns; min keeps the index within the picture when
        // rounding lands on sh.
        const int sy = std::min(sh - 1, static_cast<int>(std::floor((y + 0.5) * sh / h)));
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            line[x] = in[columns[static_cast<std::size_t>(x)]];
        }
    }
    return out;
}

struct Tap {
    int i0 = 0;
    int i1 = 0;
    int weight1 = 0; // of 256
};

std::vector<Tap> LinearTaps(int sourceSize, int destSize)
{
    std::vector<Tap> taps(static_cast<std::size_t>(destSize));
    for (int d = 0; d < destSize; ++d) {
        // The centre is clamped to the outermost source pixels. With 2 source and 4 destination
        // pixels, d = 0 gives 0 and d = 1 gives 0.25 (i0 = 0, i1 = 1, weight1 = 64), and d = 3
        // clamps to 1.
        const double s = std::clamp((d + 0.5) * sourceSize / destSize - 0.5, 0.0,
                                    static_cast<double>(sourceSize - 1));
        Tap& t = taps[static_cast<std::size_t>(d)];
        t.i0 = static_cast<int>(std::floor(s));
        // At the last source pixel, i1 equals i0, so the weight then has no effect.
        t.i1 = std::min(t.i0 + 1, sourceSize - 1);
        t.weight1 = static_cast<int>(std::lround((s - t.i0) * 256));
    }
    return taps;
}

// Bilinear on premultiplied pixels, so transparent neighbours do not darken the edges.
QImage LinearResample(const QImage& source, int w, int h)
{
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        return out; // too large to allocate
    }
    const std::vector<Tap> xs = LinearTaps(src.width(), w);
    const std::vector<Tap> ys = LinearTaps(src.height(), h);
    for (int y = 0; y < h; ++y) {
        const Tap& ty = ys[static_cast<std::size_t>(y)];
        const auto* r0 = reinterpret_cast<const QRgb*>(src.constScanLine(ty.i0));
        const auto* r1 = reinterpret_cast<const QRgb*>(src.constScanLine(ty.i1));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const Tap& tx = xs[static_cast<std::size_t>(x)];
            QRgb result = 0;
            // The same weights are applied to each of the four 8-bit channels in turn, picked out
            // by the shift.
            for (int shift = 0; shift < 32; shift += 8) {
                const auto channel = [shift](QRgb p) {
                    return static_cast<int>((p >> shift) & 0xFF);
                };
                const int top =
                    channel(r0[tx.i0]) * (256 - tx.weight1) + channel(r0[tx.i1]) * tx.weight1;
                const int bottom =
                    channel(r1[tx.i0]) * (256 - tx.weight1) + channel(r1[tx.i1]) * tx.weight1;
                // top and bottom are on a scale of 256; weighting them again gives a scale of
                // 65536, so adding 32768 and shifting by 16 rounds to nearest. The largest sum,
                // 255 * 65536, fits in an int.
                const int value = (top * (256 - ty.weight1) + bottom * ty.weight1 + 32768) >> 16;
                result |= static_cast<QRgb>(std::clamp(value, 0, 255)) << shift;
            }
            line[x] = result;
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage Resample(const QImage& source, int width, int height, Resampler resampler)
{
    // An empty source or a size that is not positive gives a null picture.
    if (source.isNull() || width <= 0 || height <= 0) {
        return {};
    }
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    switch (resampler) {
    case Resampler::Nearest:
        return NearestResample(src, width, height);
    case Resampler::Linear:
        return LinearResample(src, width, height);
    case Resampler::Draft:
        // Qt's smooth scaling averages boxes when shrinking and interpolates when enlarging.
        return src.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    }
    // Reached only when resampler holds a value outside the three cases above.
    return {};
}

void DrawStretched(QPainter& painter, const QRectF& dest, const QImage& source, Resampler resampler)
{
    // A null source or an empty rectangle paints nothing and leaves the painter untouched.
    if (source.isNull() || dest.width() <= 0 || dest.height() <= 0) {
        return;
    }
    painter.save();
    // Without smoothing, the painter repeats or skips whole pixels.
    if (resampler == Resampler::Nearest) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(dest, source);
    } else if (resampler == Resampler::Draft &&
               (dest.width() < source.width() || dest.height() < source.height())) {
        // Shrinking: average first in the shrinking direction (never larger than the source),
        // then stretch what is left.
        const auto shrunk = [](double destSize, int sourceSize) {
            // Only a shrinking direction is reduced. Drawing 1200 by 600 into 47.6 by 900 first
            // averages down to 48 by 600, and max keeps at least one pixel.
            return destSize < sourceSize ? std::max(1, static_cast<int>(std::lround(destSize)))
                                         : sourceSize;
        };
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The averaged picture is then drawn smoothly over dest, stretching whatever is left, such
        // as the direction that was enlarged.
        painter.drawImage(dest, Resample(source, shrunk(dest.width(), source.width()),
                                         shrunk(dest.height(), source.height()), Resampler::Draft));
    } else {
        // Linear, and Draft when neither direction shrinks, both use the painter's smooth
        // transform here.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(dest, source);
    }
    painter.restore();
}
