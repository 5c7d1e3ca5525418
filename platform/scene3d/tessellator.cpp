/*
 * Turns closed 2D contours into indexed triangles through the GLU tessellator, and answers fill
 * questions with a winding count of its own. tessellate first copies every point into the result,
 * so the vertex data GLU passes back can simply be that point's index. The callbacks share a
 * TessState that collects the indices as GLU emits them, adds the points it makes where edges
 * cross, and flags any error. filledOnLeft probes just to the left of each contour's longest edge
 * through isFilled, which applies the fill rule to windingNumber.
 */
#include "platform/scene3d/tessellator.h"

#include <GL/glu.h>

#include <cmath>
#include <memory>

namespace orlanda::scene3d {

namespace {

// Passed to every callback as the polygon data: out receives the indices and crossing points, and
// failed records any GLU error.
struct TessState {
    Tessellation* out = nullptr;
    bool failed = false;
};

// Begin and end need no work, since the vertex stream alone is read, three indices to a triangle.
void GLAPIENTRY onBegin(GLenum, void*) {}

void GLAPIENTRY onVertex(void* vertex, void* data)
{
    auto* state = static_cast<TessState*>(data);
    // The vertex data is the point's index rather than a pointer, so it is cast back to an
    // integer.
    state->out->triangles.push_back(quint32(reinterpret_cast<quintptr>(vertex)));
}

void GLAPIENTRY onEnd(void*) {}

// Asking for edge flags makes GLU hand out separate triangles only (no fans or strips).
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}

// GLU makes a new vertex where edges cross. It is appended after the input points and its index is
// handed back, so later triangles refer to it like any other point. Only x and y are kept.
void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** outVertex, void* data)
{
    auto* state = static_cast<TessState*>(data);
    state->out->points.emplace_back(float(coords[0]), float(coords[1]));
    *outVertex = reinterpret_cast<void*>(quintptr(state->out->points.size() - 1));
}

void GLAPIENTRY onError(GLenum, void* data)
{
    // Any error marks the whole polygon as failed, and tessellate then returns no triangles.
    static_cast<TessState*>(data)->failed = true;
}

struct TessDeleter {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

// Twice the signed area of triangle abc, positive when c lies left of a→b (counter-clockwise).
// Example: a=(0,0), b=(1,0), c=(0,1) gives 1*1 - 0*0 = 1.
float signedArea(const QVector2D& a, const QVector2D& b, const QVector2D& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
}

} // namespace

