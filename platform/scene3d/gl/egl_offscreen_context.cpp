/*
 * Creates an OpenGL 3.3 core context without any window. The constructor opens Mesa's surfaceless
 * EGL display, initialises it, checks that contexts without a surface or config are allowed, binds
 * the desktop GL API and creates the context. It throws GlUnavailableError, with the EGL error
 * code, at the first step that fails. shared() keeps one such context for the process, and Scope
 * makes a context current and restores whatever was current before. The destructor runs the
 * about-to-be-destroyed hook with the context current before deleting it.
 */
#include "platform/scene3d/gl/egl_offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <dlfcn.h>

namespace orlanda::scene3d {

namespace {

QString eglErrorText(const char* step)
{
    // eglGetError reports the last EGL error, so this text must be built right after the failing
    // call and before any other EGL call.
    return QStringLiteral("OpenGL is not available: %1 failed (EGL error 0x%2).")
        .arg(QString::fromLatin1(step))
        .arg(eglGetError(), 0, 16);
}

EGLDisplay surfacelessDisplay()
{
    // libepoxy aborts the process when it can not load libEGL; find out first.
    if (!dlopen("libEGL.so.1", RTLD_LAZY | RTLD_GLOBAL))
        throw GlUnavailableError(QStringLiteral("OpenGL is not available: libEGL.so.1 is missing."));
    // Client extensions are queried on EGL_NO_DISPLAY; without them the platform can not
    // even be named.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")
        || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        throw GlUnavailableError(QStringLiteral(
            "OpenGL is not available: the EGL surfaceless platform of Mesa is missing."));
    // The surfaceless platform is given EGL_DEFAULT_DISPLAY as its native display and no
    // attributes.
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        throw GlUnavailableError(eglErrorText("eglGetPlatformDisplay"));
    return display;
}

} // namespace

EglOffscreenContext::EglOffscreenContext()
{
    EGLDisplay display = surfacelessDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor))
        throw GlUnavailableError(eglErrorText("eglInitialize"));
    m_display = display;
    if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context")
        || !epoxy_has_egl_extension(display, "EGL_KHR_no_config_context")) {
        // The constructor throws here, so the destructor never runs, and each failure path
        // terminates the display by hand.
        eglTerminate(display);
        throw GlUnavailableError(QStringLiteral(
            "OpenGL is not available: EGL can not make a context without a surface."));
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        throw GlUnavailableError(eglErrorText("eglBindAPI"));
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 3,
        EGL_CONTEXT_MINOR_VERSION, 3,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_NONE,
    };
    // EGL_NO_CONFIG_KHR is accepted only because EGL_KHR_no_config_context was checked above. No
    // share context is given.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        // The text is built before eglTerminate, which could replace the pending error code.
        const QString message = eglErrorText("eglCreateContext (OpenGL 3.3 core)");
        eglTerminate(display);
        throw GlUnavailableError(message);
    }
    m_context = context;
}

EglOffscreenContext::~EglOffscreenContext()
{
    // The hook runs inside a Scope so its GL calls reach this context. The previous context is
    // restored before deletion.
    if (m_aboutToBeDestroyed) {
        Scope current(*this);
        m_aboutToBeDestroyed();
    }
    // Unbinds first when this context is still current on the calling thread.
    if (eglGetCurrentContext() == m_context)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
    // The display is shared by every user of the surfaceless platform in this process;
    // terminating it here could pull it from under Qt or a test's own context.
}

EglOffscreenContext& EglOffscreenContext::shared()
{
    // Deliberately never destroyed: at process exit Mesa may already have torn down its
    // own state, and the driver frees everything with the process anyway.
    static EglOffscreenContext* context = new EglOffscreenContext();
    return *context;
}

bool EglOffscreenContext::available(QString* reason)
{
    try {
        // A successful check leaves the shared context created.
        shared();
        return true;
    } catch (const GlUnavailableError& error) {
        if (reason)
            *reason = QString::fromStdString(error.what());
        return false;
    }
}

void EglOffscreenContext::makeCurrent()
{
    if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context))
        throw GlUnavailableError(eglErrorText("eglMakeCurrent"));
}

bool EglOffscreenContext::isCurrent() const
{
    return eglGetCurrentContext() == m_context;
}

QString EglOffscreenContext::rendererName() const
{
    // Scope takes a non-const context, hence the cast. The query needs the context current and
    // puts the previous one back afterwards.
    Scope current(const_cast<EglOffscreenContext&>(*this));
    return QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

EglOffscreenContext::Scope::Scope(EglOffscreenContext& context)
{
    // Display and surfaces are saved only when some context is current; otherwise the destructor
    // just unbinds.
    m_context = eglGetCurrentContext();
    if (m_context != EGL_NO_CONTEXT) {
        m_display = eglGetCurrentDisplay();
        m_draw = eglGetCurrentSurface(EGL_DRAW);
        m_read = eglGetCurrentSurface(EGL_READ);
    }
    context.makeCurrent();
}

EglOffscreenContext::Scope::~Scope()
{
    if (m_context != EGL_NO_CONTEXT)
        eglMakeCurrent(m_display, m_draw, m_read, m_context);
    else
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

} // namespace orlanda::scene3d
