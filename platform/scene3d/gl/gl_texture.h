#pragma once

#include "platform/scene3d/gl/render_list.h"

#include <epoxy/gl.h>

namespace orlanda::scene3d {

// The GPU copy of a texture picture with its filters and wrap. Brightness and gamma are
// applied to the pixels at upload, so the shader samples the final colours.
class GlTexture {
public:
    GlTexture() = default;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void upload(const RenderTexture& texture);
    void bind(GLenum unit) const;
    void release();
    quint64 uploadedSerial() const { return m_serial; }

    // The picture as uploaded: RGBA bytes, brightness and gamma applied, at most the
    // driver's size limit. Exposed for tests of the colour maths.
    static QImage preparedImage(const RenderTexture& texture, int maxSize);

private:
    GLuint m_texture = 0;
    quint64 m_serial = 0;
};

} // namespace orlanda::scene3d
