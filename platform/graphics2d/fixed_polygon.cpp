#include "platform/graphics2d/fixed_polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Vec {
    double x = 0;
    double y = 0;
};

// Unit normals of the edges of one contour; for a closed contour edge k runs from point k to
// point k + 1 with wrap-around, for an open one the last point has no edge of its own. Empty
// when every edge has zero length.
std::vector<Vec> EdgeNormals(const FixedContour& c, bool closed)
{
    const std::size_t n = c.size();
    const std::size_t edges = closed ? n : n - 1;
    std::vector<Vec> normals(edges);
    std::size_t firstKnown = edges;
    std::size_t lastKnown = edges;
    for (std::size_t k = 0; k < edges; ++k) {
        const FixedPoint& a = c[k];
        const FixedPoint& b = c[k + 1 == n ? 0 : k + 1];
        const double dx = static_cast<double>(b.X) - a.X;
        const double dy = static_cast<double>(b.Y) - a.Y;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len > 0) {
            normals[k] = {dy / len, -dx / len};
            firstKnown = std::min(firstKnown, k);
            lastKnown = k;
        } else {
            normals[k] = {NAN, NAN};
        }
    }
    if (firstKnown == edges) {
        return {};
    }
    if (firstKnown == 0 && lastKnown == edges - 1) {
        // Zero-length edges, if any, lie inside: each keeps the normal before it.
        for (std::size_t k = 1; k < edges; ++k) {
            if (std::isnan(normals[k].x)) {
                normals[k] = normals[k - 1];
            }
        }
        return normals;
    }
    // A zero-length edge keeps the previous normal; the first edge looks back around the
    // contour (or ahead, for an open one) so that it has a previous normal too.
    Vec previous = closed ? normals[lastKnown] : normals[firstKnown];
    for (std::size_t k = 0; k < edges; ++k) {
        if (std::isnan(normals[k].x)) {
            normals[k] = previous;
        } else {
            previous = normals[k];
        }
    }
    return normals;
}

// RoundToInt saturates, so an offset beyond the fixed range clamps instead of wrapping.
FixedPoint OffsetPoint(const FixedPoint& p, double dx, double dy)
{
    return {RoundToInt(p.X + dx), RoundToInt(p.Y + dy)};
}

} // namespace

void FixedPolygon::Clear()
{
    // Keeps the first contour's storage: outlines are rebuilt at every paint.
    contours.resize(1);
    contours.front().clear();
}

void FixedPolygon::Add(FixedPoint point)
{
    if (contours.empty()) {
        contours.emplace_back();
    }
    contours.back().push_back(point);
}

void FixedPolygon::NewLine()
{
    contours.emplace_back();
}

int FixedPolygon::PointCount() const
{
    std::size_t count = 0;
    for (const FixedContour& c : contours) {
        count += c.size();
    }
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

const FixedContour& FixedPolygon::FirstContour() const
{
    static const FixedContour empty;
    return contours.empty() ? empty : contours.front();
}

FixedContour& FixedPolygon::FirstContour()
{
    if (contours.empty()) {
        contours.emplace_back();
    }
    return contours.front();
}

FixedRect FixedPolygon::BoundsRect() const
{
    bool any = false;
    FixedRect r;
    for (const FixedContour& c : contours) {
        for (const FixedPoint& p : c) {
            if (!any) {
                r = {p.X, p.Y, p.X, p.Y};
                any = true;
                continue;
            }
            r.Left = std::min(r.Left, p.X);
            r.Top = std::min(r.Top, p.Y);
            r.Right = std::max(r.Right, p.X);
            r.Bottom = std::max(r.Bottom, p.Y);
        }
    }
    return r;
}

void FixedPolygon::CopySettingsFrom(const FixedPolygon& other)
{
    closed = other.closed;
    fillMode = other.fillMode;
    antialiased = other.antialiased;
}

FixedPolygon FixedPolygon::Merged() const
{
    FixedPolygon result;
    result.CopySettingsFrom(*this);
    FixedContour& all = result.contours.front();
    all.reserve(static_cast<std::size_t>(PointCount()));
    for (const FixedContour& c : contours) {
        all.insert(all.end(), c.begin(), c.end());
    }
    return result;
}

FixedPolygon FixedPolygon::Outline() const
{
    FixedPolygon result;
    result.CopySettingsFrom(*this);
    result.closed = true;
    result.contours.clear();
    for (const FixedContour& c : contours) {
        if (c.empty()) {
            continue;
        }
        result.contours.push_back(c);
        result.contours.emplace_back(c.rbegin(), c.rend());
    }
    return result;
}

FixedPolygon FixedPolygon::Grow(TFixed delta, double sharpness) const
{
    FixedPolygon result;
    result.CopySettingsFrom(*this);
    result.contours.clear();

    sharpness = std::clamp(std::isnan(sharpness) ? 0.0 : sharpness, 0.0, 0.99);
    const double d = delta;
    // A negative distance offsets the other way with the same corner rule; comparing
    // magnitudes keeps the mitre test meaningful and never divides by zero.
    const double magnitude = std::abs(d);
    const double limit = RoundToInt((1.0 - sharpness) * magnitude);

    for (const FixedContour& c : contours) {
        if (c.size() < 2) {
            continue;
        }
        const std::vector<Vec> normals = EdgeNormals(c, closed);
        if (normals.empty()) {
            continue; // every point coincides: nothing to offset
        }
        const std::size_t n = c.size();
        const std::size_t edges = normals.size();
        FixedContour grown;
        grown.reserve(n * 2);
        for (std::size_t k = 0; k < n; ++k) {
            const Vec& before =
                (k == 0) ? (closed ? normals[edges - 1] : normals[0]) : normals[k - 1];
            const Vec& own = (k < edges) ? normals[k] : normals[edges - 1];
            const Vec u{before.x * d, before.y * d};
            const Vec w{own.x * d, own.y * d};
            const Vec a{u.x + w.x, u.y + w.y};
            const double l = magnitude > 0 ? (u.x * a.x + u.y * a.y) / magnitude : 0.0;
            if (l > limit && l > 0) {
                const double f = magnitude / l;
                grown.push_back(OffsetPoint(c[k], a.x * f, a.y * f));
            } else {
                // Bevel; when both points coincide (no offset at all) one of them is enough,
                // since a repeated point would make a spline through the contour loop.
                const FixedPoint first = OffsetPoint(c[k], u.x, u.y);
                const FixedPoint second = OffsetPoint(c[k], w.x, w.y);
                grown.push_back(first);
                if (!(second == first)) {
                    grown.push_back(second);
                }
            }
        }
        result.contours.push_back(std::move(grown));
    }
    if (result.contours.empty()) {
        result.contours.emplace_back();
    }
    return result;
}
