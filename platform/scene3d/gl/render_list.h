#pragma once

// What the renderer draws in one frame: meshes with materials and world matrices, lights
// and a camera, all resolved from the scene model beforehand. The renderer reads nothing
// else, so it can be fed by the scene adapter or by a test with hand-made data.

#include <QColor>
#include <QImage>
#include <QMatrix4x4>
#include <QSize>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace orlanda::scene3d {

// A new value on every call, process-wide: GPU copies compare it to know they are stale.
quint64 nextRenderSerial();

struct RenderVertex {
    QVector3D position;
    QVector3D normal;
    QVector2D texCoord;
};

// Immutable once handed to the renderer: a change is a new RenderMesh with a new serial.
struct RenderMesh {
    std::vector<RenderVertex> vertices;
    std::vector<quint32> triangles; // three indices per triangle, counter-clockwise in front
    std::vector<quint32> lines;     // two indices per segment (grids, line objects)
    quint64 serial = nextRenderSerial();
};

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

// Colours are red, green, blue, alpha in 0..1; the face's alpha is its diffuse alpha.
struct FaceMaterial {
    QVector4D ambient{0.2f, 0.2f, 0.2f, 1.0f};
    QVector4D diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    QVector4D specular{0.0f, 0.0f, 0.0f, 1.0f};
    QVector4D emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f; // 0..128
    PolygonMode polygonMode = PolygonMode::Fill;
};

struct RenderTexture {
    QImage image;
    float brightness = 1.0f;
    float gamma = 1.0f;
    TextureMapping mapping = TextureMapping::User;
    TextureMode mode = TextureMode::Modulate;
    TextureWrap wrap = TextureWrap::Both;
    TextureMagFilter magFilter = TextureMagFilter::Linear;
    TextureMinFilter minFilter = TextureMinFilter::LinearMipmapLinear;
    QVector3D offset{0.0f, 0.0f, 0.0f};
    QVector3D scale{1.0f, 1.0f, 1.0f};
    QVector4D envColor{0.0f, 0.0f, 0.0f, 0.0f}; // the constant colour of the blend mode
    quint64 serial = nextRenderSerial();
};

// The selection look: the solid in one colour, unlit, with its edges on top.
struct HiddenLineStyle {
    QVector4D frontLine{0.0f, 1.0f, 0.0f, 1.0f};
    QVector4D backLine{0.498f, 1.0f, 0.0f, 1.0f};
    QVector4D background{0.137f, 0.557f, 0.137f, 1.0f};
    float lineWidth = 2.0f;
    bool smooth = true;
};

struct RenderMaterial {
    FaceMaterial front;
    FaceMaterial back;
    BlendingMode blending = BlendingMode::Opaque;
    bool noLighting = false;
    std::shared_ptr<const RenderTexture> texture; // none: untextured
    std::optional<HiddenLineStyle> hiddenLine;
};

// How the mesh's line segments are drawn (its triangles ignore this).
struct LineStyle {
    QVector4D color{1.0f, 1.0f, 1.0f, 1.0f};
    float width = 1.0f; // in pixels at resolution scale 1
    bool smooth = false;
    float nodeSize = 0.0f; // square marks at the segment ends, in pixels; 0: none
    QVector4D nodeColor{1.0f, 1.0f, 1.0f, 1.0f};
};

struct RenderItem {
    std::shared_ptr<const RenderMesh> mesh;
    QMatrix4x4 model;
    RenderMaterial material;
    LineStyle lineStyle;
    // Stable identity of what the item draws (its scene object), so a changed mesh
    // re-uses that object's GPU buffers; null falls back to the mesh itself.
    const void* owner = nullptr;
};

struct RenderLight {
    QVector4D position{0.0f, 0.0f, 1.0f, 1.0f}; // world; w = 0 for a light at infinity
    QVector4D ambient{0.0f, 0.0f, 0.0f, 1.0f};
    QVector4D diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    QVector4D specular{1.0f, 1.0f, 1.0f, 1.0f};
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    QVector3D spotDirection{0.0f, 0.0f, -1.0f}; // world
    float spotCutoff = 180.0f;                  // degrees; 180 is an omni light
    float spotExponent = 0.0f;
};

struct RenderCamera {
    QMatrix4x4 view;
    QMatrix4x4 projection;
};

struct RenderList {
    std::vector<RenderItem> items; // in scene order; transparent ones are sorted when drawn
    std::vector<RenderLight> lights; // the first eight are used
    RenderCamera camera;
};

struct RenderSettings {
    QColor background = Qt::black;
    bool faceCulling = false;
    int samples = 0; // multisampling of off-screen renders; 0 or 1 is none
    float resolutionScale = 1.0f; // widens lines and points, for renders above screen size
    QVector4D sceneAmbient{0.2f, 0.2f, 0.2f, 1.0f};
    // Paints over the finished frame (rubber band, markers); the painter covers the
    // viewport, origin at the top left.
    std::function<void(QPainter&, const QSize&)> overlay;
};

constexpr int kMaxLights = 8;
constexpr int kMaxRenderSize = 4096;

} // namespace orlanda::scene3d
