#pragma once

#include <QList>
#include <QRect>
#include <optional>

// Edges as the taskbar rule counts them: right and bottom lie just outside the rectangle.
struct EdgeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const EdgeRect&) const = default;
};

// The taskbar's rectangle, taken as the strip of the screen that its available area leaves
// out; nullopt when the whole screen is available (no taskbar). Screen coordinates relative
// to the screen's own top-left corner.
std::optional<EdgeRect> TaskbarRect(const QRect& screen, const QRect& available);

// The main window's rectangle filling the screen beside the taskbar; `current` when the
// rule leaves the window where it is (a taskbar centred across the middle).
QRect PlaceBesideTaskbar(const EdgeRect& taskbar, int screenWidth, int screenHeight,
                         const QRect& current);

// A remembered window rectangle made to fit: no larger than the available area of the screen
// holding most of it (the first area, the primary screen's, when none holds any), and wholly
// on that screen. Counted in 64 bits: the settings file may hold any number.
QRect FitOnScreens(qint64 left, qint64 top, qint64 width, qint64 height,
                   const QList<QRect>& availableAreas);

// The available areas of the screens present, the primary screen's first.
QList<QRect> AvailableScreenAreas();
