#pragma once

#include <epoxy/gl.h>

#include <QImage>
#include <QSize>

namespace orlanda::scene3d {

// A framebuffer object with colour and depth renderbuffers, multisampled when asked (then
// resolved into a second, single-sampled one before reading back). Kept between renders
// and re-made only when the size or sample count changes.
class OffscreenFramebuffer {
public:
    OffscreenFramebuffer() = default;
    OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

    // Binds the framebuffer to draw into; samples are clamped to what the driver offers.
    void bind(const QSize& size, int samples);
    // Resolves the samples and reads the colours back, top row first, alpha forced opaque.
    QImage read();
    // Resolves the samples and copies the colours into another framebuffer of the same size
    // (a window's), which is left bound.
    void copyInto(GLuint target);
    void release();
    int samples() const { return m_samples; }

private:
    QSize m_size;
    int m_samples = -1;
    GLuint m_drawFramebuffer = 0;
    GLuint m_resolveFramebuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthBuffer = 0;
    GLuint m_resolveColorBuffer = 0;
};

} // namespace orlanda::scene3d
