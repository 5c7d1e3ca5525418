#pragma once
// The enumerations of a 2D layer and their text forms in the 2D project file.
//
// The FromText readers follow the project file's reading rules: a text that matches none of
// the names reads as value 0; font style words are looked for anywhere in the text.

#include "platform/graphics2d/gradient_generator.h"

#include <QString>
#include <cstdint>

// Shape kind of a layer (field `shapetype`).
enum class ShapeKind : std::uint8_t {
    Ellipse = 0,   // "ellipse"
    Rectangle = 1, // "rectangle"
    Text = 2,      // "text"
    Bitmap = 3,    // "bitmap": picture layer, content in Bitmap, Tag 999
    Other = 4,     // "other": painted by the base only
    Poly = 5,      // "poly"
    CtrlPoint = 6, // "ctrlpoint": control point of an outline being edited
    Line = 7,      // "line"
};
inline constexpr int ShapeKindCount = 8;

// Smoothing kind of an outline (field `polyinterface.fmode`).
enum class PolyKind : std::uint8_t {
    RndPoly = 0, // "rndpoly": rounded corners
    TenPoly = 1, // "tenpoly": tension spline
    AdvPoly = 2, // "advpoly": tension, continuity and bias spline
};
inline constexpr int PolyKindCount = 3;

// Font style set: a combination of these bits.
enum FontStyleFlag : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using FontStyles = std::uint8_t;

QString ShapeKindText(ShapeKind kind);
ShapeKind ShapeKindFromText(const QString& text);

// gsCustom has the empty text.
QString GradientStyleText(TGradientStyle style);
TGradientStyle GradientStyleFromText(const QString& text);

QString PolyKindText(PolyKind kind);
PolyKind PolyKindFromText(const QString& text);

// "bold," "italic," "underline," "strikeout," concatenated in this order for the styles set.
QString FontStyleText(FontStyles styles);
FontStyles FontStyleFromText(const QString& text);
