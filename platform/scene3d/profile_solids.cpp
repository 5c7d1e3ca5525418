/*
 * Builds the solids shaped from node paths. ExtrusionSolid expands its closed contours into 2D
 * outlines, builds walls with addExtrudedWalls, and adds caps from a single tessellation.
 * NodePathSolid holds the shared node list, spline division and slice count, each with its limits.
 * PipeSolid sweeps a ring along the path: the rings follow frames carried from point to point, and
 * bends are mitred. RevolutionSolid turns a (radius, height) profile about the Y axis, with
 * optional cut faces where the turn is partial. Setters of whole node or contour lists call
 * geometryChanged, while single values go through setShapeParam.
 */
#include "platform/scene3d/profile_solids.h"
#include "platform/scene3d/vector_math.h"

#include "platform/scene3d/mesh_shapes.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/profile_geometry.h"
#include "platform/scene3d/spline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orlanda::scene3d {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

float clampSmoothAngle(float degrees)
{
    // The smoothing threshold is limited to 0..180 degrees, the range of angles between two
    // normals.
    return std::clamp(degrees, 0.0f, 180.0f);
}

std::vector<QVector3D> withoutRepeats(const std::vector<QVector3D>& points)
{
    std::vector<QVector3D> result;
    result.reserve(points.size());
    for (const QVector3D& p : points) {
        if (result.empty() || result.back() != p)
            result.push_back(p);
    }
    return result;
}

// Any unit vector at right angles to `v`.
QVector3D perpendicular(const QVector3D& v)
{
    // The helper axis is X unless v lies mostly along X, so the cross product never nears zero.
    // For example, v = (1,0,0) uses Y.
    const QVector3D axis = std::abs(v.x()) < 0.9f ? QVector3D(1, 0, 0) : QVector3D(0, 1, 0);
    return unit(QVector3D::crossProduct(v, axis));
}

} // namespace

// ExtrusionSolid

qint64 ExtrusionSolid::meshSizeEstimate() const
{
    // Counts the expected outline points: n for linear contours, n × division for splines. The
    // estimate is that sum times six.
    qint64 points = 0;
    for (const ExtrusionContour& c : m_contours) {
        const qint64 n = qint64(c.nodes.size());
        points += c.splineMode == SplineMode::Linear ? n : n * c.division;
    }
    return points * 6;
}

void ExtrusionSolid::setContours(std::vector<ExtrusionContour> contours)
{
    // Extra contours and nodes are cut off, and each division is clamped to 1..kMaxSplineDivision.
    if (contours.size() > size_t(kMaxContours))
        contours.resize(size_t(kMaxContours));
    for (ExtrusionContour& c : contours) {
        if (c.nodes.size() > size_t(kMaxProfileNodes))
            c.nodes.resize(size_t(kMaxProfileNodes));
        c.division = std::clamp(c.division, 1, kMaxSplineDivision);
    }
    m_contours = std::move(contours);
    geometryChanged();
}

void ExtrusionSolid::setContour(int index, const ExtrusionContour& contour)
{
    // An index equal to the current count appends. A negative index, or one past that, is ignored.
    if (index < 0 || index > int(m_contours.size()))
        return;
    // Going through setContours on a copy applies the same limits to the new contour.
    std::vector<ExtrusionContour> contours = m_contours;
    if (index == int(contours.size()))
        contours.push_back(contour);
    else
        contours[size_t(index)] = contour;
    setContours(std::move(contours));
}

void ExtrusionSolid::clearContours()
{
    m_contours.clear();
    geometryChanged();
}

void ExtrusionSolid::setMinSmoothAngle(float degrees)
{
    setShapeParam(m_minSmoothAngle, clampSmoothAngle(degrees));
}

