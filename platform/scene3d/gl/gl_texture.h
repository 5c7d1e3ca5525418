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

    void upload(const Texture& texture);
    void bind(GLenum unit) const;
    void release();

    // Equal for two textures exactly when they upload the same GPU texture: same picture
    // (QImage::cacheKey changes with every edit), brightness, gamma, filters and wrap.
    static quint64 uploadKey(const Texture& texture);
    // The picture as uploaded: RGBA bytes, brightness and gamma applied, at most maxSize
    // pixels on a side.
    static QImage preparedImage(const Texture& texture, int maxSize);

private:
    GLuint m_texture = 0;
};

} // namespace orlanda::scene3d
