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

// A unit vector, as cos and sin of its angle.
struct Direction {
    double c = 1;
    double s = 0;
};

// The direction from b to p in the y-up sense of the angles.
Direction Towards(FixedPoint b, FixedPoint p)
{
    const double x = double(p.X) - b.X;
    const double y = double(b.Y) - p.Y;
    const double length = std::sqrt(x * x + y * y);
    return {x / length, y / length};
}

struct CornerGeometry {
    FixedPoint tangentA; // TA
    FixedPoint tangentC; // TC
    FixedPoint centre;   // O
    double from = 0;     // theta0
    double to = 0;       // theta1
    Direction start;     // of theta0
    Direction end;       // of theta1
    Direction half;      // of half the sweep
};

// The angles of the arc and of its centre follow from those of the two sides: the ends
// are the sides turned by a quarter, and one sine and cosine of half the corner's angle
// give the tangent length, the centre's distance and the arc's half sweep.
CornerGeometry Geometry(FixedPoint a, FixedPoint b, FixedPoint c, double r)
{
    CornerGeometry g{b, b, b, 0, 0, {}, {}, {}};
    if (a == b || b == c || a == c) {
        return g;
    }
    const double alphaA = PositiveAngle(std::atan2(double(b.Y) - a.Y, double(a.X) - b.X));
    const double alphaC = PositiveAngle(std::atan2(double(b.Y) - c.Y, double(c.X) - b.X));
    const double delta = alphaA - alphaC;
    const double sigma = Sign(delta);
    const double cosHalf = std::cos(delta / 2);
    const double sinHalf = std::sin(delta / 2);
    const double t = std::abs(r * cosHalf / sinHalf);
    const double d = std::abs(r / sinHalf);
    if (!std::isfinite(t) || !std::isfinite(d)) {
        // A and C on the same ray from B: no corner to round (the tangent would be infinite).
        return g;
    }
    const Direction uA = Towards(b, a);
    const Direction uC = Towards(b, c);
    // The bisector lies within the corner: half the angle from C's side, turned by half a
    // turn when the sides are more than half a turn apart.
    const bool wide = std::abs(delta) > Pi;
    const double cosM = wide ? -cosHalf : cosHalf;
    const double sinM = wide ? -sinHalf : sinHalf;
    const Direction m{uC.c * cosM - uC.s * sinM, uC.s * cosM + uC.c * sinM};
    g.tangentA = Offset(b, t * uA.c, -t * uA.s);
    g.tangentC = Offset(b, t * uC.c, -t * uC.s);
    g.centre = Offset(b, d * m.c, -d * m.s);
    g.from = std::abs(delta) < Pi ? alphaA + sigma * Pi / 2 : alphaA - sigma * Pi / 2;
    g.to = g.from + sigma * (Pi - std::abs(delta));
    const double turn = std::abs(delta) < Pi ? sigma : -sigma;
    g.start = {-turn * uA.s, turn * uA.c};
    g.end = {turn * uC.s, -turn * uC.c};
    g.half = {std::abs(sinHalf), sigma * cosHalf};
    return g;
}

// One bezier piece of an arc under half a turn, from the directions of its ends and the
// factor of its control points.
void AppendPiece(BezierPath& path, FixedPoint centre, TFixed rx, TFixed ry, double k,
                 Direction from, Direction to)
{
    path.push_back(Offset(centre, rx * (from.c - from.s * k), -(ry * (from.s + from.c * k))));
    path.push_back(Offset(centre, rx * (to.c + to.s * k), -(ry * (to.s - to.c * k))));
    path.push_back(Offset(centre, rx * to.c, -(ry * to.s)));
}

double ControlFactor(Direction half)
{
    return 4.0 / 3.0 * (1 - half.c) / half.s;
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
    const double sweep = g.to - g.from;
    if (std::abs(sweep) < Pi) {
        if (std::abs(sweep) * (2.0 * r) >= SmallestArc) {
            AppendPiece(path, g.centre, r, r, ControlFactor(g.half), g.start, g.end);
        }
    } else {
        AppendArc(path, g.centre, r, r, g.from, g.to);
    }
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
    // Halved until each piece is under half a turn; all pieces are alike, so each next end
    // is the last one turned by a fixed rotation.
    double piece = sweep;
    std::size_t pieces = 1;
    while (std::abs(piece) >= Pi) {
        piece /= 2;
        pieces *= 2;
    }
    if (std::abs(piece) * (double(rx) + double(ry)) < SmallestArc) {
        return;
    }
    const Direction half{std::cos(piece / 2), std::sin(piece / 2)};
    const Direction step{half.c * half.c - half.s * half.s, 2 * half.s * half.c};
    const double k = ControlFactor(half);
    Direction start{std::cos(from), std::sin(from)};
    if (path.empty()) {
        path.push_back(Offset(centre, rx * start.c, -(ry * start.s)));
    }
    for (std::size_t i = 1; i <= pieces; ++i) {
        // The last end exactly where it is asked for, whatever rounding gathered on the way.
        const Direction end = i == pieces ? Direction{std::cos(to), std::sin(to)}
                                          : Direction{start.c * step.c - start.s * step.s,
                                                      start.s * step.c + start.c * step.s};
        AppendPiece(path, centre, rx, ry, k, start, end);
        start = end;
    }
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