void ExtrusionSolid::buildMesh(Mesh& mesh) const
{
    std::vector<Contour2D> outlines;
    for (const ExtrusionContour& c : m_contours) {
        Contour2D outline;
        for (const QVector3D& p : pathPoints(c.nodes, c.splineMode, c.division, true))
            outline.emplace_back(p.x(), p.y());
        outline = cleanContour(outline, true);
        // An outline needs three distinct points to enclose any area.
        if (outline.size() >= 3)
            outlines.push_back(std::move(outline));
    }
    // With no usable outline, the mesh is left untouched.
    if (outlines.empty())
        return;
    MeshBuilder builder(mesh);
    // Odd-even filling makes a contour nested inside another a hole.
    const FillRule rule = FillRule::OddEvenFill;
    if (m_outside) {
        addExtrudedWalls(builder, outlines, rule, 0.0f, m_height, m_normals == NormalsMode::Smooth,
                         m_minSmoothAngle);
    }
    if (m_start || m_stop) {
        const Tessellation fill = tessellate(outlines, rule);
        // The caps face away from each other. With height 2, the start cap at 0 faces -Z and the
        // stop cap at 2 faces +Z; a negative height swaps both.
        const bool upwards = m_height >= 0.0f;
        if (m_start)
            addFlatCap(builder, fill, 0.0f, !upwards);
        if (m_stop)
            addFlatCap(builder, fill, m_height, upwards);
    }
}

// NodePathSolid

void NodePathSolid::setNodes(std::vector<QVector3D> nodes)
{
    if (nodes.size() > size_t(kMaxProfileNodes))
        nodes.resize(size_t(kMaxProfileNodes));
    m_nodes = std::move(nodes);
    geometryChanged();
}

void NodePathSolid::addNode(const QVector3D& node)
{
    // Unlike setNodes, which truncates, addNode ignores nodes once the list is full.
    if (m_nodes.size() >= size_t(kMaxProfileNodes))
        return;
    m_nodes.push_back(node);
    geometryChanged();
}

void NodePathSolid::clearNodes()
{
    m_nodes.clear();
    geometryChanged();
}

void NodePathSolid::setDivision(int division)
{
    setShapeParam(m_division, std::clamp(division, 1, kMaxSplineDivision));
}

void NodePathSolid::setSlices(int slices)
{
    setShapeParam(m_slices, std::clamp(slices, 3, kMaxSlices));
}

qint64 NodePathSolid::pathPointEstimate() const
{
    const qint64 n = qint64(m_nodes.size());
    // A spline estimate adds one point to n × division.
    return m_splineMode == SplineMode::Linear ? n : n * m_division + 1;
}

// PipeSolid

qint64 PipeSolid::meshSizeEstimate() const
{
    // Scales the estimated path points by the ring size slices + 1, allowing for both wall passes
    // and the two caps.
    return (pathPointEstimate() * 2 + 4) * (slices() + 1);
}

void PipeSolid::setRadius(float radius)
{
    setShapeParam(m_radius, std::max(radius, 0.0f));
}

