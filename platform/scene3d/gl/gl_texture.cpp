/*
 * Turns a Texture's picture and settings into a GL 2D texture. preparedImage() converts the
 * picture to RGBA bytes, uses one white pixel for a null picture, shrinks it to the size limit and
 * applies brightness and gamma through a 256-entry lookup on the colour channels. upload() flips
 * that picture vertically, sends it to GL, builds mipmaps when the min filter samples them, and
 * sets filters and wrap. uploadKey() hashes the same inputs so callers can compare textures before
 * uploading.
 */
#include "platform/scene3d/gl/gl_texture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QHashFunctions>

namespace orlanda::scene3d {

namespace {

GLenum minFilter(TextureMinFilter filter)
{
    switch (filter) {
    case TextureMinFilter::Nearest: return GL_NEAREST;
    case TextureMinFilter::Linear: return GL_LINEAR;
    case TextureMinFilter::NearestMipmapNearest: return GL_NEAREST_MIPMAP_NEAREST;
    case TextureMinFilter::LinearMipmapNearest: return GL_LINEAR_MIPMAP_NEAREST;
    case TextureMinFilter::NearestMipmapLinear: return GL_NEAREST_MIPMAP_LINEAR;
    case TextureMinFilter::LinearMipmapLinear: return GL_LINEAR_MIPMAP_LINEAR;
    }
    // Reached only for a value outside the listed enum cases.
    return GL_LINEAR;
}

bool usesMipmaps(TextureMinFilter filter)
{
    return filter != TextureMinFilter::Nearest && filter != TextureMinFilter::Linear;
}

} // namespace

quint64 GlTexture::uploadKey(const Texture& texture)
{
    // Hashes every input that changes the uploaded texture: picture cache key, brightness, gamma,
    // both filters and wrap.
    size_t seed = qHashMulti(0, texture.image.cacheKey(), texture.imageBrightness,
        texture.imageGamma, int(texture.magFilter), int(texture.minFilter),
        int(texture.textureWrap));
    return quint64(seed);
}

QImage GlTexture::preparedImage(const Texture& texture, int maxSize)
{
    QImage image = texture.image.isNull() ? QImage(1, 1, QImage::Format_RGBA8888)
                                          : texture.image.convertToFormat(QImage::Format_RGBA8888);
    if (texture.image.isNull())
        image.fill(Qt::white);
    // Each side is clamped on its own and the aspect ratio is not kept: 10000x2000 with a limit of
    // 8192 becomes 8192x2000.
    if (image.width() > maxSize || image.height() > maxSize)
        image = image.scaled(std::min(image.width(), maxSize), std::min(image.height(), maxSize),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const float brightness = std::max(texture.imageBrightness, 0.0f);
    const float gamma = texture.imageGamma;
    // No pixel change is needed at brightness 1 with gamma 1 or a non-positive gamma, so the
    // converted image is returned as is.
    if (brightness == 1.0f && (gamma == 1.0f || gamma <= 0.0f))
        return image;
    std::array<uchar, 256> table{};
    for (int v = 0; v < 256; ++v) {
        // Example with brightness 2 and gamma 2: v = 64 gives 0.502, then pow(0.502, 0.5) = 0.708,
        // stored as 181.
        float c = v / 255.0f * brightness;
        c = std::clamp(c, 0.0f, 1.0f);
        // Gamma above 1 brightens the mid tones; 0 (the spin's minimum) means none.
        if (gamma > 0.0f && gamma != 1.0f)
            c = std::pow(c, 1.0f / gamma);
        table[size_t(v)] = uchar(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    }
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Bytes 0 to 2 are R, G and B in RGBA8888; alpha at byte 3 is left untouched.
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = table[row[x * 4 + c]];
        }
    }
    return image;
}

void GlTexture::upload(const Texture& texture)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Keeps the limit within 64 to 8192 even when the driver reports a larger value or the query
    // leaves 0.
    const QImage image = preparedImage(texture, std::clamp(maxSize, 64, 8192));
    if (!m_texture)
        glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // RGBA rows are a multiple of 4 bytes, so alignment 4 with row length 0 reads the rows tightly
    // packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Picture rows run top to bottom; texture coordinate t = 0 is the bottom row.
    const QImage flipped = image.mirrored(false, true);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, flipped.width(), flipped.height(), 0, GL_RGBA,
        GL_UNSIGNED_BYTE, flipped.constBits());
    // Mipmaps are built from level 0 after it is uploaded; a mipmap min filter without the levels
    // would leave the texture incomplete.
    if (usesMipmaps(texture.minFilter))
        glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter(texture.minFilter)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
        texture.magFilter == TextureMagFilter::Nearest ? GL_NEAREST : GL_LINEAR);
    // Horizontal repeats along s and Vertical along t; a direction that does not repeat clamps to
    // the edge.
    const bool repeatS = texture.textureWrap == TextureWrap::Both || texture.textureWrap == TextureWrap::Horizontal;
    const bool repeatT = texture.textureWrap == TextureWrap::Both || texture.textureWrap == TextureWrap::Vertical;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeatS ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeatT ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void GlTexture::bind(GLenum unit) const
{
    // unit is a GL_TEXTURE0-based enum, not a plain index.
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, m_texture);
}

void GlTexture::release()
{
    if (m_texture)
        glDeleteTextures(1, &m_texture);
    m_texture = 0;
}

} // namespace orlanda::scene3d
