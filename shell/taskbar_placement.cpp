#include "shell/taskbar_placement.h"

std::optional<EdgeRect> TaskbarRect(const QRect& screen, const QRect& available)
{
    const int w = screen.width();
    const int h = screen.height();
    const QRect a = available.translated(-screen.topLeft());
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
    if (r.top > halfH && r.left < halfW) // bottom
        return QRect(0, 0, r.right, r.top);
    if (r.top >= halfH || r.left >= halfW || r.right < w - 100) { // vertical
        if (r.left < halfW) // left edge
            return QRect(r.right, 0, w - r.right, r.bottom);
        if (r.left > halfW) // right edge
            return QRect(0, 0, r.left, r.bottom);
        return current;
    }
    // top
    return QRect(0, r.bottom - r.top, r.right, h - r.bottom);
}