void PipeSolid::buildMesh(Mesh& mesh) const
{
    const std::vector<QVector3D> points =
        withoutRepeats(pathPoints(nodes(), splineMode(), division(), false));
    const size_t n = points.size();
    // A pipe needs two distinct points and a positive radius.
    if (n < 2 || m_radius <= 0.0f)
        return;

    // Frames carried along the path without twisting (parallel transport).
    std::vector<QVector3D> tangent(n), normal(n), binormal(n);
    for (size_t k = 0; k < n; ++k) {
        const QVector3D in = k > 0 ? unit(points[k] - points[k - 1]) : QVector3D();
        const QVector3D out = k + 1 < n ? unit(points[k + 1] - points[k]) : QVector3D();
        // The tangent bisects the incoming and outgoing directions. At the path ends one of the
        // two is null, so the other is used as it stands.
        QVector3D t = unit(in + out);
        if (t.isNull())
            t = out.isNull() ? in : out; // a turn back on itself
        tangent[k] = t;
        QVector3D nk =
            k == 0 ? perpendicular(t) : normal[k - 1] - t * QVector3D::dotProduct(normal[k - 1], t);
        // The fallback handles a previous normal parallel to the new tangent.
        if (nk.lengthSquared() < 1e-12f)
            nk = perpendicular(t);
        normal[k] = unit(nk);
        // The binormal completes a right-handed frame with t and the normal.
        binormal[k] = QVector3D::crossProduct(t, normal[k]);
    }
    // At a bend the ring lies in the plane halfway between the two pieces; stretching it
    // along the bend keeps the pieces round (a mitre joint).
    std::vector<QVector3D> bendAxis(n);
    std::vector<float> stretch(n, 1.0f);
    for (size_t k = 1; k + 1 < n; ++k) {
        const QVector3D in = unit(points[k] - points[k - 1]);
        const QVector3D out = unit(points[k + 1] - points[k]);
        // Because the tangent is the bisector, this is the cosine of half the bend. A 90-degree
        // bend gives about 0.707 and a stretch of about 1.414.
        const float halfCos = QVector3D::dotProduct(tangent[k], in);
        const QVector3D bend = out - in;
        // The bend direction is projected into the ring's plane, and the ring is stretched along
        // it.
        bendAxis[k] = unit(bend - tangent[k] * QVector3D::dotProduct(bend, tangent[k]));
        if (!bendAxis[k].isNull() && halfCos > 0.0f)
            stretch[k] = std::min(1.0f / halfCos, 4.0f); // very sharp turns stay bounded
    }
    const int slices = this->slices();
    auto ringDirection = [&](size_t k, int j) {
        const CircleStep s = circleStep(j, slices);
        return normal[k] * s.cos + binormal[k] * s.sin;
    };
    auto ringPoint = [&](size_t k, int j) {
        const QVector3D d = ringDirection(k, j);
        // Only the component of d along the bend axis is scaled, so the ring becomes an ellipse.
        const QVector3D along = bendAxis[k] * QVector3D::dotProduct(d, bendAxis[k]);
        return points[k] + (d + along * (stretch[k] - 1.0f)) * m_radius;
    };

    MeshBuilder builder(mesh);
    // The outer and inner walls are separate vertex sets, so they can take opposite normals d and
    // -d.
    for (bool inside : {false, true}) {
        if (inside ? !m_inside : !m_outside)
            continue;
        const quint32 first = builder.vertexCount();
        for (size_t k = 0; k < n; ++k) {
            for (int j = 0; j <= slices; ++j) {
                const QVector3D d = ringDirection(k, j);
                // u runs around the ring and v runs along the path by point index.
                builder.addVertex(ringPoint(k, j), inside ? -d : d,
                                  {float(j) / float(slices), float(k) / float(n - 1)});
            }
        }
        const quint32 row = quint32(slices + 1);
        for (size_t k = 0; k + 1 < n; ++k) {
            for (int j = 0; j < slices; ++j) {
                const quint32 a = first + quint32(k) * row + quint32(j);
                builder.addOrientedQuad(a, a + row, a + row + 1, a + 1);
            }
        }
    }
    for (bool stop : {false, true}) {
        if (stop ? !m_stop : !m_start)
            continue;
        // The start cap faces back along the first tangent and the stop cap forward along the
        // last. Each is a fan around its centre point.
        const size_t k = stop ? n - 1 : 0;
        const QVector3D facing = stop ? tangent[k] : -tangent[k];
        const quint32 center = builder.addVertex(points[k], facing, {0.5f, 0.5f});
        const quint32 ring = builder.vertexCount();
        // The last of the slices + 1 ring vertices repeats the first position, so the texture
        // circle closes.
        for (int j = 0; j <= slices; ++j) {
            const CircleStep s = circleStep(j, slices);
            builder.addVertex(ringPoint(k, j), facing, {0.5f + 0.5f * s.cos, 0.5f + 0.5f * s.sin});
        }
        for (int j = 0; j < slices; ++j)
            builder.addOrientedTriangle(center, ring + quint32(j), ring + quint32(j) + 1);
    }
}

// RevolutionSolid

qint64 RevolutionSolid::meshSizeEstimate() const
{
    // Wall strips take two vertices per column of slices + 1, and the caps add about two per path
    // point.
    return pathPointEstimate() * 2 * (slices() + 1) + 2 * pathPointEstimate();
}

void RevolutionSolid::setMinSmoothAngle(float degrees)
{
    setShapeParam(m_minSmoothAngle, clampSmoothAngle(degrees));
}

float RevolutionSolid::sweep() const
{
    // The sweep is clamped to one turn either way: start 0 and stop 450 gives 360.
    return std::clamp(m_stopAngle - m_startAngle, -360.0f, 360.0f);
}

