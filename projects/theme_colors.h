#pragma once

#include <QColor>

// The colours of one theme that windows use beyond the palette.
struct ThemeColors {
    QColor ribbonTop, ribbonBottom; // ribbon background gradient
    QColor accent, accentText;      // application button
    QColor rulerBackground, rulerForeground;
    QColor panel; // group and status panels
};
