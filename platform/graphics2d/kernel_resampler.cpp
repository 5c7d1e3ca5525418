/*
 * Stretches a picture with a triangle or cubic B-spline kernel in two separate passes. For each
 * axis, contributions() computes, per destination pixel, a run of source pixels and integer
 * weights in 1/65536 that always sum to exactly 65536. The horizontal pass writes 64-bit channel
 * sums for every source row at the destination width, and the vertical pass weights those rows
 * again. toByte then removes both factors of 65536 with rounding. All work is done on
 * premultiplied pixels.
 */
#include "platform/graphics2d/kernel_resampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double radiusOf(ResampleKernel kernel)
{
    return kernel == ResampleKernel::Spline ? 2.0 : 1.0;
}

// The source pixels one destination pixel reads, with weights in 1/65536 summing to 65536.
struct Contributions {
    int first = 0;
    std::vector<int> weights;
};

std::vector<Contributions> contributions(int sourceSize, int destSize, ResampleKernel kernel)
{
    // For example, shrinking 1200 pixels to 48 gives scale 25, so widen is 25 and the spline
    // radius becomes 50 source pixels; when enlarging, widen stays at 1.
    const double scale = double(sourceSize) / destSize;
    const double widen = std::max(1.0, scale);
    const double radius = radiusOf(kernel) * widen;
    std::vector<Contributions> all(static_cast<size_t>(destSize));
    std::vector<double> raw;
    for (int d = 0; d < destSize; ++d) {
        // Maps the destination pixel centre to source coordinates; with scale 25, d = 0 gives
        // centre 12, first = max(0, ceil(-38)) = 0 and last = min(1199, floor(62)) = 62.
        const double centre = (d + 0.5) * scale - 0.5;
        const int first = std::max(0, int(std::ceil(centre - radius)));
        const int last = std::min(sourceSize - 1, int(std::floor(centre + radius)));
        raw.clear();
        double sum = 0.0;
        for (int s = first; s <= last; ++s) {
            // Dividing by widen stretches the kernel over the wider radius, so the weights still
            // fall from the centre to zero at the edge.
            const double w = KernelWeight(kernel, (s - centre) / widen);
            raw.push_back(w);
            sum += w;
        }
        Contributions& c = all[size_t(d)];
        // This happens only when no source pixel in the clamped range gets a positive weight.
        if (sum <= 0.0) { // a kernel of zero width here: take the nearest pixel
            c.first = std::clamp(int(std::lround(centre)), 0, sourceSize - 1);
            c.weights = {65536};
            continue;
        }
        c.first = first;
        int given = 0;
        for (double w : raw) {
            // Normalising by sum keeps the mean correct even where the range was clipped at the
            // picture's edge.
            c.weights.push_back(int(std::lround(w / sum * 65536.0)));
            given += c.weights.back();
        }
        // Rounding must not brighten or darken a flat area.
        auto largest = std::max_element(c.weights.begin(), c.weights.end());
        *largest += 65536 - given;
    }
    return all;
}

} // namespace

// The linear kernel is a triangle falling from 1 to 0 at distance 1. The spline kernel is the
// cubic B-spline: 2/3 at 0, 1/6 at distance 1 from both pieces, and 0 from distance 2 on.
double KernelWeight(ResampleKernel kernel, double distance)
{
    const double x = std::abs(distance);
    if (kernel == ResampleKernel::Linear)
        return x < 1.0 ? 1.0 - x : 0.0;
    if (x < 1.0)
        return 0.5 * x * x * x - x * x + 2.0 / 3.0;
    if (x < 2.0) {
        const double t = 2.0 - x;
        return t * t * t / 6.0;
    }
    return 0.0;
}

QImage ResampleWithKernel(const QImage& source, int width, int height, ResampleKernel kernel)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return {};
    // Premultiplying first means a transparent pixel contributes no colour, so edges do not take
    // on the colour of invisible pixels.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = src.width();
    const int sh = src.height();
    const std::vector<Contributions> xs = contributions(sw, width, kernel);
    const std::vector<Contributions> ys = contributions(sh, height, kernel);

    // Horizontal pass into 16.16 channel sums per pixel, then vertical.
    std::vector<std::int64_t> rows(size_t(sh) * size_t(width) * 4);
    // Every source row is needed, because the vertical pass reads rows at any source y; rows holds
    // sh times width times four 64-bit sums.
    for (int y = 0; y < sh; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        std::int64_t* out = &rows[size_t(y) * size_t(width) * 4];
        for (int x = 0; x < width; ++x) {
            const Contributions& c = xs[size_t(x)];
            std::int64_t acc[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < c.weights.size(); ++i) {
                const QRgb p = in[c.first + int(i)];
                const int w = c.weights[i];
                acc[0] += std::int64_t(qAlpha(p)) * w;
                acc[1] += std::int64_t(qRed(p)) * w;
                acc[2] += std::int64_t(qGreen(p)) * w;
                acc[3] += std::int64_t(qBlue(p)) * w;
            }
            std::copy(acc, acc + 4, out + size_t(x) * 4);
        }
    }
    // The allocation is checked only after the horizontal pass; a null result is returned
    // unchanged.
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result; // too large to allocate
    const auto toByte = [](std::int64_t v) {
        // After both passes a value is the channel times 65536 times 65536; adding 1 << 31 and
        // shifting by 32 rounds to nearest, so 200 << 32 becomes 200.
        return int(std::clamp<std::int64_t>((v + (std::int64_t(1) << 31)) >> 32, 0, 255));
    };
    for (int y = 0; y < height; ++y) {
        const Contributions& c = ys[size_t(y)];
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            std::int64_t acc[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < c.weights.size(); ++i) {
                const std::int64_t* p =
                    &rows[(size_t(c.first + int(i)) * size_t(width) + size_t(x)) * 4];
                for (int k = 0; k < 4; ++k)
                    acc[k] += p[k] * c.weights[i];
            }
            const int a = toByte(acc[0]);
            // Negative lobes never occur with these kernels, but keep premultiplied sane.
            line[x] = qRgba(std::min(a, toByte(acc[1])), std::min(a, toByte(acc[2])),
                            std::min(a, toByte(acc[3])), a);
        }
    }
    // Converted back to straight alpha, the format the header promises.
    return result.convertToFormat(QImage::Format_ARGB32);
}
