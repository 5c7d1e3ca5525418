#pragma once

#include "platform/scene3d/gl/render_list.h"

namespace orlanda::scene3d {

class Camera;
class Scene;

// What the renderer draws of a scene seen through one of its cameras over a viewport of
// the given size (the projection follows its aspect):
// - every visible object whose parents are all visible and that draws a mesh, in tree
//   order, with its world matrix, its resolved material (a library link that resolves
//   wins, with the entry's texture placement and hidden-line shader) and its line look;
// - the first eight lights that shine, in tree order. A light shines whatever the
//   visibility of its carrier: hiding the bulb sphere must not darken the scene.
RenderList buildRenderList(const Scene& scene, const Camera& camera, const QSize& viewport);

} // namespace orlanda::scene3d