void RevolutionSolid::buildMesh(Mesh& mesh) const
{
    // The profile as (radius, height).
    const std::vector<QVector3D> nodes = this->nodes();
    // A profile counts as closed only with three or more nodes whose first and last match.
    const bool closed = nodes.size() >= 3 && nodes.front() == nodes.back();
    Contour2D profile;
    for (const QVector3D& p : pathPoints(nodes, splineMode(), division(), false))
        profile.emplace_back(p.z(), p.y());
    profile = cleanContour(profile, closed);
    const size_t n = profile.size();
    if (n < 2)
        return;

    std::vector<QVector2D> normals = segmentNormals(profile, closed, false);
    // Face away from the axis on the whole, whichever way the profile was drawn.
    double outwards = 0.0;
    for (size_t i = 0; i < normals.size(); ++i) {
        const QVector2D& p = profile[i];
        const QVector2D& q = profile[(i + 1) % n];
        outwards += double(normals[i].x()) * double(p.x() + q.x()) * double((q - p).length());
    }
    if (outwards < 0.0) {
        for (QVector2D& v : normals)
            v = -v;
    }
    const std::vector<SegmentEndNormals> ends =
        smoothedEndNormals(normals, closed, m_normals == NormalsMode::Smooth, m_minSmoothAngle);

    const float sweep = this->sweep();
    // Only |sweep| = 360 counts as a full turn, because of the clamp.
    const bool fullTurn = std::abs(sweep) >= 360.0f;
    const int steps = slices();
    auto angleAt = [&](int j) {
        // The last column reuses angle 0 so the seam closes without float drift.
        if (fullTurn && j == steps)
            j = 0; // close the seam exactly
        return (m_startAngle + sweep * float(j) / float(steps)) * kDegrees;
    };
    auto turned = [](const QVector2D& v, float angle, float y) {
        // Rotates a radius about Y while keeping the height: angle 0 points along +Z, 90 degrees
        // along +X. Normals are turned the same way.
        return QVector3D(v.x() * std::sin(angle), y, v.x() * std::cos(angle));
    };

    MeshBuilder builder(mesh);
    if (m_outside) {
        // Each segment gets its own strip, so its end normals stay separate from its neighbours'.
        for (size_t i = 0; i < normals.size(); ++i) {
            const QVector2D& p = profile[i];
            const QVector2D& q = profile[(i + 1) % n];
            const quint32 first = builder.vertexCount();
            for (int j = 0; j <= steps; ++j) {
                const float a = angleAt(j);
                const float u = float(j) / float(steps);
                builder.addVertex(turned(p, a, p.y()), turned(ends[i].start, a, ends[i].start.y()),
                                  {u, float(i) / float(n)});
                builder.addVertex(turned(q, a, q.y()), turned(ends[i].end, a, ends[i].end.y()),
                                  {u, float(i + 1) / float(n)});
            }
            for (int j = 0; j < steps; ++j) {
                // Vertices alternate p, q per column: a and a + 1 form column j, a + 2 and a + 3
                // form column j + 1.
                const quint32 a = first + quint32(2 * j);
                builder.addOrientedQuad(a, a + 1, a + 3, a + 2);
            }
        }
    }
    // Cut faces exist only for a partial turn and a profile of at least three points.
    if (!fullTurn && (m_start || m_stop) && n >= 3) {
        const Tessellation fill = tessellate({profile}, FillRule::OddEvenFill);
        const float direction = sweep >= 0.0f ? 1.0f : -1.0f;
        for (bool stop : {false, true}) {
            if (stop ? !m_stop : !m_start)
                continue;
            const float a = angleAt(stop ? steps : 0);
            // The way the turn moves at that angle; the cut faces out of the solid.
            const QVector3D travel = QVector3D(std::cos(a), 0.0f, -std::sin(a)) * direction;
            const QVector3D facing = stop ? travel : -travel;
            const quint32 first = builder.vertexCount();
            for (const QVector2D& p : fill.points)
                builder.addVertex(turned(p, a, p.y()), facing, p);
            for (size_t t = 0; t + 2 < fill.triangles.size(); t += 3) {
                builder.addOrientedTriangle(first + fill.triangles[t],
                                            first + fill.triangles[t + 1],
                                            first + fill.triangles[t + 2]);
            }
        }
    }
}

} // namespace orlanda::scene3d
