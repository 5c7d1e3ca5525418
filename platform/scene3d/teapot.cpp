#include "platform/scene3d/teapot.h"
#include "platform/scene3d/vector_math.h"

#include "platform/scene3d/teapot_data.h"

#include <algorithm>
#include <array>

namespace orlanda::scene3d {

namespace {

using teapot_data::Patch;

// The pot's own units: z up, height 3.15. Ours: y up, centred, kScale.
constexpr float kMiddleHeight = 1.575f;

// De Casteljau's construction: a row of equal control points gives exactly that point,
// and equal neighbours give a derivative of exactly zero, so poles and creases of the
// patches come out exact.
QVector3D bezier3(const QVector3D (&p)[4], float t)
{
    const QVector3D a = p[0] + (p[1] - p[0]) * t, b = p[1] + (p[2] - p[1]) * t,
                    c = p[2] + (p[3] - p[2]) * t;
    const QVector3D d = a + (b - a) * t, e = b + (c - b) * t;
    return d + (e - d) * t;
}

QVector3D derivative3(const QVector3D (&p)[4], float t)
{
    const QVector3D a = p[1] - p[0], b = p[2] - p[1], c = p[3] - p[2];
    const QVector3D d = a + (b - a) * t, e = b + (c - b) * t;
    return (d + (e - d) * t) * 3.0f;
}

struct PatchPoint {
    QVector3D position;
    QVector3D normal; // unnormalised, as the parameters run
};

PatchPoint evaluate(const std::array<QVector3D, 16>& c, float u, float v)
{
    QVector3D rows[4], columns[4];
    for (int i = 0; i < 4; ++i) {
        const QVector3D row[4] = {c[size_t(i * 4)], c[size_t(i * 4 + 1)], c[size_t(i * 4 + 2)],
                                  c[size_t(i * 4 + 3)]};
        const QVector3D column[4] = {c[size_t(i)], c[size_t(4 + i)], c[size_t(8 + i)],
                                     c[size_t(12 + i)]};
        rows[i] = bezier3(row, u);
        columns[i] = bezier3(column, v);
    }
    const QVector3D pu = derivative3(columns, u);
    const QVector3D pv = derivative3(rows, v);
    return {bezier3(rows, v), QVector3D::crossProduct(pu, pv)};
}

// At a corner where a whole row of control points coincides the derivative vanishes;
// a step into the patch gives the direction the surface takes there.
QVector3D normalAt(const std::array<QVector3D, 16>& c, float u, float v)
{
    QVector3D n = evaluate(c, u, v).normal;
    if (!n.isNull())
        return unit(n);
    const float step = 1e-2f;
    const float u2 = u + (u < 0.5f ? step : -step), v2 = v + (v < 0.5f ? step : -step);
    return unit(evaluate(c, u2, v2).normal);
}

QVector3D toScene(const QVector3D& p)
{
    return QVector3D(p.x(), p.z() - kMiddleHeight, -p.y()) * Teapot::kScale;
}

QVector3D toSceneDirection(const QVector3D& n)
{
    return QVector3D(n.x(), n.z(), -n.y());
}

void addPatch(MeshBuilder& builder, const Patch& patch, float mirrorX, float mirrorY, int divisions)
{
    std::array<QVector3D, 16> c;
    for (size_t k = 0; k < 16; ++k) {
        const auto& p = teapot_data::kPoints[size_t(patch.points[k])];
        c[k] = QVector3D(p[0] * mirrorX, p[1] * mirrorY, p[2]);
    }
    // A mirror image runs the other way round.
    const float side = mirrorX * mirrorY;

    const quint32 first = builder.vertexCount();
    for (int i = 0; i <= divisions; ++i) {
        const float v = float(i) / float(divisions);
        for (int j = 0; j <= divisions; ++j) {
            const float u = float(j) / float(divisions);
            const QVector3D normal = toSceneDirection(normalAt(c, u, v) * side);
            builder.addVertex(toScene(evaluate(c, u, v).position), normal, {u, v});
        }
    }
    const quint32 row = quint32(divisions + 1);
    for (int i = 0; i < divisions; ++i) {
        for (int j = 0; j < divisions; ++j) {
            const quint32 a = first + quint32(i) * row + quint32(j);
            builder.addOrientedQuad(a, a + 1, a + row + 1, a + row);
        }
    }
}

} // namespace

qint64 Teapot::meshSizeEstimate() const
{
    return qint64(kPatchCount) * (m_subdivisions + 1) * (m_subdivisions + 1);
}

void Teapot::setSubdivisions(int subdivisions)
{
    setShapeParam(m_subdivisions, std::clamp(subdivisions, 1, kMaxSubdivisions));
}

void Teapot::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    auto addCopies = [&](const Patch& patch) {
        for (float mirrorY : {1.0f, -1.0f}) {
            addPatch(builder, patch, 1.0f, mirrorY, m_subdivisions);
            if (patch.mirrorX)
                addPatch(builder, patch, -1.0f, mirrorY, m_subdivisions);
        }
    };
    for (const Patch& patch : teapot_data::kPatches)
        addCopies(patch);
    addCopies(teapot_data::kSeat);
}

} // namespace orlanda::scene3d
