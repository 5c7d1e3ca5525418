#pragma once

#include "projects/theme_colors.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <vector>

enum class ColorTheme {
    tsOffice2003Classic,
    tsOffice2003Blue,
    tsOffice2003Olive,
    tsOffice2003Silver,
    tsOffice2007Luna,
    tsOffice2007Obsidian,
    tsOffice2007Silver,
    tsWhidbey,
    tsWindowsXP
};

struct ThemeEntry {
    ColorTheme theme;
    QString caption; // as the theme menu shows it
    const char* id;  // the theme's name, used as the menu action's objectName
};

// The nine themes in menu order.
const std::vector<ThemeEntry>& ColorThemes();

QPalette ThemePalette(ColorTheme theme);

// Text must keep at least this contrast ratio to what it is drawn on.
constexpr double MinimumTextContrast = 4.5;
// The contrast ratio of two opaque colours, from 1 (equal) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);
ThemeColors ThemeColorsFor(ColorTheme theme);
