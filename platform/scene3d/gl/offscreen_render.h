#pragma once

#include "platform/scene3d/gl/render_list.h"

#include <QImage>

namespace orlanda::scene3d {

class Camera;
class Scene;

// Renders a frame off-screen into an opaque picture of the given size (1x1 .. 4096x4096).
// When a Qt OpenGL context is current (the viewer's, during a repaint) the render happens
// there, in a framebuffer object, and the context's own framebuffer binding is kept;
// otherwise it happens in the shared surfaceless EGL context, and whatever EGL context was
// current before is current again afterwards. The background is exact: a pixel nothing is
// drawn on has precisely settings.background, so callers can key alpha from it.
// Throws RenderSizeError for a bad size and GlUnavailableError when no context can be made.
QImage renderOffscreen(const RenderList& list, const QSize& size, const RenderSettings& settings);

// The scene as the camera sees it, rendered off-screen as above. For renders larger than
// the viewer (the render dialog's supersampling), settings.resolutionScale widens lines
// by the same factor, so the picture matches the viewer's once scaled down.
QImage renderScene(const Scene& scene, const Camera& camera, const QSize& size,
    const RenderSettings& settings);

} // namespace orlanda::scene3d