Tessellation tessellate(const std::vector<std::vector<QVector2D>>& contours, FillRule rule)
{
    Tessellation result;
    for (const auto& contour : contours) {
        for (const QVector2D& p : contour) {
            // A single non-finite point empties the whole result, points included, before GLU sees
            // anything.
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return {};
            result.points.push_back(p);
        }
    }
    // The count is over all contours together; fewer than three points can make no triangle.
    if (result.points.size() < 3)
        return {};

    // Freed by TessDeleter on every return below.
    std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess)
        return {};
    TessState state;
    state.out = &result;
    using Callback = _GLUfuncptr;
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&onBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&onVertex));
    gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<Callback>(&onEnd));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&onEdgeFlag));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&onCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&onError));
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE,
                    rule == FillRule::OddEvenFill ? GLU_TESS_WINDING_ODD
                                                  : GLU_TESS_WINDING_NONZERO);
    // Every point lies in z = 0, so the normal is given rather than left for GLU to work out from
    // the points.
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

    // GLU keeps pointers to the coordinates until the polygon ends.
    std::vector<GLdouble> coords(result.points.size() * 3);
    gluTessBeginPolygon(tess.get(), &state);
    // index runs over the points in the same order they were copied into result.points, so the
    // vertex data matches the point's position there.
    size_t index = 0;
    for (const auto& contour : contours) {
        // An empty contour added no points above either, so skipping it keeps the indices aligned.
        if (contour.empty())
            continue;
        gluTessBeginContour(tess.get());
        for (size_t i = 0; i < contour.size(); ++i, ++index) {
            GLdouble* c = &coords[index * 3];
            c[0] = contour[i].x();
            c[1] = contour[i].y();
            c[2] = 0.0;
            gluTessVertex(tess.get(), c, reinterpret_cast<void*>(quintptr(index)));
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    // On an error, or a stream that is not whole triangles, the points are kept but no triangles
    // are returned.
    if (state.failed || result.triangles.size() % 3 != 0) {
        result.triangles.clear();
        return result;
    }
    // Keep every triangle counter-clockwise, whatever way GLU handed it out.
    for (size_t t = 0; t + 2 < result.triangles.size(); t += 3) {
        const QVector2D& a = result.points[result.triangles[t]];
        const QVector2D& b = result.points[result.triangles[t + 1]];
        const QVector2D& c = result.points[result.triangles[t + 2]];
        // Swapping the last two corners reverses the winding. Zero-area triangles are left as they
        // are.
        if (signedArea(a, b, c) < 0.0f)
            std::swap(result.triangles[t + 1], result.triangles[t + 2]);
    }
    return result;
}

// Each edge that crosses the point's horizontal line going upwards, with the point on its left,
// adds one; each that crosses going downwards, with the point on its right, subtracts one. The
// half-open test (a.y <= y < b.y) counts a vertex on the line only once. Example: the square
// (0,0),(1,0),(1,1),(0,1) and the point (0.5,0.5): only (1,0)→(1,1) counts, so the result is 1.
int windingNumber(const std::vector<std::vector<QVector2D>>& contours, const QVector2D& point)
{
    int winding = 0;
    for (const auto& contour : contours) {
        const size_t n = contour.size();
        for (size_t i = 0; i < n; ++i) {
            const QVector2D& a = contour[i];
            const QVector2D& b = contour[(i + 1) % n];
            if (a.y() <= point.y()) {
                if (b.y() > point.y() && signedArea(a, b, point) > 0.0f)
                    ++winding;
            } else if (b.y() <= point.y() && signedArea(a, b, point) < 0.0f) {
                --winding;
            }
        }
    }
    return winding;
}

bool isFilled(const std::vector<std::vector<QVector2D>>& contours, const QVector2D& point,
              FillRule rule)
{
    const int w = windingNumber(contours, point);
    // w % 2 is -1 for odd negative w, so the test is != 0.
    return rule == FillRule::OddEvenFill ? (w % 2) != 0 : w != 0;
}

std::vector<bool> filledOnLeft(const std::vector<std::vector<QVector2D>>& contours, FillRule rule)
{
    std::vector<bool> result;
    result.reserve(contours.size());
    for (const auto& contour : contours) {
        const size_t n = contour.size();
        // The closing edge from the last point back to the first is included in the search.
        size_t longest = 0;
        float longestLength = -1.0f;
        for (size_t i = 0; i < n; ++i) {
            const float length = (contour[(i + 1) % n] - contour[i]).lengthSquared();
            if (length > longestLength) {
                longestLength = length;
                longest = i;
            }
        }
        // A contour with no edge of nonzero length gives nothing to judge by, and counts as filled
        // on the left.
        if (n < 2 || longestLength <= 0.0f) {
            result.push_back(true);
            continue;
        }
        const QVector2D a = contour[longest], b = contour[(longest + 1) % n];
        const QVector2D along = b - a;
        // The edge turned 90° counter-clockwise, as long as the edge itself. Example: the edge
        // (0,0)→(2,0) gives left = (0,2), and the probe below lands at (1,0.002).
        const QVector2D left(-along.y(), along.x());
        // A step off the edge's middle small against the edge, large against rounding.
        const QVector2D probe = (a + b) * 0.5f + left * 1e-3f;
        result.push_back(isFilled(contours, probe, rule));
    }
    return result;
}

} // namespace orlanda::scene3d
