#pragma once
// The gradient generator: a 256-colour ramp between two colours (with shift, rotation and
// reverse) and 24 style pictures whose pixels index that ramp.
//
//   GradientGenerator g;                       // white to black, radial from the centre
//   g.setStyle(gsLinearH); g.setShift(20);
//   const QImage& picture = g.Picture();       // 256 x 1, rebuilt only after a change
//
// Setting rotation or shift clamps the value to -100..100.

#include "platform/graphics2d/color.h"

#include <QImage>
#include <array>
#include <cstdint>

enum TGradientStyle : std::uint8_t {
    gsCustom = 0,
    gsRadialC,
    gsRadialT,
    gsRadialB,
    gsRadialL,
    gsRadialR,
    gsRadialTL,
    gsRadialTR,
    gsRadialBL,
    gsRadialBR,
    gsLinearH,
    gsLinearV,
    gsReflectedH,
    gsReflectedV,
    gsDiagonalLF,
    gsDiagonalLB,
    gsDiagonalRF,
    gsDiagonalRB,
    gsArrowL,
    gsArrowR,
    gsArrowU,
    gsArrowD,
    gsDiamond,
    gsButterfly,
};
inline constexpr int GradientStyleCount = 24;

using GradientRamp = std::array<QRgb, 256>;

class GradientGenerator {
public:
    int rotation() const { return rotation_; }
    void setRotation(int value);
    int shift() const { return shift_; }
    void setShift(int value);
    // Size of the last gradient image painted (the painter writes them).
    int width() const { return width_; }
    void setWidth(int value) { width_ = value; }
    int height() const { return height_; }
    void setHeight(int value) { height_ = value; }
    TColor colorbegin() const { return colorbegin_; }
    void setColorbegin(TColor value) { colorbegin_ = value; }
    TColor colorend() const { return colorend_; }
    void setColorend(TColor value) { colorend_ = value; }
    TGradientStyle style() const { return style_; }
    void setStyle(TGradientStyle value) { style_ = value; }
    bool reverse() const { return reverse_; }
    void setReverse(bool value) { reverse_ = value; }

    // The 256 ramp colours (opaque) from the current settings.
    GradientRamp Ramp() const;

    // The current style's picture at its fixed size (Format_ARGB32, opaque). Cached: it is
    // rebuilt only when a setting it depends on has changed since the last call.
    const QImage& Picture() const;

    // A number that changes whenever Picture() is rebuilt, for caches built from it.
    std::uint64_t PictureVersion() const;

private:
    struct Key {
        QRgb from = 0;
        QRgb to = 0;
        int style = -1;
        bool reverse = false;
        int rotation = 0;
        int shift = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key CurrentKey() const;
    void Refresh() const;

    int rotation_ = 0;
    int shift_ = 0;
    int width_ = 0;
    int height_ = 0;
    TColor colorbegin_ = clWhite;
    TColor colorend_ = clBlack;
    TGradientStyle style_ = gsRadialC;
    bool reverse_ = false;

    mutable Key cachedKey_;
    mutable QImage picture_;
    mutable std::uint64_t version_ = 0;
};

// The style picture for a ramp; from and to are the ramp's end colours after reverse and
// shift (only gsCustom uses them directly). A style outside the table gives gsCustom.
QImage GradientStylePicture(TGradientStyle style, const GradientRamp& ramp, QRgb from, QRgb to);
