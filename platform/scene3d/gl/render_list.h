#pragma once

// What the renderer draws in one frame: meshes with materials and world matrices, lights
// and a camera, all resolved from the scene beforehand (scene_render_list.h does that for
// a Scene). The renderer reads nothing else, so tests can feed it hand-made data.

#include "platform/scene3d/material.h"
#include "platform/scene3d/mesh.h"
#include "platform/scene3d/scene_object.h"

#include <QColor>
#include <QMatrix4x4>
#include <QSize>
#include <QVector3D>
#include <QVector4D>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace orlanda::scene3d {

struct RenderMaterial {
    Material material; // its texture is drawn when Texture::isActive()
    // Of a library material: texture coordinates become (s, t, r) * scale + offset.
    QVector3D textureOffset{0.0f, 0.0f, 0.0f};
    QVector3D textureScale{1.0f, 1.0f, 1.0f};
    // Set: the hidden-line look replaces the material's colours.
    std::optional<HiddenLineShader> hiddenLine;
};

struct RenderItem {
    std::shared_ptr<const Mesh> mesh;
    QMatrix4x4 model;
    RenderMaterial material;
    LineLook lineLook; // how the mesh's line segments are drawn
    // Stable identity of what the item draws (its scene object), so that a rebuilt mesh
    // re-uses that object's GPU buffers; null falls back to the mesh itself. Unique per
    // item within a frame.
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
    float spotCutoff = 180.0f;                  // degrees; above 90 lights every direction
    float spotExponent = 0.0f;
};

struct RenderCamera {
    QMatrix4x4 view;
    QMatrix4x4 projection;
};

struct RenderList {
    std::vector<RenderItem> items;   // in scene order; blended ones are sorted when drawn
    std::vector<RenderLight> lights; // the first kMaxLights are used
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
