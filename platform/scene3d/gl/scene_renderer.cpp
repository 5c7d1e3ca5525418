/*
 * Implements SceneRenderer. prepareContext ties the renderer to whichever Qt or EGL context is
 * current, requires desktop OpenGL 3.3, and builds the Gl bundle of programs, framebuffers and
 * caches on first use. render counts a frame, hands the drawing to FrameDrawer, then sweeps cache
 * entries that frame did not touch. renderInto and renderToImage wrap render with framebuffer
 * setup and rebind the caller's framebuffer if it throws. GL objects are freed only through
 * releaseGl, releaseGlInQtContext or sweep, and a ContextWatch ties the release to a Qt context's
 * destruction.
 */
#include "platform/scene3d/gl/scene_renderer.h"

#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/gl/scene_renderer_gl.h"
#include "platform/scene3d/gl/shaders.h"

#include <epoxy/egl.h>

#include <QOpenGLContext>
#include <QSurface>

namespace orlanda::scene3d {

namespace {

std::unique_ptr<GlShaderProgram> makeSurfaceProgram(shaders::SurfaceVariant variant)
{
    const std::string vertex = shaders::surfaceVertex(variant);
    const std::string geometry = shaders::surfaceGeometry(variant);
    const std::string fragment = shaders::surfaceFragment(variant);
    // The Fill variant has no geometry stage; its empty source becomes a null pointer.
    return std::make_unique<GlShaderProgram>(vertex.c_str(),
        geometry.empty() ? nullptr : geometry.c_str(), fragment.c_str());
}

void* currentContextKey()
{
    // Qt and EGL contexts share one void* key space, so switching between a Qt context and the
    // shared EGL context counts as a context change.
    if (QOpenGLContext* qt = QOpenGLContext::currentContext())
        return qt;
    // epoxy only resolves EGL once libEGL is loaded; asking before any EGL use is fine.
    EGLContext egl = eglGetCurrentContext();
    return egl == EGL_NO_CONTEXT ? nullptr : egl;
}

} // namespace

// Frees the renderer's GL objects while a Qt context it drew in is still alive.
class SceneRenderer::ContextWatch {
public:
    ContextWatch(SceneRenderer& renderer, QOpenGLContext* context)
    {
        // The renderer is captured by reference. The watch is a member of that renderer and
        // disconnects in its destructor, so the lambda cannot fire after the renderer is gone.
        m_connection = QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, context,
            [&renderer] { renderer.releaseGlInQtContext(); }, Qt::DirectConnection);
    }
    ~ContextWatch() { QObject::disconnect(m_connection); }

private:
    QMetaObject::Connection m_connection;
};

void checkRenderSize(const QSize& size)
{
    // For example, 0x10 and 4097x1 throw, while 1x1 and 4096x4096 pass.
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxRenderSize
        || size.height() > kMaxRenderSize)
        throw RenderSizeError(QStringLiteral(
            "A render must be between 1x1 and %1x%1 pixels; %2x%3 was asked for.")
                                  .arg(kMaxRenderSize)
                                  .arg(size.width())
                                  .arg(size.height()));
}

SceneRenderer::SceneRenderer() = default;

// GL objects are not freed here: the context may be gone or another one current. Owners
// free them through releaseGl() or the Qt context watch.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::prepareContext()
{
    void* key = currentContextKey();
    if (!key)
        throw GlUnavailableError(QStringLiteral("No OpenGL context is current."));
    if (key != m_context) {
        // The objects belong to the previous context, which frees them when it goes.
        m_watch.reset();
        m_gl.reset();
        m_context = key;
        // epoxy reports versions as major*10+minor, so 3.3 is 33. An OpenGL ES context fails the
        // desktop test whatever its version.
        if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
            // Cleared so the next call checks the context again instead of treating it as
            // accepted.
            m_context = nullptr;
            throw GlUnavailableError(
                QStringLiteral("OpenGL 3.3 is needed to draw the scene; this context offers %1.")
                    .arg(QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION)))));
        }
        // Only Qt contexts get a watch; objects made in an EGL context wait for releaseGl().
        if (QOpenGLContext* qt = QOpenGLContext::currentContext())
            m_watch = std::make_unique<ContextWatch>(*this, qt);
    }
    if (!m_gl) {
        auto gl = std::make_unique<Gl>();
        // A create() that throws partway is released here, and m_gl stays null, so the next call
        // starts over.
        try {
            gl->create();
        } catch (...) {
            gl->release();
            throw;
        }
        m_gl = std::move(gl);
    }
}

void SceneRenderer::render(const RenderList& list, const QSize& pixelSize,
    const RenderSettings& settings)
{
    if (pixelSize.isEmpty())
        return;
    prepareContext();
    // The counter stamps every mesh and texture used in this frame; sweep() frees the rest.
    ++m_gl->frame;
    FrameDrawer(*m_gl, list, pixelSize, settings).draw();
    // Skipped when drawing throws, so the caches keep everything in that case.
    m_gl->sweep();
}

