/*
 * Renders a RenderList, or a scene seen through a camera, into a QImage, choosing the GL context
 * to draw in. When a Qt context is current, each such context gets its own SceneRenderer from a
 * static map, and that entry is released and erased when the context's aboutToBeDestroyed fires.
 * Otherwise the shared EGL context is entered for the call and one renderer, allocated once and
 * never deleted, draws there. renderScene builds the render list and then delegates to
 * renderOffscreen.
 */
#include "platform/scene3d/gl/offscreen_render.h"

#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/gl/scene_render_list.h"
#include "platform/scene3d/gl/scene_renderer.h"

#include <QOpenGLContext>

#include <map>
#include <memory>

namespace orlanda::scene3d {

namespace {

// One renderer per Qt context that asked for an off-screen render, dropped with it.
SceneRenderer& rendererForQtContext(QOpenGLContext* context)
{
    static std::map<QOpenGLContext*, std::unique_ptr<SceneRenderer>> renderers;
    // operator[] inserts a null pointer the first time a context is seen, so the check below
    // creates the renderer and hooks the signal exactly once per context.
    auto& renderer = renderers[context];
    if (!renderer) {
        renderer = std::make_unique<SceneRenderer>();
        // A direct connection runs the handler inside the signal, while the context can still be
        // made current. The context is also the receiver, so the connection ends with it.
        QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, context,
            [context] {
                auto found = renderers.find(context);
                if (found == renderers.end())
                    return;
                // GL objects are freed before erase destroys the renderer, since its destructor
                // frees none.
                found->second->releaseGlInQtContext();
                renderers.erase(found);
            },
            Qt::DirectConnection);
    }
    return *renderer;
}

} // namespace

QImage renderOffscreen(const RenderList& list, const QSize& size, const RenderSettings& settings)
{
    checkRenderSize(size);
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        return rendererForQtContext(context).renderToImage(list, size, settings);

    EglOffscreenContext& context = EglOffscreenContext::shared();
    EglOffscreenContext::Scope current(context);
    // Lives as long as the shared context, which is never destroyed.
    static SceneRenderer* renderer = new SceneRenderer();
    return renderer->renderToImage(list, size, settings);
}

QImage renderScene(const Scene& scene, const Camera& camera, const QSize& size,
    const RenderSettings& settings)
{
    checkRenderSize(size);
    // The size is checked before the list is built, so a bad size throws before any scene work is
    // done.
    return renderOffscreen(buildRenderList(scene, camera, size), size, settings);
}

} // namespace orlanda::scene3d
