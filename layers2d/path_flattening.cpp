#include "layers2d/path_flattening.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Where a point lies against the clip: the first true test wins.
enum ClipClass { Left = 0, Right = 1, Top = 2, Bottom = 3, Inside = 4 };

ClipClass Classify(const FixedPoint& p, const FixedRect& c)
{
    if (p.X > c.Right) {
        return Right;
    }
    if (p.Y > c.Bottom) {
        return Bottom;
    }
    if (p.X < c.Left) {
        return Left;
    }
    if (p.Y < c.Top) {
        return Top;
    }
    return Inside;
}

// Halving truncates toward zero; the sum is taken in 64 bits so it cannot overflow.
FixedPoint Mid(const FixedPoint& a, const FixedPoint& b)
{
    return {static_cast<TFixed>((std::int64_t(a.X) + b.X) / 2),
            static_cast<TFixed>((std::int64_t(a.Y) + b.Y) / 2)};
}

std::int64_t Manhattan(const FixedPoint& a, const FixedPoint& b)
{
    return std::llabs(std::int64_t(a.X) - b.X) + std::llabs(std::int64_t(a.Y) - b.Y);
}

class Flattener {
public:
    Flattener(const FixedRect& clip, std::vector<FixedPoint>& polyline)
        : clip_(clip), clipSet_(!(clip == FixedRect{})), polyline_(polyline)
    {
    }

    void Start(const FixedPoint& p0)
    {
        emitted_ = 1;
        polyline_.push_back(p0);
    }

    void Subdivide(const FixedPoint& p0, const FixedPoint& p1, const FixedPoint& p2,
                   const FixedPoint& p3)
    {
        if (p0 == p1 && p2 == p3) {
            Emit(p3);
            return;
        }
        if (clipSet_) {
            const ClipClass c = Classify(p0, clip_);
            if (c != Inside && Classify(p1, clip_) == c && Classify(p2, clip_) == c &&
                Classify(p3, clip_) == c) {
                Emit(p3);
                return;
            }
            // A piece lies within its control points' bounds. When those miss the clip (say
            // above it, reaching from left of it to right of it) nothing of the piece can
            // show, however the classes above fall, and its chord stays outside as well.
            if (OutsideClip(p0, p1, p2, p3)) {
                Emit(p3);
                return;
            }
        }
        if (!MayGrow()) {
            Emit(p3);
            return;
        }
        const FixedPoint l1 = Mid(p0, p1);
        const FixedPoint m = Mid(p1, p2);
        const FixedPoint r2 = Mid(p2, p3);
        const FixedPoint l2 = Mid(l1, m);
        const FixedPoint r1 = Mid(m, r2);
        const FixedPoint x = Mid(l2, r1);
        if (Manhattan(p0, l1) + Manhattan(l1, l2) + Manhattan(l2, x) > FlatnessTolerance) {
            Subdivide(p0, l1, l2, x);
        } else {
            Emit(x);
        }
        if (Manhattan(x, r1) + Manhattan(r1, r2) + Manhattan(r2, p3) > FlatnessTolerance) {
            Subdivide(x, r1, r2, p3);
        } else {
            Emit(p3);
        }
    }

private:
    bool OutsideClip(const FixedPoint& p0, const FixedPoint& p1, const FixedPoint& p2,
                     const FixedPoint& p3) const
    {
        const auto [minX, maxX] = std::minmax({p0.X, p1.X, p2.X, p3.X});
        const auto [minY, maxY] = std::minmax({p0.Y, p1.Y, p2.Y, p3.Y});
        return maxX < clip_.Left || minX > clip_.Right || maxY < clip_.Top ||
               minY > clip_.Bottom;
    }

    // Three points are emitted per piece; only the piece's end stays in the polyline.
    void Emit(const FixedPoint& end)
    {
        emitted_ += 3;
        polyline_.push_back(end);
    }

    // The buffer is due to grow when the emitted points reach half its capacity minus 4.
    bool MayGrow()
    {
        if (emitted_ < capacity_ / 2 - 4) {
            return true;
        }
        if (capacity_ + 512 > MaxFlattenBuffer) {
            return false;
        }
        capacity_ += 512;
        return true;
    }

    FixedRect clip_;
    bool clipSet_;
    std::vector<FixedPoint>& polyline_;
    std::int64_t emitted_ = 0;
    std::int64_t capacity_ = 512;
};

} // namespace

FlattenResult FlattenPath(const BezierPath& path, const FixedRect& clip)
{
    FlattenResult result;
    if (path.size() <= 1 || (path.size() - 1) % 3 != 0) {
        return result;
    }
    const ClipClass first = Classify(path.front(), clip);
    if (first != Inside) {
        bool allSame = true;
        for (const FixedPoint& p : path) {
            if (Classify(p, clip) != first) {
                allSame = false;
                break;
            }
        }
        if (allSame) {
            result.outsideClip = true;
            return result;
        }
    }
    result.polyline.reserve(path.size());
    Flattener flattener(clip, result.polyline);
    flattener.Start(path.front());
    for (std::size_t i = 0; i + 3 < path.size(); i += 3) {
        flattener.Subdivide(path[i], path[i + 1], path[i + 2], path[i + 3]);
    }
    return result;
}
