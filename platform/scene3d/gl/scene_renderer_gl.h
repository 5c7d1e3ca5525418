/*
 * Holds the GL state a SceneRenderer keeps for one context, and the FrameDrawer that draws one
 * frame with it. Gl owns five shader programs, an empty vertex array, an overlay texture and two
 * off-screen framebuffers. It also keeps two caches, GPU meshes keyed by item owner and textures
 * keyed by upload key. meshFor and textureFor stamp each entry with the current frame, so that
 * sweep can free whatever the frame skipped. FrameDrawer is built for a single draw() call and
 * holds Gl, the list and the settings by reference, so all three must outlive it.
 */
#pragma once

// The GL state a SceneRenderer keeps per context; shared by its .cpp files only.

#include "platform/scene3d/gl/gl_mesh.h"
#include "platform/scene3d/gl/gl_program.h"
#include "platform/scene3d/gl/gl_texture.h"
#include "platform/scene3d/gl/offscreen_framebuffer.h"
#include "platform/scene3d/gl/scene_renderer.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace orlanda::scene3d {

struct SceneRenderer::Gl {
    std::unique_ptr<GlShaderProgram> surfaceFill;
    std::unique_ptr<GlShaderProgram> surfaceEdges;
    std::unique_ptr<GlShaderProgram> surfaceCorners;
    std::unique_ptr<GlShaderProgram> lines;
    std::unique_ptr<GlShaderProgram> overlay;
    GLuint emptyVertexArray = 0;
    GLuint overlayTexture = 0;
    OffscreenFramebuffer framebuffer;
    OffscreenFramebuffer viewFramebuffer; // a viewer's multisampled frames

    struct MeshEntry {
        GlMesh mesh;
        // Compared with Gl::frame in sweep(); equal means used in the frame just drawn.
        quint64 lastFrame = 0;
    };
    struct TextureEntry {
        GlTexture texture;
        // Set after the first upload, so later frames reuse the texture without uploading it
        // again.
        bool uploaded = false;
        quint64 lastFrame = 0;
    };
    std::unordered_map<const void*, std::unique_ptr<MeshEntry>> meshes;
    std::unordered_map<quint64, std::unique_ptr<TextureEntry>> textures;
    // render() increments this before each frame, so the first frame is 1.
    quint64 frame = 0;

    void create();
    void release();
    GlMesh& meshFor(const RenderItem& item);
    GlTexture& textureFor(const Texture& texture);
    // Frees what the frame that just ended did not use.
    void sweep();
};

// One frame's drawing, with the per-frame values every item needs.
class FrameDrawer {
public:
    FrameDrawer(SceneRenderer::Gl& gl, const RenderList& list, const QSize& size,
        const RenderSettings& settings);
    void draw();

private:
    void setupLights(GlShaderProgram& program);
    void drawItem(const RenderItem& item, GlMesh& mesh);
    void drawSurfaces(const RenderItem& item, GlMesh& mesh);
    void drawSurfacePass(GlShaderProgram& program, const RenderItem& item, GlMesh& mesh,
        PolygonMode pass);
    void drawHiddenLine(const RenderItem& item, GlMesh& mesh);
    void drawLines(const RenderItem& item, GlMesh& mesh);
    void drawEdgeLines(const QMatrix4x4& mvp, const QVector4D& color, float width, bool smooth);
    void applyBlending(BlendingMode mode);
    void drawOverlay();

    // References only: the drawer must not outlive the Gl, list or settings it was given.
    SceneRenderer::Gl& m_gl;
    const RenderList& m_list;
    QSize m_size;
    const RenderSettings& m_settings;
    QMatrix4x4 m_view;
    QMatrix4x4 m_projection;
};

} // namespace orlanda::scene3d
