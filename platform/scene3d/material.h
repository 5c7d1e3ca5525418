#pragma once

// What a surface looks like: the material of an object or of a library entry.
// Colours are red, green, blue, alpha in 0..1.

#include <QImage>
#include <QVector4D>

#include <algorithm>

namespace orlanda::scene3d {

enum class PolygonMode { Fill, Lines, Points };
enum class BlendingMode { Opaque, Transparency, Additive };
enum class TextureMapping { User, ObjectLinear, EyeLinear, Sphere };
enum class TextureMode { Decal, Modulate, Blend, Replace };
enum class TextureWrap { Both, None, Vertical, Horizontal };
enum class TextureMagFilter { Nearest, Linear };
enum class TextureMinFilter {
    Nearest,
    Linear,
    NearestMipmapNearest,
    LinearMipmapNearest,
    NearestMipmapLinear,
    LinearMipmapLinear,
};

constexpr int kMaxShininess = 128;

// One side of a surface. The face's alpha is the alpha of its diffuse colour.
struct FaceProperties {
    QVector4D ambient{0.2f, 0.2f, 0.2f, 1.0f};
    QVector4D diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    QVector4D specular{0.0f, 0.0f, 0.0f, 1.0f};
    QVector4D emission{0.0f, 0.0f, 0.0f, 1.0f};
    int shininess = 0; // 0..kMaxShininess
    PolygonMode polygonMode = PolygonMode::Fill;

    float alpha() const { return diffuse.w(); }
    void setShininess(int value) { shininess = std::clamp(value, 0, kMaxShininess); }
    bool operator==(const FaceProperties&) const = default;
};

// Brightness and gamma apply to the picture when it is turned into a texture:
// each channel c in 0..1 becomes clamp(brightness * c) ^ (1 / gamma).
struct Texture {
    bool disabled = true;
    QImage image; // null: no picture
    float imageBrightness = 1.0f;
    float imageGamma = 1.0f;
    TextureMapping mappingMode = TextureMapping::User;
    TextureMagFilter magFilter = TextureMagFilter::Linear;
    TextureMinFilter minFilter = TextureMinFilter::LinearMipmapLinear;
    TextureMode textureMode = TextureMode::Modulate;
    TextureWrap textureWrap = TextureWrap::Both;

    // Drawn only when enabled and holding a picture.
    bool isActive() const { return !disabled && !image.isNull(); }
    bool operator==(const Texture&) const = default;
};

struct Material {
    FaceProperties front;
    FaceProperties back;
    BlendingMode blendingMode = BlendingMode::Opaque;
    bool noLighting = false;
    bool ignoreFog = false;
    Texture texture;

    bool operator==(const Material&) const = default;
};

// The hidden-line look of selected objects, as data for the renderer: the solid is filled
// in backgroundColor, unlit; then the wire edges (Mesh::wireEdges) are drawn as lines of
// lineWidth pixels (smoothed when lineSmooth): edges hidden behind the surface in
// backLineColor, visible ones in frontLineColor on top.
struct HiddenLineShader {
    QVector4D frontLineColor{0.0f, 1.0f, 0.0f, 1.0f};
    QVector4D backLineColor{0.498f, 1.0f, 0.0f, 1.0f};
    QVector4D backgroundColor{0.137f, 0.557f, 0.137f, 1.0f};
    float lineWidth = 2.0f;
    bool lineSmooth = true;

    bool operator==(const HiddenLineShader&) const = default;
};

} // namespace orlanda::scene3d
