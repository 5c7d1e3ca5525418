#pragma once

// Which objects are drawn inside a rectangle of the viewport, worked out on the CPU from
// the objects' meshes (no OpenGL): every triangle and line segment is clipped against the
// part of the view the rectangle covers, and an object is hit when anything of it is left.
// Objects that are hidden (themselves or through a parent), draw nothing, or have no mesh
// are not hit. A hit's depth is the distance in front of the camera of the object's
// nearest point inside the rectangle.
//
//   QRect around(x - 1, y - 1, 3, 3);                       // viewer pixels, top-left origin
//   SceneObject* picked = pickNearestObject(scene, *camera, viewer.size(), around);

#include "platform/scene3d/camera.h"
#include "platform/scene3d/scene.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

namespace orlanda::scene3d {

constexpr int kMaxPickHits = 64;

struct PickHit {
    SceneObject* object = nullptr;
    float depth = 0.0f;
};

// Leaves objects out of picking when it returns false.
using PickFilter = std::function<bool(const SceneObject*)>;

// All objects inside the rectangle (pixels, origin at the top left, both corners
// included), nearest first; only the nearest `maxHits` are kept.
std::vector<PickHit> pickObjects(const Scene& scene, const Camera& camera, const QSize& viewport,
                                 const QRect& rect, int maxHits = kMaxPickHits,
                                 const PickFilter& filter = {});

// The nearest of them, or null.
SceneObject* pickNearestObject(const Scene& scene, const Camera& camera, const QSize& viewport,
                               const QRect& rect, const PickFilter& filter = {});

} // namespace orlanda::scene3d
