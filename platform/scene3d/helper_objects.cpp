/*
 * Builds the line and triangle meshes of the helper objects and keeps their settings in range as
 * they are set. Each buildMesh fills a Mesh through a MeshBuilder. Each meshSizeEstimate counts
 * two per line segment from the same counts the build uses, so it can be called without building.
 * Lines keeps its mark material in step with NodeColor, so the triangles of the node marks take
 * that colour.
 */
#include "platform/scene3d/helper_objects.h"

#include "platform/scene3d/mesh_shapes.h"
#include "platform/scene3d/spline.h"

#include <algorithm>
#include <cmath>

namespace orlanda::scene3d {

namespace {

// Upper bound for LineWidth of grids and lines; widths are clamped to 0..100.
constexpr float kMaxLineWidth = 100.0f;

} // namespace

void DummyCube::setCubeSize(float size)
{
    // A negative size becomes 0, which gives a cube whose edges all have zero length.
    setShapeParam(m_cubeSize, std::max(size, 0.0f));
}

void DummyCube::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    const float h = m_cubeSize * 0.5f;
    // Each edge runs along one axis from -h to h, at one of the four (a, b) corners of the other
    // two axes: 3 axes × 4 = 12 lines, the 24 points the header's estimate gives.
    for (int axis = 0; axis < 3; ++axis) {
        for (float a : {-h, h}) {
            for (float b : {-h, h}) {
                QVector3D from, to;
                from[axis] = -h;
                to[axis] = h;
                from[(axis + 1) % 3] = to[(axis + 1) % 3] = a;
                from[(axis + 2) % 3] = to[(axis + 2) % 3] = b;
                builder.addLine(from, to);
            }
        }
    }
}

std::vector<float> XYZGrid::axisValues(int axis) const
{
    const Range& r = m_range[axis];
    std::vector<float> values{r.min};
    // Written as negated comparisons so that a NaN step or bound also falls back to just min.
    if (!(r.step > 0.0f) || !(r.max > r.min))
        return values;
    // A small tolerance keeps the last line when max - min is a whole number of steps
    // that rounding puts a hair short.
    const double count = std::floor(double(r.max - r.min) / double(r.step) + 1e-4);
    // Caps the count at kMaxValuesPerAxis, min included. Example: min -1, max 1, step 0.1: 2 / 0.1
    // comes out about 19.9999997, plus the tolerance floors to 20, giving 21 values from -1 to 1.
    const int n = int(std::min(count, double(kMaxValuesPerAxis - 1)));
    for (int i = 1; i <= n; ++i)
        values.push_back(r.min + float(i) * r.step);
    return values;
}

qint64 XYZGrid::meshSizeEstimate() const
{
    const qint64 n[3] = {qint64(axisValues(0).size()), qint64(axisValues(1).size()),
                         qint64(axisValues(2).size())};
    qint64 lines = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (m_lines[axis])
            lines += n[(axis + 1) % 3] * n[(axis + 2) % 3];
    }
    // Example with the defaults: Y gives 1 value, X and Z give 21 each. X lines are 1 × 21, Z
    // lines are 21 × 1, so 42 lines and an estimate of 84.
    return 2 * lines;
}

void XYZGrid::setLineWidth(float width)
{
    setParam(m_lineWidth, std::clamp(width, 0.0f, kMaxLineWidth));
}

void XYZGrid::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    const std::vector<float> values[3] = {axisValues(0), axisValues(1), axisValues(2)};
    for (int axis = 0; axis < 3; ++axis) {
        if (!m_lines[axis])
            continue;
        // Lines parallel to this axis sit at every pair of values of the other two axes.
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        const float from = m_range[axis].min;
        // When max is below min the lines shrink to zero length at min instead of running
        // backwards.
        const float to = std::max(m_range[axis].max, from);
        for (float v1 : values[a1]) {
            for (float v2 : values[a2]) {
                QVector3D p, q;
                p[axis] = from;
                q[axis] = to;
                p[a1] = q[a1] = v1;
                p[a2] = q[a2] = v2;
                builder.addLine(p, q);
            }
        }
    }
}

