#include "layers2d/curve_smoothing.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Adds a rounded real offset to a fixed coordinate without overflowing.
TFixed AddOffset(TFixed base, double offset)
{
    return SaturateFixed(static_cast<std::int64_t>(base) + RoundToInt(offset));
}

FixedPoint Offset(FixedPoint base, double dx, double dy)
{
    return {AddOffset(base.X, dx), AddOffset(base.Y, dy)};
}

double Sign(double v)
{
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

double PositiveAngle(double a)
{
    return a < 0 ? a + 2 * Pi : a;
}

struct CornerGeometry {
    FixedPoint tangentA; // TA
    FixedPoint tangentC; // TC
    FixedPoint centre;   // O
    double from = 0;     // theta0
    double to = 0;       // theta1
};

CornerGeometry Geometry(FixedPoint a, FixedPoint b, FixedPoint c, double r)
{
    CornerGeometry g{b, b, b, 0, 0};
    if (a == b || b == c || a == c) {
        return g;
    }
    const double alphaA = PositiveAngle(std::atan2(double(b.Y) - a.Y, double(a.X) - b.X));
    const double alphaC = PositiveAngle(std::atan2(double(b.Y) - c.Y, double(c.X) - b.X));
    const double delta = alphaA - alphaC;
    const double sigma = Sign(delta);
    double m = (alphaA + alphaC) / 2;
    if (std::abs(delta) > Pi) {
        m = m < Pi ? m + Pi : m - Pi;
    }
    const double t = std::abs(r / std::tan(m - alphaC));
    const double d = std::abs(r / std::sin(m - alphaC));
    if (!std::isfinite(t) || !std::isfinite(d)) {
        // A and C on the same ray from B: no corner to round (the tangent would be infinite).
        return g;
    }
    g.tangentA = Offset(b, t * std::cos(alphaA), -t * std::sin(alphaA));
    g.tangentC = Offset(b, t * std::cos(alphaC), -t * std::sin(alphaC));
    g.centre = Offset(b, d * std::cos(m), -d * std::sin(m));
    g.from = std::abs(delta) < Pi ? alphaA + sigma * Pi / 2 : alphaA - sigma * Pi / 2;
    g.to = g.from + sigma * (Pi - std::abs(delta));
    return g;
}

void Corner(BezierPath& path, FixedPoint a, FixedPoint b, FixedPoint c, TFixed r, bool withEnd)
{
    if (a == b) {
        path.push_back(a);
        return;
    }
    if (b == c) {
        path.push_back(b);
        path.push_back(b);
        return;
    }
    const CornerGeometry g = Geometry(a, b, c, r);
    if (!path.empty()) {
        path.push_back(g.tangentA);
    }
    path.push_back(g.tangentA);
    AppendArc(path, g.centre, r, r, g.from, g.to);
    if (withEnd) {
        path.push_back(g.tangentC);
    }
}

// Consecutive repeats would add a lone point to a rounded path and break its 3k + 1
// structure, so that nothing at all would be drawn, and would tie a spline into a small loop;
// the closing repeat of the first point is kept.
FixedContour WithoutRepeats(const FixedContour& contour)
{
    FixedContour result;
    result.reserve(contour.size());
    for (const FixedPoint& p : contour) {
        if (result.empty() || !(result.back() == p)) {
            result.push_back(p);
        }
    }
    return result;
}

// P[i] with i taken modulo n.
const FixedPoint& At(const FixedContour& p, long i)
{
    const long n = static_cast<long>(p.size());
    return p[static_cast<std::size_t>(((i % n) + n) % n)];
}

} // namespace

