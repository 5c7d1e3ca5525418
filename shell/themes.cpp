/*
 * Builds a Qt palette and the extra theme colours for each of nine fixed themes from one colour
 * table per theme. definition holds that table; ThemePalette maps its colours onto palette roles
 * and derives placeholder, link and disabled text from them, while ThemeColorsFor returns only its
 * extra block. ContrastRatio applies the WCAG relative-luminance formula, and DimmedText uses it
 * to fade secondary text only as far as MinimumTextContrast still holds on each surface.
 * ColorThemes lists the themes with captions and ids in menu order.
 */
#include "shell/themes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// The six named colours feed palette roles; extra is filled in ThemeColors' member order by
// aggregate initialisation.
struct ThemeDefinition {
    QColor window, base, button, text, highlight, highlightedText;
    ThemeColors extra;
};

ThemeDefinition definition(ColorTheme theme)
{
    const QColor black(0, 0, 0), white(255, 255, 255);
    switch (theme) {
    case ColorTheme::tsOffice2003Classic:
        // Initialisers run window, base, button, text, highlight, highlightedText, then the seven
        // extra colours in ThemeColors' member order; a reordering there shifts every theme's
        // colours.
        return {QColor("#d4d0c8"),
                white,
                QColor("#d4d0c8"),
                black,
                QColor("#0a246a"),
                white,
                {QColor("#e6e4df"), QColor("#c8c4bc"), QColor("#0a246a"), white, QColor("#d4d0c8"),
                 black, QColor("#dcd9d3")}};
    case ColorTheme::tsOffice2003Blue:
        return {QColor("#c4dafa"),
                white,
                QColor("#a9c8f5"),
                black,
                QColor("#f8b848"),
                black,
                {QColor("#e3efff"), QColor("#8fb3ee"), QColor("#2b55a5"), white, QColor("#c4dafa"),
                 QColor("#15428b"), QColor("#d6e5fb")}};
    case ColorTheme::tsOffice2003Olive:
        return {QColor("#e2e4c6"),
                white,
                QColor("#cdd5a8"),
                black,
                QColor("#8ca45c"),
                black,
                {QColor("#f4f6df"), QColor("#b4c48c"), QColor("#5e7432"), white, QColor("#e2e4c6"),
                 QColor("#4b5a24"), QColor("#eceed8")}};
    case ColorTheme::tsOffice2003Silver:
        return {QColor("#e4e4ec"),
                white,
                QColor("#cacad8"),
                black,
                QColor("#7c7cae"),
                black,
                {QColor("#f4f4f8"), QColor("#bdbdd0"), QColor("#5a5a84"), white, QColor("#e4e4ec"),
                 QColor("#2e2e4e"), QColor("#ededf3")}};
    case ColorTheme::tsOffice2007Luna:
        return {QColor("#bfdbff"),
                white,
                QColor("#d5e6fc"),
                QColor("#15428b"),
                QColor("#ffd86c"),
                black,
                {QColor("#e7f0fb"), QColor("#b3d0f5"), QColor("#f7a631"), black, QColor("#dbe9fb"),
                 QColor("#15428b"), QColor("#d7e6f9")}};
    case ColorTheme::tsOffice2007Obsidian:
        return {QColor("#535353"),
                QColor("#3c3c3c"),
                QColor("#676767"),
                QColor("#f0f0f0"),
                QColor("#ffc04a"),
                black,
                {QColor("#666666"), QColor("#3e3e3e"), QColor("#ffb13d"), black, QColor("#4a4a4a"),
                 QColor("#e6e6e6"), QColor("#5e5e5e")}};
    case ColorTheme::tsOffice2007Silver:
        return {QColor("#d0d4dd"),
                white,
                QColor("#e2e5ec"),
                black,
                QColor("#ffbd69"),
                black,
                {QColor("#f3f4f7"), QColor("#c2c8d3"), QColor("#9aa2b2"), black, QColor("#e4e7ed"),
                 QColor("#3b3b3b"), QColor("#dde1e8")}};
    case ColorTheme::tsWhidbey:
        return {QColor("#eeede5"),
                white,
                QColor("#e1ddcd"),
                black,
                QColor("#c1d2ee"),
                black,
                {QColor("#fbfaf6"), QColor("#d8d4c0"), QColor("#316ac5"), white, QColor("#f3f2ec"),
                 QColor("#4d4a3e"), QColor("#f5f4ee")}};
    case ColorTheme::tsWindowsXP:
        return {QColor("#ece9d8"),
                white,
                QColor("#f2f0e4"),
                black,
                QColor("#316ac5"),
                white,
                {QColor("#f7f9fe"), QColor("#a6c2f0"), QColor("#2e7d2e"), white, QColor("#ece9d8"),
                 black, QColor("#f4f3ea")}};
    }
    // Each enumerator returns in the switch, so this line serves only a value outside the enum,
    // which gets the Classic colours.
    return definition(ColorTheme::tsOffice2003Classic);
}