Lines::Lines()
{
    // m_nodeColor is already initialised here, so the mark material starts with the default
    // NodeColor on both faces.
    m_nodeMaterial.front.diffuse = m_nodeMaterial.front.ambient = m_nodeColor;
    m_nodeMaterial.back = m_nodeMaterial.front;
}

qint64 Lines::meshSizeEstimate() const
{
    const qint64 n = qint64(m_nodes.size());
    // Linear paths go through the nodes as they are, and smoothed paths are counted as n ×
    // Division points. Example: 5 linear nodes with cube marks give 2 × 5 + 5 × 90 = 460.
    const qint64 linePoints = m_splineMode == SplineMode::Linear ? n : n * m_division;
    const qint64 markVertices = m_nodesAspect == NodesAspect::None ? 0 : 90;
    return 2 * linePoints + n * markVertices;
}

ResolvedMaterial Lines::resolvedMaterial() const
{
    return {&m_nodeMaterial, nullptr};
}

void Lines::setNodes(std::vector<QVector3D> nodes)
{
    // Extra nodes are cut off rather than the whole list being refused.
    if (nodes.size() > size_t(kMaxNodes))
        nodes.resize(size_t(kMaxNodes));
    m_nodes = std::move(nodes);
    geometryChanged();
}

void Lines::addNode(const QVector3D& node)
{
    // At the limit a new node is dropped without notice.
    if (m_nodes.size() >= size_t(kMaxNodes))
        return;
    m_nodes.push_back(node);
    geometryChanged();
}

void Lines::setNode(int index, const QVector3D& node)
{
    // An out-of-range index is ignored and sends no geometry change.
    if (index < 0 || size_t(index) >= m_nodes.size())
        return;
    m_nodes[size_t(index)] = node;
    geometryChanged();
}

void Lines::clearNodes()
{
    m_nodes.clear();
    geometryChanged();
}

void Lines::setLineWidth(float width)
{
    setParam(m_lineWidth, std::clamp(width, 0.0f, kMaxLineWidth));
}

void Lines::setNodeColor(const QVector4D& color)
{
    // Ambient and diffuse both take the colour, and the back face copies the front, so the marks
    // look the same from either side.
    m_nodeMaterial.front.diffuse = m_nodeMaterial.front.ambient = color;
    m_nodeMaterial.back = m_nodeMaterial.front;
    setParam(m_nodeColor, color);
}

void Lines::setNodeSize(float size)
{
    setShapeParam(m_nodeSize, std::max(size, 0.0f));
}

void Lines::setDivision(int division)
{
    setShapeParam(m_division, std::clamp(division, 1, kMaxSplineDivision));
}

void Lines::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    // Segments join consecutive path points, so a path with fewer than two points adds no segment.
    const std::vector<QVector3D> points = pathPoints(m_nodes, m_splineMode, m_division, false);
    for (size_t i = 1; i < points.size(); ++i)
        builder.addLine(points[i - 1], points[i]);
    // A zero NodeSize draws no marks at all.
    if (m_nodeSize <= 0.0f)
        return;
    for (const QVector3D& node : m_nodes) {
        switch (m_nodesAspect) {
        case NodesAspect::None:
            break;
        case NodesAspect::Cube:
            addBox(builder, node, QVector3D(m_nodeSize, m_nodeSize, m_nodeSize));
            break;
        case NodesAspect::Sphere:
            // NodeSize is the mark's full width, so the radius is half of it.
            addUvSphere(builder, node, m_nodeSize * 0.5f, 8, 6);
            break;
        case NodesAspect::Dodecahedron:
            addDodecahedron(builder, node, m_nodeSize * 0.5f);
            break;
        }
    }
}

} // namespace orlanda::scene3d
