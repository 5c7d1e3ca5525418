#pragma once

#include "platform/scene3d/gl/render_list.h"
#include "platform/base/orlanda_error.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <stdexcept>

namespace orlanda::scene3d {

// Raised for a render size outside 1x1 .. 4096x4096.
class RenderSizeError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// Draws a RenderList with OpenGL 3.3 core into whatever context is current: the viewer's
// QOpenGLWidget context inside paintGL(), or an off-screen context. It keeps the GL objects
// (programs, GPU meshes, textures, framebuffer) of the context it first drew in; when that
// context is a Qt one they are freed as it goes away, otherwise releaseGl() frees them.
//
//   SceneRenderer renderer;                   // in paintGL():
//   renderer.render(list, size, settings);    // draws into the bound framebuffer
//   QImage shot = renderer.renderToImage(list, {96, 96}, settings); // off-screen
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the background and draws the frame into the framebuffer that is bound,
    // over a viewport of pixelSize; then runs the overlay hook. Throws GlUnavailableError
    // when the current context is older than OpenGL 3.3 or there is none.
    void render(const RenderList& list, const QSize& pixelSize, const RenderSettings& settings);

    // Draws the frame into the framebuffer target (a window's), multisampled when the
    // settings ask for samples: then through a multisampled buffer kept for the purpose,
    // resolved into target. Throws as render() does.
    void renderInto(unsigned target, const RenderList& list, const QSize& pixelSize,
                    const RenderSettings& settings);

    // Renders into a framebuffer object of the given size (multisampled when the settings
    // ask for it) and reads it back as an opaque QImage (Format_RGB32). The caller's
    // framebuffer binding and viewport are put back. Throws RenderSizeError for a size
    // outside 1x1 .. 4096x4096.
    QImage renderToImage(const RenderList& list, const QSize& size, const RenderSettings& settings);

    // Frees every GL object; the context they were made in must be current.
    void releaseGl();
    // Frees every GL object of the Qt context the renderer drew in, making it current for
    // the moment when it is not (for handlers of QOpenGLContext::aboutToBeDestroyed).
    void releaseGlInQtContext();

    // Number of GPU meshes and textures kept after the last frame (for tests).
    int cachedMeshCount() const;
    int cachedTextureCount() const;

    struct Gl; // the GL objects of one context (scene_renderer_gl.h)

private:
    friend class FrameDrawer;
    void prepareContext();
    std::unique_ptr<Gl> m_gl;
    void* m_context = nullptr;
    class ContextWatch;
    std::unique_ptr<ContextWatch> m_watch;
};

// Checks a render size against 1x1 .. 4096x4096; throws RenderSizeError when outside.
void checkRenderSize(const QSize& size);

} // namespace orlanda::scene3d
