#pragma once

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
