/*
 * Builds a 256-entry colour ramp from two end colours and fills a fixed-size style picture with
 * it. EndColours resolves the colours, swaps them for reverse and moves one end by shift percent.
 * BuildRamp spreads the channels over 256 entries, with rotation moving where the far colour is
 * reached. RampIndex maps each pixel of a style's shape to a ramp index. GradientGenerator keeps
 * its picture under a key of resolved colours and settings and rebuilds it, bumping the version,
 * only when that key changes.
 */
#include "platform/graphics2d/gradient_generator.h"

#include "platform/graphics2d/fixed_point.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct Channels {
    int c[3] = {0, 0, 0}; // red, green, blue
};

Channels ToChannels(QRgb rgb)
{
    return {{qRed(rgb), qGreen(rgb), qBlue(rgb)}};
}

QRgb ToRgb(const Channels& ch)
{
    // Each channel is clamped to 0..255 before packing, and qRgb sets alpha 255, so every ramp
    // colour is opaque.
    return qRgb(std::clamp(ch.c[0], 0, 255), std::clamp(ch.c[1], 0, 255),
                std::clamp(ch.c[2], 0, 255));
}

// a * b / c rounded to nearest (ties to even, as every rounding of the system).
int MulDiv(int a, int b, int c)
{
    // The product is formed in double, so it cannot overflow int; MulDiv(255, 50, 100) is 127.5,
    // which ties to even and gives 128.
    return RoundToInt(static_cast<double>(a) * b / c);
}

struct RampEnds {
    Channels from;
    Channels to;
};

// Steps 1 and 2 of the ramp: the end colours after reverse and shift.
RampEnds EndColours(TColor begin, TColor end, bool reverse, int shift)
{
    RampEnds e{ToChannels(opaque(begin)), ToChannels(opaque(end))};
    if (reverse) {
        std::swap(e.from, e.to);
    }
    for (int k = 0; k < 3; ++k) {
        // From 0 to 200 with shift 20 moves from up by 40 to 40; with shift -20 the moved amount
        // is -40 and to becomes 160.
        const int moved = MulDiv(e.to.c[k] - e.from.c[k], shift, 100);
        if (shift > 0) {
            e.from.c[k] += moved;
        } else if (shift < 0) {
            e.to.c[k] += moved;
        }
    }
    return e;
}

GradientRamp BuildRamp(const RampEnds& e, int rotation)
{
    int delta[3];
    for (int k = 0; k < 3; ++k) {
        delta[k] = e.to.c[k] - e.from.c[k];
    }
    // a is rotation scaled to -255..255. Positive a reaches to at index 255 - a and falls back to
    // from at 255. Negative a starts at to, reaches from at index -a and returns to to. Rotation
    // 50 gives a = 128, so to is reached at index 127.
    const int a = MulDiv(255, rotation, 100);
    GradientRamp ramp{};
    for (int i = 0; i < 256; ++i) {
        Channels ch;
        for (int k = 0; k < 3; ++k) {
            const int f = e.from.c[k];
            const int t = e.to.c[k];
            const int d = delta[k];
            if (a == 0) {
                ch.c[k] = f + i * d / 255;
            } else if (a > 0) {
                const int m = 255 - a;
                ch.c[k] = i < m ? f + i * d / m : f + d * (255 - i) / a;
            } else {
                const int c = -a;
                ch.c[k] = i <= c ? t - i * d / c : t - d * (255 - i) / (255 - c);
            }
        }
        ramp[static_cast<std::size_t>(i)] = ToRgb(ch);
    }
    return ramp;
}

int RadialDistance(int dx, int dy)
{
    // Rounded to nearest: the far corner (180, 180) of a 181-pixel quarter lies 254.56 away and
    // takes the last ramp entry, 255.
    return RoundToInt(std::sqrt(double(dx * dx + dy * dy)));
}

// Distance from the centre line of a 362-pixel axis: 180 - v up to 180, v - 181 beyond.
int CentreDistance(int v)
{
    // Pixels 180 and 181 both give 0, and pixels 0 and 361 both give 180, so the picture is
    // symmetric.
    return v <= 180 ? 180 - v : v - 181;
}

struct StyleShape {
    int width;
    int height;
};

StyleShape ShapeOf(TGradientStyle style)
{
    switch (style) {
    case gsRadialC:
        return {362, 362};
    case gsRadialT:
    case gsRadialB:
        return {362, 181};
    case gsRadialL:
    case gsRadialR:
        return {181, 362};
    case gsRadialTL:
    case gsRadialTR:
    case gsRadialBL:
    case gsRadialBR:
        return {181, 181};
    case gsLinearH:
        return {256, 1};
    case gsLinearV:
        return {1, 256};
    case gsReflectedH:
        return {1, 512};
    case gsReflectedV:
        return {512, 1};
    case gsDiagonalLF:
    case gsDiagonalLB:
        return {128, 129};
    case gsDiagonalRF:
    case gsDiagonalRB:
        return {256, 256};
    case gsArrowL:
    case gsArrowR:
        return {129, 256};
    case gsArrowU:
    case gsArrowD:
        return {256, 129};
    case gsDiamond:
    case gsButterfly:
        return {256, 256};
    case gsCustom:
        break;
    }
    return {2, 2};
}