// Linear per-channel blend: towardB 0 gives a, 1 gives b; alpha is not read, so the result is
// opaque.
QColor Mix(const QColor& a, const QColor& b, double towardB)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * towardB),
                            float(a.greenF() + (b.greenF() - a.greenF()) * towardB),
                            float(a.blueF() + (b.blueF() - a.blueF()) * towardB));
}

// Secondary text (placeholders, ribbon group titles): the text colour faded toward the window
// as far as it stays readable on every surface it is drawn on.
QColor DimmedText(const QColor& text, const QColor& window, std::initializer_list<QColor> surfaces)
{
    // Starts at 40 % toward the window, the faintest allowed, and steps back by 0.05 until every
    // surface passes; an empty surface list passes at once, and if no step passes the text comes
    // back unfaded.
    for (double fade = 0.4; fade > 0; fade -= 0.05) {
        const QColor dimmed = Mix(text, window, fade);
        bool readable = true;
        for (const QColor& surface : surfaces)
            readable = readable && ContrastRatio(dimmed, surface) >= MinimumTextContrast;
        if (readable)
            return dimmed;
    }
    return text;
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    // Relative luminance of sRGB colours, as the WCAG defines contrast.
    auto luminance = [](const QColor& c) {
        auto linear = [](double v) {
            // Converts an sRGB channel in 0..1 to linear light.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 terms keep the ratio finite and at least 1; black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const std::vector<ThemeEntry>& ColorThemes()
{
    // A function-local static, built once on first call; the returned reference stays valid for
    // the program's life.
    static const std::vector<ThemeEntry> themes = {
        {ColorTheme::tsOffice2003Classic, "Classic", "tsOffice2003Classic"},
        {ColorTheme::tsOffice2003Blue, "Blue", "tsOffice2003Blue"},
        {ColorTheme::tsOffice2003Olive, "Olive", "tsOffice2003Olive"},
        {ColorTheme::tsOffice2003Silver, "Silver", "tsOffice2003Silver"},
        {ColorTheme::tsOffice2007Luna, "Luna", "tsOffice2007Luna"},
        {ColorTheme::tsOffice2007Obsidian, "Obsidian", "tsOffice2007Obsidian"},
        {ColorTheme::tsOffice2007Silver, "2007 Silver", "tsOffice2007Silver"},
        {ColorTheme::tsWhidbey, "Whidbey", "tsWhidbey"},
        {ColorTheme::tsWindowsXP, "Windows XP", "tsWindowsXP"},
    };
    return themes;
}

QPalette ThemePalette(ColorTheme theme)
{
    const ThemeDefinition d = definition(theme);
    // The constructor derives the other roles (light, dark, shadows and so on) from button and
    // window; the setColor calls after it override only the roles they name, so they must come
    // after it.
    QPalette palette(d.button, d.window);
    palette.setColor(QPalette::Base, d.base);
    palette.setColor(QPalette::AlternateBase, d.extra.panel);
    palette.setColor(QPalette::WindowText, d.text);
    palette.setColor(QPalette::Text, d.text);
    palette.setColor(QPalette::ButtonText, d.text);
    palette.setColor(QPalette::ToolTipBase, d.extra.panel);
    palette.setColor(QPalette::ToolTipText, d.text);
    palette.setColor(QPalette::Highlight, d.highlight);
    palette.setColor(QPalette::HighlightedText, d.highlightedText);
    // Among the nine themes, only Obsidian's window (#535353, lightness 83) is below 128 and
    // counts as dark.
    const bool dark = d.window.lightness() < 128;
    palette.setColor(QPalette::PlaceholderText,
                     DimmedText(d.text, d.window, {d.window, d.base, d.extra.ribbonBottom}));
    palette.setColor(QPalette::Link, dark ? QColor("#8cc8ff") : QColor("#0645ad"));
    // Disabled text must stay legible yet clearly off.
    const QColor disabled = dark ? QColor("#9a9a9a") : QColor("#8a8a8a");
    // Only the Disabled group changes; Active and Inactive keep the theme's text colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

ThemeColors ThemeColorsFor(ColorTheme theme)
{
    // Builds the whole definition and keeps only its extra block.
    return definition(theme).extra;
}
