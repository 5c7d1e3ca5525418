/*
 * Maps the layer enumerations to and from their project-file words through fixed tables indexed by
 * the enum value. Writing looks up the entry at that index. Reading scans the table and falls back
 * to index 0 when nothing matches, so an unknown word reads as the first value. Font styles are a
 * bit set instead, written as comma-terminated words and read by searching for each word.
 */
#include "layers2d/layer_enums.h"

#include <array>

namespace {

constexpr std::array<const char*, ShapeKindCount> ShapeKindNames = {
    "ellipse", "rectangle", "text", "bitmap", "other", "poly", "ctrlpoint", "line"};

// Entry 0 is the empty text, so gsCustom and any unknown style both read back as index 0.
constexpr std::array<const char*, GradientStyleCount> GradientStyleNames = {
    "",           "radial",     "radialt",    "radialb",    "radiall",    "radialr",
    "radialtl",   "radialtr",   "radialbl",   "radialbr",   "horizontal", "vertical",
    "reflectedh", "reflectedv", "diagonallf", "diagonallb", "diagonalrf", "diagonalrb",
    "arrowl",     "arrowr",     "arrowu",     "arrowd",     "diamond",    "butterfly"};

constexpr std::array<const char*, PolyKindCount> PolyKindNames = {"rndpoly", "tenpoly", "advpoly"};

struct StyleWord {
    FontStyleFlag flag;
    const char* word;
};
// The order of this table fixes the order of the words FontStyleText writes.
constexpr std::array<StyleWord, 4> StyleWords = {{{fsBold, "bold"},
                                                  {fsItalic, "italic"},
                                                  {fsUnderline, "underline"},
                                                  {fsStrikeOut, "strikeout"}}};

template <std::size_t N>
int IndexOfName(const std::array<const char*, N>& names, const QString& text)
{
    for (std::size_t i = 0; i < N; ++i) {
        // The comparison is exact and case-sensitive: "Ellipse" does not match "ellipse".
        if (text == QLatin1String(names[i])) {
            return static_cast<int>(i);
        }
    }
    // No match gives 0, the first value of each enumeration.
    return 0;
}

template <std::size_t N> QString NameAt(const std::array<const char*, N>& names, int index)
{
    // A value outside the table, such as one cast from a bad number, writes as the empty text
    // instead of indexing past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return {};
    }
    return QString::fromLatin1(names[static_cast<std::size_t>(index)]);
}

} // namespace

QString ShapeKindText(ShapeKind kind)
{
    return NameAt(ShapeKindNames, static_cast<int>(kind));
}

ShapeKind ShapeKindFromText(const QString& text)
{
    return static_cast<ShapeKind>(IndexOfName(ShapeKindNames, text));
}

QString GradientStyleText(TGradientStyle style)
{
    return NameAt(GradientStyleNames, static_cast<int>(style));
}

TGradientStyle GradientStyleFromText(const QString& text)
{
    return static_cast<TGradientStyle>(IndexOfName(GradientStyleNames, text));
}

QString PolyKindText(PolyKind kind)
{
    return NameAt(PolyKindNames, static_cast<int>(kind));
}

PolyKind PolyKindFromText(const QString& text)
{
    return static_cast<PolyKind>(IndexOfName(PolyKindNames, text));
}

QString FontStyleText(FontStyles styles)
{
    QString text;
    for (const StyleWord& s : StyleWords) {
        if (styles & s.flag) {
            // Each word is followed by a comma, so bold with italic gives "bold,italic,".
            text += QLatin1String(s.word) + QLatin1Char(',');
        }
    }
    return text;
}

FontStyles FontStyleFromText(const QString& text)
{
    FontStyles styles = 0;
    for (const StyleWord& s : StyleWords) {
        // A substring test, so separators and order do not matter: "italic bold" and
        // "bold,italic," both read as fsBold | fsItalic.
        if (text.contains(QLatin1String(s.word))) {
            styles |= s.flag;
        }
    }
    return styles;
}
