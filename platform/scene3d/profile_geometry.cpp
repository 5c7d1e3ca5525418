/*
 * Shared helpers for turning 2D outlines into wall strips and flat caps. Outlines go through
 * cleanContour first, then segmentNormals gives one perpendicular per segment. smoothedEndNormals
 * turns those into per-end normals, averaging neighbours that meet at shallow angles.
 * addExtrudedWalls uses the end normals to emit one quad per segment between two heights, and
 * addFlatCap places an already tessellated outline at one height.
 */
#include "platform/scene3d/profile_geometry.h"
#include "platform/scene3d/vector_math.h"

#include <cmath>
#include <numbers>

namespace orlanda::scene3d {

Contour2D cleanContour(const Contour2D& points, bool closed)
{
    Contour2D clean;
    clean.reserve(points.size());
    for (const QVector2D& p : points) {
        // Only consecutive duplicates are dropped; the same point appearing again later is kept.
        if (clean.empty() || clean.back() != p)
            clean.push_back(p);
    }
    if (closed) {
        // For closed contours, trailing copies of the first point go, so A,B,C,A becomes A,B,C.
        // The size check keeps a lone point.
        while (clean.size() > 1 && clean.back() == clean.front())
            clean.pop_back();
    }
    return clean;
}

std::vector<QVector2D> segmentNormals(const Contour2D& path, bool closed, bool left)
{
    const size_t n = path.size();
    // A closed path has n segments and an open one n - 1. An empty path gives none rather than
    // underflowing.
    const size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
    std::vector<QVector2D> normals(segments);
    for (size_t i = 0; i < segments; ++i) {
        // The modulo wraps the closing segment of a closed path back to point 0.
        const QVector2D d = path[(i + 1) % n] - path[i];
        // This is d turned clockwise: d = (1,0) gives right = (0,-1).
        const QVector2D right(d.y(), -d.x());
        normals[i] = unit(left ? -right : right);
    }
    return normals;
}

std::vector<SegmentEndNormals> smoothedEndNormals(const std::vector<QVector2D>& normals,
                                                  bool closed, bool smooth, float smoothDegrees)
{
    const size_t n = normals.size();
    // The threshold is a cosine: 30 degrees gives about 0.866, and neighbours whose dot product
    // falls below it keep a sharp edge.
    const float limit = std::cos(smoothDegrees * std::numbers::pi_v<float> / 180.0f);
    auto joined = [&](const QVector2D& own, const QVector2D& other) {
        // A null neighbour comes from a zero-length segment, and blending with it is never done.
        if (!smooth || other.isNull() || QVector2D::dotProduct(own, other) < limit)
            return own;
        const QVector2D sum = own + other;
        // Opposite normals sum to zero, so the segment keeps its own normal instead of a null one.
        return sum.isNull() ? own : unit(sum);
    };
    std::vector<SegmentEndNormals> ends(n);
    for (size_t i = 0; i < n; ++i) {
        // The ends of an open path have no neighbour and keep the segment's own normal.
        const bool hasPrevious = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        ends[i].start = hasPrevious ? joined(normals[i], normals[(i + n - 1) % n]) : normals[i];
        ends[i].end = hasNext ? joined(normals[i], normals[(i + 1) % n]) : normals[i];
    }
    return ends;
}

void addExtrudedWalls(MeshBuilder& builder, const std::vector<Contour2D>& contours, FillRule rule,
                      float z0, float z1, bool smooth, float smoothDegrees)
{
    // A zero height gives no walls.
    if (z0 == z1)
        return;
    const std::vector<bool> insideOnLeft = filledOnLeft(contours, rule);
    for (size_t c = 0; c < contours.size(); ++c) {
        const Contour2D& contour = contours[c];
        const size_t n = contour.size();
        // A contour with fewer than two points has no segment to extrude.
        if (n < 2)
            continue;
        // Outwards is away from the filled side.
        const std::vector<QVector2D> normals = segmentNormals(contour, true, !insideOnLeft[c]);
        const std::vector<SegmentEndNormals> ends =
            smoothedEndNormals(normals, true, smooth, smoothDegrees);
        // u accumulates arc length, so the texture runs on without jumps around each contour. v is
        // 0 at z0 and 1 at z1.
        float travelled = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const QVector2D& p = contour[i];
            const QVector2D& q = contour[(i + 1) % n];
            const float length = (q - p).length();
            const float u0 = travelled, u1 = travelled + length;
            travelled = u1;
            const QVector3D n0(ends[i].start, 0.0f), n1(ends[i].end, 0.0f);
            // Each segment gets four vertices of its own, so its end normals can differ from its
            // neighbour's and leave a hard edge.
            const quint32 a = builder.addVertex({p, z0}, n0, {u0, 0.0f});
            const quint32 b = builder.addVertex({q, z0}, n1, {u1, 0.0f});
            const quint32 d = builder.addVertex({q, z1}, n1, {u1, 1.0f});
            const quint32 e = builder.addVertex({p, z1}, n0, {u0, 1.0f});
            builder.addOrientedQuad(a, b, d, e);
        }
    }
}

void addFlatCap(MeshBuilder& builder, const Tessellation& fill, float z, bool facingPlusZ)
{
    if (fill.triangles.empty())
        return;
    const quint32 first = builder.vertexCount();
    const QVector3D normal(0.0f, 0.0f, facingPlusZ ? 1.0f : -1.0f);
    for (const QVector2D& p : fill.points)
        builder.addVertex({p, z}, normal, p);
    // The t + 2 bound ignores a trailing incomplete triple.
    for (size_t t = 0; t + 2 < fill.triangles.size(); t += 3) {
        const quint32 a = first + fill.triangles[t];
        const quint32 b = first + fill.triangles[t + 1];
        const quint32 c = first + fill.triangles[t + 2];
        // For -Z the second and third indices are swapped, reversing the winding.
        if (facingPlusZ)
            builder.addTriangle(a, b, c);
        else
            builder.addTriangle(a, c, b);
    }
}

} // namespace orlanda::scene3d
