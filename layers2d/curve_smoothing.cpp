#include "layers2d/curve_smoothing.h"

#include <cmath>
#include <limits>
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

// A unit vector, as cos and sin of its angle.
struct Direction {
    double c = 1;
    double s = 0;
};

struct CornerGeometry {
    FixedPoint tangentA; // TA
    FixedPoint tangentC; // TC
    FixedPoint centre;   // O
    Direction start;     // of the arc's first end
    Direction end;       // of its last end
    Direction half;      // of half the sweep; a zero sine: no arc
};

// Everything follows from the unit vectors along the two sides: half their sum and half their
// difference are as long as the cosine and the sine of half the corner's angle, and their cross
// product tells which way it turns. The ends of the arc are the sides turned by a quarter, and
// the arc sweeps half a turn less the corner's angle.
CornerGeometry Geometry(FixedPoint a, FixedPoint b, FixedPoint c, double r)
{
    CornerGeometry g{b, b, b, {}, {}, {}};
    if (a == b || b == c || a == c) {
        return g;
    }
    // The sides from B, y up.
    const double ax = double(a.X) - b.X;
    const double ay = double(b.Y) - a.Y;
    const double cx = double(c.X) - b.X;
    const double cy = double(b.Y) - c.Y;
    // Both products round the same real number when the sides are parallel: exactly zero then.
    const double cross = cx * ay - cy * ax;
    if (cross == 0 && cx * ax + cy * ay > 0) {
        // A and C on the same ray from B: no corner to round (the tangent would be infinite).
        return g;
    }
    const double lengthA = std::sqrt(ax * ax + ay * ay);
    const double lengthC = std::sqrt(cx * cx + cy * cy);
    const Direction uA{ax / lengthA, ay / lengthA};
    const Direction uC{cx / lengthC, cy / lengthC};
    const double sumX = uA.c + uC.c;
    const double sumY = uA.s + uC.s;
    const double differenceX = uA.c - uC.c;
    const double differenceY = uA.s - uC.s;
    const double cosHalf = std::sqrt(sumX * sumX + sumY * sumY) / 2;
    const double sinHalf = std::sqrt(differenceX * differenceX + differenceY * differenceY) / 2;
    // Counter-clockwise from C's side to A's; a straight corner counts as turning so.
    const double turn = cross < 0 ? -1.0 : 1.0;
    const double t = std::abs(r * cosHalf / sinHalf);
    const double d = std::abs(r / sinHalf);
    if (!std::isfinite(t) || !std::isfinite(d)) {
        return g;
    }
    // The bisector: C's side turned by half the corner's angle.
    const double sinTurned = turn * sinHalf;
    const Direction m{uC.c * cosHalf - uC.s * sinTurned, uC.s * cosHalf + uC.c * sinTurned};
    g.tangentA = Offset(b, t * uA.c, -t * uA.s);
    g.tangentC = Offset(b, t * uC.c, -t * uC.s);
    g.centre = Offset(b, d * m.c, -d * m.s);
    g.start = {-turn * uA.s, turn * uA.c};
    g.end = {turn * uC.s, -turn * uC.c};
    g.half = {sinHalf, turn * cosHalf};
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

// Arcs are left out when |sweep| * 2r is under SmallestArc; a corner's half sweep is under a
// quarter turn, so it is enough to compare its sine with that of the least one.
double LeastHalfSweepSine(TFixed r)
{
    const double least = SmallestArc / (4.0 * r);
    return r > 0 && least < Pi / 2 ? std::sin(least) : std::numeric_limits<double>::infinity();
}

void Corner(BezierPath& path, FixedPoint a, FixedPoint b, FixedPoint c, TFixed r, double leastSine,
            bool withEnd)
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
    if (std::abs(g.half.s) >= leastSine) {
        AppendPiece(path, g.centre, r, r, ControlFactor(g.half), g.start, g.end);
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
    const double leastSine = LeastHalfSweepSine(radius);
    for (std::size_t i = 0; i + 2 < n; ++i) {
        Corner(path, p[i], p[i + 1], p[i + 2], radius, leastSine, true);
    }
    Corner(path, p[n - 2], p[n - 1], p[0], radius, leastSine, true);
    if (p[n - 1] == p[0]) {
        return path;
    }
    Corner(path, p[n - 1], p[0], p[1], radius, leastSine, false);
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
