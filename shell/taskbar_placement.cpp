/*
 * Works out where the taskbar is, places the main window beside it, and fits a remembered window
 * rectangle onto the screens present. TaskbarRect compares a screen with its available area in
 * screen-relative coordinates and gives an EdgeRect whose right and bottom are exclusive, which
 * PlaceBesideTaskbar then reads together with the screen's size. FitOnScreens stands apart from
 * them: it takes areas as AvailableScreenAreas lists them, with the primary screen's first, so
 * that area is both the fallback and the winner of ties.
 */
#include "shell/taskbar_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

std::optional<EdgeRect> TaskbarRect(const QRect& screen, const QRect& available)
{
    const int w = screen.width();
    const int h = screen.height();
    // Screen-relative, so the strips are tested against 0, w and h. Example: screen
    // (1920,0,1920,1080), available (1920,0,1920,1040) gives a = (0,0,1920,1040); bottom() is
    // 1039, 1040 < 1080, so the result is {0,1040,1920,1080}.
    const QRect a = available.translated(-screen.topLeft());
    // Tried in the order top, bottom, left, right; the first strip found is returned and any other
    // is ignored.
    if (a.top() > 0)
        return EdgeRect{0, 0, w, a.top()};
    if (a.bottom() + 1 < h)
        return EdgeRect{0, a.bottom() + 1, w, h};
    if (a.left() > 0)
        return EdgeRect{0, 0, a.left(), h};
    if (a.right() + 1 < w)
        return EdgeRect{a.right() + 1, 0, w, h};
    return std::nullopt;
}

QRect PlaceBesideTaskbar(const EdgeRect& r, int w, int h, const QRect& current)
{
    const int halfW = w / 2;
    const int halfH = h / 2;
    // Example {0,1040,1920,1080} on 1920x1080: 1040 > 540 and 0 < 960, giving
    // QRect(0,0,1920,1040).
    if (r.top > halfH && r.left < halfW) // bottom
        return QRect(0, 0, r.right, r.top);
    // Example left taskbar {0,0,60,1080}: the top 0 is not past 540, but 60 < 1820, so it counts
    // as vertical and gives QRect(60,0,1860,1080).
    if (r.top >= halfH || r.left >= halfW || r.right < w - 100) { // vertical
        if (r.left < halfW) // left edge
            return QRect(r.right, 0, w - r.right, r.bottom);
        if (r.left > halfW) // right edge
            return QRect(0, 0, r.left, r.bottom);
        // Reached only when the left edge is exactly half the width.
        return current;
    }
    // top
    return QRect(0, r.bottom - r.top, r.right, h - r.bottom);
}

QRect FitOnScreens(qint64 left, qint64 top, qint64 width, qint64 height,
                   const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty())
        return QRect(int(std::clamp<qint64>(left, -32767, 32767)),
                     int(std::clamp<qint64>(top, -32767, 32767)),
                     int(std::clamp<qint64>(width, 1, 32767)),
                     int(std::clamp<qint64>(height, 1, 32767)));
    // Shared area in 64 bits; touching or disjoint rectangles give 0.
    const auto overlap = [&](const QRect& area) {
        const qint64 w = std::min<qint64>(left + width, qint64(area.left()) + area.width()) -
                         std::max<qint64>(left, area.left());
        const qint64 h = std::min<qint64>(top + height, qint64(area.top()) + area.height()) -
                         std::max<qint64>(top, area.top());
        return w > 0 && h > 0 ? w * h : 0;
    };
    // Only a strictly larger overlap replaces the first area, so with no overlap anywhere, or a
    // tie, the earlier area is kept.
    QRect area = availableAreas.front();
    qint64 most = overlap(area);
    for (const QRect& candidate : availableAreas) {
        if (const qint64 shared = overlap(candidate); shared > most) {
            most = shared;
            area = candidate;
        }
    }
    const qint64 w = std::clamp<qint64>(width, 1, std::max(1, area.width()));
    const qint64 h = std::clamp<qint64>(height, 1, std::max(1, area.height()));
    // The upper bound is never below the lower, as std::clamp requires. Example: area
    // (0,0,1920,1040), left 1800, width 400 gives x = 1520.
    const qint64 x = std::clamp<qint64>(
        left, area.left(), std::max<qint64>(area.left(), qint64(area.left()) + area.width() - w));
    const qint64 y = std::clamp<qint64>(
        top, area.top(), std::max<qint64>(area.top(), qint64(area.top()) + area.height() - h));
    return QRect(int(x), int(y), int(w), int(h));
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        // Skips the primary screen, already added first.
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}