void SceneRenderer::renderInto(unsigned target, const RenderList& list, const QSize& pixelSize,
    const RenderSettings& settings)
{
    if (pixelSize.isEmpty())
        return;
    // Renders larger than kMaxRenderSize skip the multisampled buffer and draw straight into the
    // target.
    const bool fits = pixelSize.width() <= kMaxRenderSize && pixelSize.height() <= kMaxRenderSize;
    // Samples of 0 or 1 mean no multisampling, so the frame goes directly into target.
    if (settings.samples <= 1 || !fits) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        render(list, pixelSize, settings);
        return;
    }
    // Needed before touching m_gl, which is null until a context has been prepared.
    prepareContext();
    try {
        m_gl->viewFramebuffer.bind(pixelSize, settings.samples);
        render(list, pixelSize, settings);
        m_gl->viewFramebuffer.copyInto(GLuint(target));
    } catch (...) {
        // Rebinding target leaves the caller's framebuffer bound even when drawing or the resolve
        // fails.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        throw;
    }
}

QImage SceneRenderer::renderToImage(const RenderList& list, const QSize& size,
    const RenderSettings& settings)
{
    checkRenderSize(size);
    prepareContext();
    // Draw and read bindings and the viewport are saved separately, because the render changes all
    // three.
    GLint previousDraw = 0;
    GLint previousRead = 0;
    GLint previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    QImage image;
    try {
        m_gl->framebuffer.bind(size, settings.samples);
        render(list, size, settings);
        image = m_gl->framebuffer.read();
    } catch (...) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previousDraw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
        glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
        throw;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previousDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    return image;
}

void SceneRenderer::releaseGl()
{
    if (m_gl)
        m_gl->release();
    m_gl.reset();
}

void SceneRenderer::releaseGlInQtContext()
{
    // Only a key that came with a watch is a QOpenGLContext; an EGL key must never be cast.
    auto* context = static_cast<QOpenGLContext*>(m_watch ? m_context : nullptr);
    if (context && m_gl) {
        QOpenGLContext* previous = QOpenGLContext::currentContext();
        QSurface* previousSurface = previous ? previous->surface() : nullptr;
        bool current = previous == context;
        // The context is made current on its own surface only if it still has one; otherwise
        // nothing can be freed.
        if (!current && context->surface())
            current = context->makeCurrent(context->surface());
        if (current)
            m_gl->release();
        // The context that was current before is restored, so a handler running during another
        // context's work leaves it as it was.
        if (previous && previous != context && previousSurface)
            previous->makeCurrent(previousSurface);
    }
    // Objects of a context that can not be made current any more die with it.
    m_gl.reset();
    m_watch.reset();
    m_context = nullptr;
}

int SceneRenderer::cachedMeshCount() const
{
    return m_gl ? int(m_gl->meshes.size()) : 0;
}

int SceneRenderer::cachedTextureCount() const
{
    return m_gl ? int(m_gl->textures.size()) : 0;
}

void SceneRenderer::Gl::create()
{
    using shaders::SurfaceVariant;
    surfaceFill = makeSurfaceProgram(SurfaceVariant::Fill);
    surfaceEdges = makeSurfaceProgram(SurfaceVariant::Edges);
    surfaceCorners = makeSurfaceProgram(SurfaceVariant::Corners);
    const std::string lineGeometry = shaders::lineGeometry();
    lines = std::make_unique<GlShaderProgram>(shaders::lineVertex, lineGeometry.c_str(),
        shaders::lineFragment);
    overlay = std::make_unique<GlShaderProgram>(shaders::overlayVertex, nullptr,
        shaders::overlayFragment);
    glGenVertexArrays(1, &emptyVertexArray);
}

void SceneRenderer::Gl::release()
{
    // Iterates over pointers to the members so each can be both released and reset in place.
    for (auto* program : {&surfaceFill, &surfaceEdges, &surfaceCorners, &lines, &overlay}) {
        if (*program)
            (*program)->release();
        program->reset();
    }
    if (emptyVertexArray)
        glDeleteVertexArrays(1, &emptyVertexArray);
    emptyVertexArray = 0;
    if (overlayTexture)
        glDeleteTextures(1, &overlayTexture);
    overlayTexture = 0;
    framebuffer.release();
    viewFramebuffer.release();
    for (auto& [key, entry] : meshes)
        entry->mesh.release();
    meshes.clear();
    for (auto& [key, entry] : textures)
        entry->texture.release();
    textures.clear();
}

GlMesh& SceneRenderer::Gl::meshFor(const RenderItem& item)
{
    // The owner keys the cache, and the mesh pointer is the fallback. Two items without an owner
    // that share a mesh therefore share one GPU entry.
    const void* key = item.owner ? item.owner : static_cast<const void*>(item.mesh.get());
    auto& entry = meshes[key];
    if (!entry)
        entry = std::make_unique<MeshEntry>();
    entry->mesh.setSource(item.mesh);
    entry->lastFrame = frame;
    return entry->mesh;
}

GlTexture& SceneRenderer::Gl::textureFor(const Texture& texture)
{
    // Textures with the same upload key share one entry and are uploaded only on first use.
    auto& entry = textures[GlTexture::uploadKey(texture)];
    if (!entry)
        entry = std::make_unique<TextureEntry>();
    if (!entry->uploaded) {
        entry->texture.upload(texture);
        entry->uploaded = true;
    }
    entry->lastFrame = frame;
    return entry->texture;
}

void SceneRenderer::Gl::sweep()
{
    for (auto it = meshes.begin(); it != meshes.end();) {
        // Any entry whose stamp is not the current frame was not drawn this frame and is freed.
        if (it->second->lastFrame != frame) {
            it->second->mesh.release();
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second->lastFrame != frame) {
            it->second->texture.release();
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace orlanda::scene3d