// The ramp index of pixel (x, y) of a style picture.
int RampIndex(TGradientStyle style, int x, int y)
{
    switch (style) {
    case gsRadialC:
        return RadialDistance(CentreDistance(x), CentreDistance(y));
    case gsRadialT:
        return RadialDistance(CentreDistance(x), y);
    case gsRadialB:
        return RadialDistance(CentreDistance(x), 180 - y);
    case gsRadialL:
        return RadialDistance(x, CentreDistance(y));
    case gsRadialR:
        return RadialDistance(180 - x, CentreDistance(y));
    case gsRadialTL:
        return RadialDistance(x, y);
    case gsRadialTR:
        return RadialDistance(180 - x, y);
    case gsRadialBL:
        return RadialDistance(x, 180 - y);
    case gsRadialBR:
        return RadialDistance(180 - x, 180 - y);
    case gsLinearH:
        return x;
    case gsLinearV:
        return y;
    case gsReflectedH:
        // Runs from 255 down to 0 and back up to 255; the middle pixels 255 and 256 both take
        // index 0.
        return y <= 255 ? 255 - y : y - 256;
    case gsReflectedV:
        return x <= 255 ? 255 - x : x - 256;
    case gsDiagonalLF:
        return x + y;
    case gsDiagonalLB:
        return y - x + 127;
    case gsDiagonalRF:
        // Index 0 lies on the line x + y = 255, and the index rises to 255 at the corners (0, 0)
        // and (255, 255).
        return x + y > 254 ? x + y - 255 : 255 - x - y;
    case gsDiagonalRB:
        return std::abs(x - y);
    case gsArrowL:
        return y < 128 ? 255 - x - y : y - x;
    case gsArrowR:
        return y < 128 ? x - y + 127 : x + y - 128;
    case gsArrowU:
        return x < 128 ? 255 - x - y : x - y;
    case gsArrowD:
        return x < 128 ? y - x + 127 : x + y - 128;
    case gsDiamond:
        if (y < 128) {
            return x < 128 ? 255 - x - y : x - y;
        }
        return x < 128 ? y - x : x + y - 255;
    case gsButterfly:
        if (y < 128) {
            return x < 128 ? x - y + 128 : 383 - x - y;
        }
        return x < 128 ? x + y - 128 : y - x + 128;
    case gsCustom:
        break;
    }
    return 0;
}

} // namespace

void GradientGenerator::setRotation(int value)
{
    rotation_ = std::clamp(value, -100, 100);
}

void GradientGenerator::setShift(int value)
{
    shift_ = std::clamp(value, -100, 100);
}

GradientRamp GradientGenerator::Ramp() const
{
    return BuildRamp(EndColours(colorbegin_, colorend_, reverse_, shift_), rotation_);
}

GradientGenerator::Key GradientGenerator::CurrentKey() const
{
    // Resolved colours, so a changed system colour also rebuilds the picture.
    return {opaque(colorbegin_),
            opaque(colorend_),
            static_cast<int>(style_),
            reverse_,
            rotation_,
            shift_};
}

void GradientGenerator::Refresh() const
{
    const Key key = CurrentKey();
    // A null picture means nothing has been built yet, so the first call always builds.
    if (!picture_.isNull() && key == cachedKey_) {
        return;
    }
    // The end colours are kept separately because gsCustom paints them directly.
    const RampEnds ends = EndColours(colorbegin_, colorend_, reverse_, shift_);
    picture_ =
        GradientStylePicture(style_, BuildRamp(ends, rotation_), ToRgb(ends.from), ToRgb(ends.to));
    cachedKey_ = key;
    // The version grows by one on every rebuild and is 1 after the first, so a cache that holds an
    // older number knows it must rebuild.
    ++version_;
}

const QImage& GradientGenerator::Picture() const
{
    Refresh();
    return picture_;
}

std::uint64_t GradientGenerator::PictureVersion() const
{
    Refresh();
    return version_;
}

QImage GradientStylePicture(TGradientStyle style, const GradientRamp& ramp, QRgb from, QRgb to)
{
    // Style values outside the enumeration fall back to the 2 by 2 custom picture.
    if (static_cast<int>(style) >= GradientStyleCount) {
        style = gsCustom;
    }
    const StyleShape shape = ShapeOf(style);
    QImage picture(shape.width, shape.height, QImage::Format_ARGB32);
    if (style == gsCustom) {
        // This draws a checkerboard with from on the main diagonal and to on the other diagonal.
        picture.setPixel(0, 0, from);
        picture.setPixel(1, 1, from);
        picture.setPixel(1, 0, to);
        picture.setPixel(0, 1, to);
        return picture;
    }
    for (int y = 0; y < shape.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < shape.width; ++x) {
            // The clamp keeps each lookup inside the 256 ramp entries.
            line[x] = ramp[static_cast<std::size_t>(std::clamp(RampIndex(style, x, y), 0, 255))];
        }
    }
    return picture;
}
