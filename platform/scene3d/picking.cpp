#include "platform/scene3d/picking.h"

#include <QVector4D>

#include <algorithm>
#include <array>
#include <limits>

namespace orlanda::scene3d {

namespace {

// The six planes that bound the picked part of the view, in clip space: a point p is
// inside when dot(plane, p) >= 0 for all of them.
using Planes = std::array<QVector4D, 6>;

Planes pickPlanes(const QSize& viewport, const QRect& rect)
{
    const float width = float(std::max(viewport.width(), 1));
    const float height = float(std::max(viewport.height(), 1));
    const QRect r = rect.normalized();
    // Pixel columns left..right cover [left, right + 1); rows count downwards.
    const float x0 = 2.0f * float(r.left()) / width - 1.0f;
    const float x1 = 2.0f * float(r.right() + 1) / width - 1.0f;
    const float y0 = 1.0f - 2.0f * float(r.bottom() + 1) / height;
    const float y1 = 1.0f - 2.0f * float(r.top()) / height;
    return {{
        {1.0f, 0.0f, 0.0f, -x0},  // x >= x0 w
        {-1.0f, 0.0f, 0.0f, x1},  // x <= x1 w
        {0.0f, 1.0f, 0.0f, -y0},  // y >= y0 w
        {0.0f, -1.0f, 0.0f, y1},  // y <= y1 w
        {0.0f, 0.0f, 1.0f, 1.0f}, // z >= -w (near)
        {0.0f, 0.0f, -1.0f, 1.0f} // z <= w (far)
    }};
}

// Clips a convex polygon (in clip space) against the planes; returns the smallest w of
// what is left (the depth in front of the camera), or infinity when nothing is.
float nearestInside(std::vector<QVector4D> polygon, const Planes& planes)
{
    std::vector<QVector4D> next;
    for (const QVector4D& plane : planes) {
        next.clear();
        const size_t n = polygon.size();
        for (size_t i = 0; i < n; ++i) {
            const QVector4D& a = polygon[i];
            const QVector4D& b = polygon[(i + 1) % n];
            const float da = QVector4D::dotProduct(plane, a);
            const float db = QVector4D::dotProduct(plane, b);
            if (da >= 0.0f)
                next.push_back(a);
            if ((da >= 0.0f) != (db >= 0.0f) && n > 1)
                next.push_back(a + (b - a) * (da / (da - db)));
        }
        polygon.swap(next);
        if (polygon.empty())
            return std::numeric_limits<float>::infinity();
    }
    float nearest = std::numeric_limits<float>::infinity();
    for (const QVector4D& p : polygon)
        nearest = std::min(nearest, p.w());
    return nearest;
}

bool outsideOnePlane(const std::array<QVector4D, 8>& corners, const Planes& planes)
{
    for (const QVector4D& plane : planes) {
        bool allOutside = true;
        for (const QVector4D& c : corners)
            allOutside = allOutside && QVector4D::dotProduct(plane, c) < 0.0f;
        if (allOutside)
            return true;
    }
    return false;
}

float objectDepth(const SceneObject& object, const QMatrix4x4& viewProjection, const Planes& planes)
{
    const std::shared_ptr<const Mesh> mesh = object.mesh();
    const MeshBounds bounds = mesh->bounds();
    if (bounds.empty)
        return std::numeric_limits<float>::infinity();
    const QMatrix4x4 toClip = viewProjection * object.absoluteMatrix();

    std::array<QVector4D, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const QVector3D c((i & 1) ? bounds.max.x() : bounds.min.x(),
                          (i & 2) ? bounds.max.y() : bounds.min.y(),
                          (i & 4) ? bounds.max.z() : bounds.min.z());
        corners[size_t(i)] = toClip * QVector4D(c, 1.0f);
    }
    if (outsideOnePlane(corners, planes))
        return std::numeric_limits<float>::infinity();

    std::vector<QVector4D> clip(mesh->vertices.size());
    for (size_t i = 0; i < clip.size(); ++i)
        clip[i] = toClip * QVector4D(mesh->vertices[i].position, 1.0f);

    float nearest = std::numeric_limits<float>::infinity();
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        nearest =
            std::min(nearest, nearestInside({clip[mesh->triangles[t]], clip[mesh->triangles[t + 1]],
                                             clip[mesh->triangles[t + 2]]},
                                            planes));
    }
    for (size_t l = 0; l + 1 < mesh->lines.size(); l += 2) {
        nearest = std::min(nearest,
                           nearestInside({clip[mesh->lines[l]], clip[mesh->lines[l + 1]]}, planes));
    }
    return nearest;
}

} // namespace

std::vector<PickHit> pickObjects(const Scene& scene, const Camera& camera, const QSize& viewport,
                                 const QRect& rect, int maxHits, const PickFilter& filter)
{
    const Planes planes = pickPlanes(viewport, rect);
    const QMatrix4x4 viewProjection = camera.projectionMatrix(viewport) * camera.viewMatrix();
    std::vector<PickHit> hits;
    // Hidden objects hide their subtrees, so the walk skips them whole.
    std::vector<SceneObject*> pending{scene.root()};
    while (!pending.empty()) {
        SceneObject* object = pending.back();
        pending.pop_back();
        if (!object->isVisible())
            continue;
        for (int i = object->childCount() - 1; i >= 0; --i)
            pending.push_back(object->child(i));
        if (!object->drawsMesh() || (filter && !filter(object)))
            continue;
        const float depth = objectDepth(*object, viewProjection, planes);
        if (depth < std::numeric_limits<float>::infinity())
            hits.push_back({object, depth});
    }
    // Stable: objects at the same depth keep their tree order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const PickHit& a, const PickHit& b) { return a.depth < b.depth; });
    if (hits.size() > size_t(std::max(maxHits, 0)))
        hits.resize(size_t(std::max(maxHits, 0)));
    return hits;
}

SceneObject* pickNearestObject(const Scene& scene, const Camera& camera, const QSize& viewport,
                               const QRect& rect, const PickFilter& filter)
{
    const std::vector<PickHit> hits = pickObjects(scene, camera, viewport, rect, 1, filter);
    return hits.empty() ? nullptr : hits.front().object;
}

} // namespace orlanda::scene3d
