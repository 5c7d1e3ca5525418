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
ThemeColors ThemeColorsFor(ColorTheme theme);
