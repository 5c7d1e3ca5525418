#include "platform/scene3d/gl/offscreen_framebuffer.h"

#include "platform/scene3d/gl/egl_offscreen_context.h"

#include <algorithm>
#include <cstring>

namespace orlanda::scene3d {

namespace {

GLuint makeRenderbuffer(GLenum format, const QSize& size, int samples)
{
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.width(), size.height());
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.width(), size.height());
    return buffer;
}

} // namespace

// Multisampled buffers hold every sample: at 4096x4096 with 4 samples that is half a
// gigabyte of colour and depth. Fewer samples are used as renders grow, so that no render
// needs more samples than a single-sampled 4096x4096 one has pixels.
constexpr qint64 kMaxSampleCount = qint64(4096) * 4096;

void OffscreenFramebuffer::bind(const QSize& size, int samples)
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = samples > 1 ? std::min(samples, std::max(maxSamples, 1)) : 0;
    const qint64 pixels = qint64(size.width()) * size.height();
    while (samples > 1 && pixels * samples > kMaxSampleCount)
        samples /= 2;
    if (samples <= 1)
        samples = 0;
    if (size != m_size || samples != m_samples || !m_drawFramebuffer) {
        release();
        m_size = size;
        m_samples = samples;
        glGenFramebuffers(1, &m_drawFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
        m_colorBuffer = makeRenderbuffer(GL_RGBA8, size, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
        m_depthBuffer = makeRenderbuffer(GL_DEPTH24_STENCIL8, size, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
            m_depthBuffer);
        // Clears earlier errors too: only an allocation failure here matters.
        bool outOfMemory = false;
        for (int i = 0; i < 32; ++i) {
            const GLenum error = glGetError();
            if (error == GL_NO_ERROR)
                break;
            outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
        }
        if (outOfMemory || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            release();
            throw GlUnavailableError(QStringLiteral(
                "The off-screen render target of %1x%2 pixels could not be created.")
                    .arg(size.width())
                    .arg(size.height()));
        }
        if (samples > 1) {
            glGenFramebuffers(1, &m_resolveFramebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
            m_resolveColorBuffer = makeRenderbuffer(GL_RGBA8, size, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                m_resolveColorBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    const GLenum target = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &target);
}

QImage OffscreenFramebuffer::read()
{
    GLuint source = m_drawFramebuffer;
    if (m_samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
        glBlitFramebuffer(0, 0, m_size.width(), m_size.height(), 0, 0, m_size.width(),
            m_size.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = m_resolveFramebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    QImage image(m_size, QImage::Format_RGBX8888);
    if (image.isNull())
        throw std::bad_alloc();
    // GL's rows run bottom to top; read straight into the image and flip in place.
    glReadPixels(0, 0, m_size.width(), m_size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    image.mirror(false, true);
    // RGBX ignores the alpha byte; blended objects over an opaque background must still
    // come out opaque, so the picture never carries alpha of its own.
    image.convertTo(QImage::Format_RGB32); // in place: no second copy of a large render
    return image;
}

void OffscreenFramebuffer::copyInto(GLuint target)
{
    GLuint source = m_drawFramebuffer;
    const int w = m_size.width();
    const int h = m_size.height();
    if (m_samples > 1) {
        // Resolved here first: a window's framebuffer may differ in format, which a
        // multisampled blit does not allow.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = m_resolveFramebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void OffscreenFramebuffer::release()
{
    const GLuint framebuffers[] = {m_drawFramebuffer, m_resolveFramebuffer};
    const GLuint renderbuffers[] = {m_colorBuffer, m_depthBuffer, m_resolveColorBuffer};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    m_drawFramebuffer = m_resolveFramebuffer = 0;
    m_colorBuffer = m_depthBuffer = m_resolveColorBuffer = 0;
    m_size = QSize();
    m_samples = -1;
}

} // namespace orlanda::scene3d