void AppendArc(BezierPath& path, FixedPoint centre, TFixed rx, TFixed ry, double from, double to)
{
    const double sweep = to - from;
    if (!std::isfinite(sweep) || std::abs(sweep) * (double(rx) + double(ry)) < SmallestArc) {
        return;
    }
    if (std::abs(sweep) >= Pi) {
        AppendArc(path, centre, rx, ry, from, from + sweep / 2);
        AppendArc(path, centre, rx, ry, from + sweep / 2, to);
        return;
    }
    const double k = 4.0 / 3.0 * (1 - std::cos(sweep / 2)) / std::sin(sweep / 2);
    const double c0 = std::cos(from);
    const double s0 = std::sin(from);
    const double c1 = std::cos(to);
    const double s1 = std::sin(to);
    if (path.empty()) {
        path.push_back(Offset(centre, rx * c0, -(ry * s0)));
    }
    path.push_back(Offset(centre, rx * (c0 - s0 * k), -(ry * (s0 + c0 * k))));
    path.push_back(Offset(centre, rx * (c1 + s1 * k), -(ry * (s1 - c1 * k))));
    path.push_back(Offset(centre, rx * c1, -(ry * s1)));
}

BezierPath RoundedPath(const FixedContour& contour, TFixed radius)
{
    const FixedContour p = WithoutRepeats(contour);
    const std::size_t n = p.size();
    BezierPath path;
    if (n < 2) {
        return path;
    }
    if (n == 2) {
        return {p[0], p[0], p[1], p[1]};
    }
    for (std::size_t i = 0; i + 2 < n; ++i) {
        Corner(path, p[i], p[i + 1], p[i + 2], radius, true);
    }
    Corner(path, p[n - 2], p[n - 1], p[0], radius, true);
    if (p[n - 1] == p[0]) {
        return path;
    }
    Corner(path, p[n - 1], p[0], p[1], radius, false);
    return path;
}

BezierPath TensionPath(const FixedContour& contour, double tension)
{
    const FixedContour p = WithoutRepeats(contour);
    const std::size_t n = p.size();
    if (n <= 2) {
        return {};
    }
    const double k = (1 - tension) / 6.0;
    BezierPath q(3 * n + 1);
    for (long i = 0; i < static_cast<long>(n); ++i) {
        const FixedPoint& prev = At(p, i - 1);
        const FixedPoint& cur = At(p, i);
        const FixedPoint& next = At(p, i + 1);
        const FixedPoint& after = At(p, i + 2);
        const auto i3 = static_cast<std::size_t>(3 * i);
        q[i3] = cur;
        q[i3 + 1] = Offset(cur, k * (double(next.X) - prev.X), k * (double(next.Y) - prev.Y));
        q[i3 + 2] =
            Offset(next, -(k * (double(after.X) - cur.X)), -(k * (double(after.Y) - cur.Y)));
    }
    q[3 * n] = p[0];
    return q;
}

BezierPath AdvancedPath(const FixedContour& contour, double tension, double radius, double bias)
{
    const FixedContour p = WithoutRepeats(contour);
    const std::size_t n = p.size();
    if (n <= 2) {
        return {};
    }
    const double k = (1 - tension) / 6.0;
    const double a1 = k * (1 + bias) * (1 - radius);
    const double a2 = k * (1 - bias) * (1 + radius);
    const double b1 = k * (1 + bias) * (1 + radius);
    const double b2 = k * (1 - bias) * (1 - radius);
    BezierPath q(3 * n + 1);
    for (long i = 0; i < static_cast<long>(n); ++i) {
        const FixedPoint& prev = At(p, i - 1);
        const FixedPoint& cur = At(p, i);
        const FixedPoint& next = At(p, i + 1);
        const FixedPoint& after = At(p, i + 2);
        const auto i3 = static_cast<std::size_t>(3 * i);
        q[i3] = cur;
        q[i3 + 1] = Offset(cur, a1 * (double(cur.X) - prev.X) + a2 * (double(next.X) - cur.X),
                           a1 * (double(cur.Y) - prev.Y) + a2 * (double(next.Y) - cur.Y));
        q[i3 + 2] = Offset(next, -(b1 * (double(next.X) - cur.X) + b2 * (double(after.X) - next.X)),
                           -(b1 * (double(next.Y) - cur.Y) + b2 * (double(after.Y) - next.Y)));
    }
    q[3 * n] = p[0];
    return q;
}
