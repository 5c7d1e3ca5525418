/*
 * Draws one RenderList into the framebuffer of the current GL context. draw() resets fixed state
 * and clears, draws opaque items in list order and blended items from back to front, then
 * composites an optional QPainter overlay. Each item goes through drawItem, which picks the
 * hidden-line, surface or line path. Every path sets the uniforms of one program held by m_gl and
 * then issues the mesh's draw call. Meshes, textures and programs come from m_gl; FrameDrawer
 * itself keeps the camera's view and projection matrices.
 */
#include "platform/scene3d/gl/scene_renderer_gl.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orlanda::scene3d {

namespace {

int modeIndex(PolygonMode mode)
{
    // Shader numbering: Fill is 0, Lines is 1 and anything else is 2. uPassMode, uFrontMode,
    // uBackMode and uFace[].mode all use it.
    return mode == PolygonMode::Fill ? 0 : mode == PolygonMode::Lines ? 1 : 2;
}

int textureModeIndex(TextureMode mode)
{
    switch (mode) {
    case TextureMode::Decal: return 0;
    case TextureMode::Modulate: return 1;
    case TextureMode::Blend: return 2;
    case TextureMode::Replace: return 3;
    }
    // Reached only for a value outside the enum, and falls back to Modulate.
    return 1;
}

int mappingIndex(TextureMapping mapping)
{
    switch (mapping) {
    case TextureMapping::User: return 0;
    case TextureMapping::ObjectLinear: return 1;
    case TextureMapping::EyeLinear: return 2;
    case TextureMapping::Sphere: return 3;
    }
    // An unknown mapping value is treated like User.
    return 0;
}

void setFace(GlShaderProgram& program, int side, const FaceProperties& face)
{
    // Fixed uniform names per side avoid building strings on every call. Side 0 is the front face
    // and side 1 the back.
    static const char* const names[2][6] = {
        {"uFace[0].ambient", "uFace[0].diffuse", "uFace[0].specular", "uFace[0].emission",
            "uFace[0].shininess", "uFace[0].mode"},
        {"uFace[1].ambient", "uFace[1].diffuse", "uFace[1].specular", "uFace[1].emission",
            "uFace[1].shininess", "uFace[1].mode"},
    };
    program.set(names[side][0], face.ambient);
    program.set(names[side][1], face.diffuse);
    program.set(names[side][2], face.specular);
    program.set(names[side][3], face.emission);
    // Shininess is clamped to 0..kMaxShininess and sent as a float.
    program.set(names[side][4], float(std::clamp(face.shininess, 0, kMaxShininess)));
    program.set(names[side][5], modeIndex(face.polygonMode));
}

bool isBlended(BlendingMode mode)
{
    return mode != BlendingMode::Opaque;
}

} // namespace

// Copies the camera's view and projection out of the list; nothing touches GL until draw().
FrameDrawer::FrameDrawer(SceneRenderer::Gl& gl, const RenderList& list, const QSize& size,
    const RenderSettings& settings)
    : m_gl(gl)
    , m_list(list)
    , m_size(size)
    , m_settings(settings)
    , m_view(list.camera.view)
    , m_projection(list.camera.projection)
{
}

void FrameDrawer::draw()
{
    // Fixed state is set at the start, so nothing left by an earlier user of the context affects
    // the frame.
    glViewport(0, 0, m_size.width(), m_size.height());
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // An invalid background colour clears to black. Alpha is always 1, so the frame is opaque
    // wherever nothing is painted.
    const QColor background = m_settings.background.isValid() ? m_settings.background : QColor(Qt::black);
    glClearColor(GLfloat(background.redF()), GLfloat(background.greenF()),
        GLfloat(background.blueF()), 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a later pass at the same depth still draw, such as visible edges over their own
    // surface.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_MULTISAMPLE);

    // Opaque objects first in scene order, then blended ones from the farthest to the
    // nearest, so that what lies behind a transparent object is already drawn.
    struct Entry {
        const RenderItem* item;
        GlMesh* mesh;
        float depth;
    };
    std::vector<Entry> opaque;
    std::vector<Entry> blended;
    for (const RenderItem& item : m_list.items) {
        // Items without a mesh are skipped entirely.
        if (!item.mesh)
            continue;
        GlMesh& mesh = m_gl.meshFor(item);
        // Hidden-line items go with the opaque ones whatever their blending mode, since
        // drawHiddenLine draws an opaque solid.
        if (isBlended(item.material.material.blendingMode) && !item.material.hiddenLine) {
            // The mesh uploads lazily; its centre is known once it is bound.
            mesh.bind();
            // Depth is the eye-space z of the mesh's bounds centre. When the view looks down -z,
            // as GL convention has it, the ascending sort puts the farthest item first, for
            // example -10 before -2. stable_sort keeps list order for equal depths.
            const QVector3D center = (m_view * item.model).map(mesh.boundsCenter());
            blended.push_back({&item, &mesh, center.z()});
        } else {
            opaque.push_back({&item, &mesh, 0.0f});
        }
    }
    std::stable_sort(blended.begin(), blended.end(),
        [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    for (const Entry& entry : opaque)
        drawItem(*entry.item, *entry.mesh);
    for (const Entry& entry : blended)
        drawItem(*entry.item, *entry.mesh);

    // Resets whatever the item passes may have left, so the overlay and the later cleanup start
    // from known state.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    if (m_settings.overlay)
        drawOverlay();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Leaves the program, vertex array and texture unit 0 unbound for the next user of the
    // context.
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void FrameDrawer::applyBlending(BlendingMode mode)
{
    switch (mode) {
    case BlendingMode::Opaque:
        // Opaque surfaces write depth. The blended modes test depth but do not write it, so a
        // transparent surface does not hide other blended surfaces drawn after it.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case BlendingMode::Transparency:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case BlendingMode::Additive:
        glEnable(GL_BLEND);
        // Additive adds the alpha-weighted colour to what is already there, so the result only
        // gets brighter.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

void FrameDrawer::drawItem(const RenderItem& item, GlMesh& mesh)
{
    mesh.bind();
    // A mesh with both triangles and lines gets both passes.
    if (mesh.hasTriangles()) {
        if (item.material.hiddenLine)
            drawHiddenLine(item, mesh);
        else
            drawSurfaces(item, mesh);
    }
    if (mesh.hasLines())
        drawLines(item, mesh);
}

void FrameDrawer::setupLights(GlShaderProgram& program)
{
    // Lights past kMaxLights are ignored. The arrays hold kMaxLights entries, packed four or three
    // floats per light.
    const int count = int(std::min<size_t>(m_list.lights.size(), kMaxLights));
    GLfloat position[kMaxLights * 4] = {};
    GLfloat ambient[kMaxLights * 4] = {};
    GLfloat diffuse[kMaxLights * 4] = {};
    GLfloat specular[kMaxLights * 4] = {};
    GLfloat attenuation[kMaxLights * 3] = {};
    GLfloat spotDirection[kMaxLights * 3] = {};
    GLfloat spotCos[kMaxLights] = {};
    GLfloat spotExponent[kMaxLights] = {};
    const QMatrix3x3 viewRotation = m_view.toGenericMatrix<3, 3>();
    for (int i = 0; i < count; ++i) {
        const RenderLight& light = m_list.lights[size_t(i)];
        // Positions go to eye space through the full view matrix: a w of 1 is also translated,
        // while a w of 0 is only rotated.
        const QVector4D eyePosition = m_view * light.position;
        const QVector4D colours[3] = {light.ambient, light.diffuse, light.specular};
        GLfloat* targets[3] = {ambient, diffuse, specular};
        for (int k = 0; k < 4; ++k) {
            position[i * 4 + k] = eyePosition[k];
            for (int c = 0; c < 3; ++c)
                targets[c][i * 4 + k] = colours[c][k];
        }
        const QVector3D d = light.spotDirection;
        // Spot directions are directions, so only the upper-left 3x3 of the view is applied.
        for (int r = 0; r < 3; ++r)
            spotDirection[i * 3 + r] = viewRotation(r, 0) * d.x() + viewRotation(r, 1) * d.y()
                + viewRotation(r, 2) * d.z();
        attenuation[i * 3 + 0] = light.constantAttenuation;
        attenuation[i * 3 + 1] = light.linearAttenuation;
        attenuation[i * 3 + 2] = light.quadraticAttenuation;
        // A cut-off of 180 (or anything past 90) is an omni light: no cone at all.
        spotCos[i] = light.spotCutoff >= 90.0f
            ? -2.0f
            : float(std::cos(std::clamp(light.spotCutoff, 0.0f, 90.0f) * std::numbers::pi / 180.0));
        // The exponent is clamped to 0..128. For the cutoff above, 45 gives about 0.707, and the
        // omni value -2 lies below any cosine, so no direction falls outside the cone.
        spotExponent[i] = std::clamp(light.spotExponent, 0.0f, 128.0f);
    }
    program.set("uLightCount", count);
    // With no lights only uLightCount is set. Otherwise each array uploads count elements.
    if (count == 0)
        return;
    glUniform4fv(program.location("uLightPosition[0]"), count, position);
    glUniform4fv(program.location("uLightAmbient[0]"), count, ambient);
    glUniform4fv(program.location("uLightDiffuse[0]"), count, diffuse);
    glUniform4fv(program.location("uLightSpecular[0]"), count, specular);
    glUniform3fv(program.location("uLightAttenuation[0]"), count, attenuation);
    glUniform3fv(program.location("uSpotDirection[0]"), count, spotDirection);
    glUniform1fv(program.location("uSpotCosCutoff[0]"), count, spotCos);
    glUniform1fv(program.location("uSpotExponent[0]"), count, spotExponent);
}

void FrameDrawer::drawSurfaces(const RenderItem& item, GlMesh& mesh)
{
    const Material& material = item.material.material;
    const PolygonMode front = material.front.polygonMode;
    const PolygonMode back = material.back.polygonMode;
    applyBlending(material.blendingMode);
    if (m_settings.faceCulling)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    // There is one pass for each polygon mode that either side uses. A front Fill with a back
    // Lines gives a fill pass and an edge pass.
    if (front == PolygonMode::Fill || back == PolygonMode::Fill)
        drawSurfacePass(*m_gl.surfaceFill, item, mesh, PolygonMode::Fill);
    glDisable(GL_CULL_FACE); // the edge and corner stages cull for themselves
    if (front == PolygonMode::Lines || back == PolygonMode::Lines)
        drawSurfacePass(*m_gl.surfaceEdges, item, mesh, PolygonMode::Lines);
    if (front == PolygonMode::Points || back == PolygonMode::Points)
        drawSurfacePass(*m_gl.surfaceCorners, item, mesh, PolygonMode::Points);
}

void FrameDrawer::drawSurfacePass(GlShaderProgram& program, const RenderItem& item, GlMesh& mesh,
    PolygonMode pass)
{
    const Material& material = item.material.material;
    const QMatrix4x4 modelView = m_view * item.model;
    program.use();
    program.set("uModelView", modelView);
    program.set("uProjection", m_projection);
    program.set("uNormalMatrix", modelView.normalMatrix());
    program.set("uPassMode", modeIndex(pass));
    program.set("uViewport", QVector2D(float(m_size.width()), float(m_size.height())));
    // The width is scaled with resolutionScale and is never below 1.
    program.set("uWidth", std::max(1.0f, m_settings.resolutionScale));
    program.set("uFrontMode", modeIndex(material.front.polygonMode));
    program.set("uBackMode", modeIndex(material.back.polygonMode));
    program.set("uCullBack", m_settings.faceCulling ? 1 : 0);
    setFace(program, 0, material.front);
    setFace(program, 1, material.back);
    program.set("uLighting", material.noLighting ? 0 : 1);
    program.set("uUnlitColor[0]", material.front.diffuse);
    program.set("uUnlitColor[1]", material.back.diffuse);
    program.set("uSceneAmbient", m_settings.sceneAmbient);
    setupLights(program);

    const Texture& texture = material.texture;
    const bool textured = texture.isActive();
    program.set("uTextured", textured ? 1 : 0);
    if (textured) {
        m_gl.textureFor(texture).bind(GL_TEXTURE0);
        program.set("uTexture", 0);
        program.set("uTextureMode", textureModeIndex(texture.textureMode));
        // The constant colour of the blend mode, as GL's default texture environment.
        program.set("uTextureEnvColor", QVector4D(0, 0, 0, 0));
        program.set("uMapping", mappingIndex(texture.mappingMode));
        QMatrix4x4 textureMatrix;
        // Translating then scaling maps a coordinate to offset + scale * c: scale 2 with offset
        // 0.5 takes 0.25 to 1.0.
        textureMatrix.translate(item.material.textureOffset);
        textureMatrix.scale(item.material.textureScale);
        program.set("uTextureMatrix", textureMatrix);
    } else {
        // Untextured passes still get a defined mapping and matrix.
        program.set("uMapping", 0);
        program.set("uTextureMatrix", QMatrix4x4());
    }
    mesh.bind();
    mesh.drawTriangles();
}

void FrameDrawer::drawEdgeLines(const QMatrix4x4& mvp, const QVector4D& color, float width,
    bool smooth)
{
    // Only binds the program and sets its uniforms; the caller issues the draw call.
    GlShaderProgram& program = *m_gl.lines;
    program.use();
    program.set("uModelViewProjection", mvp);
    program.set("uViewport", QVector2D(float(m_size.width()), float(m_size.height())));
    // Widths scale with the render's resolutionScale and are never below 0.5.
    program.set("uWidth", std::max(width * m_settings.resolutionScale, 0.5f));
    program.set("uSmooth", smooth ? 1 : 0);
    program.set("uColor", color);
}

void FrameDrawer::drawHiddenLine(const RenderItem& item, GlMesh& mesh)
{
    const HiddenLineShader& style = *item.material.hiddenLine;
    // The solid, unlit, pushed back a little so that its own edges pass the depth test.
    RenderItem solid = item;
    Material& flat = solid.material.material;
    flat.noLighting = true;
    flat.texture.disabled = true;
    flat.front.diffuse = style.backgroundColor;
    flat.back.diffuse = style.backgroundColor;
    flat.front.polygonMode = PolygonMode::Fill;
    flat.back.polygonMode = PolygonMode::Fill;
    // Depth writes are on and blending is off whatever the material, since the solid must fill the
    // depth buffer for the edge tests.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    if (m_settings.faceCulling)
        glEnable(GL_CULL_FACE);
    drawSurfacePass(*m_gl.surfaceFill, solid, mesh, PolygonMode::Fill);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);

    const QMatrix4x4 mvp = m_projection * m_view * item.model;
    if (style.lineSmooth) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Depth writes stay off for both edge passes, so the hidden pass does not change what the
    // visible pass finds in front.
    glDepthMask(GL_FALSE);
    // Hidden edges first, where something (the solid itself) lies in front of them...
    glDepthFunc(GL_GREATER);
    // With GREATER, only edge fragments behind the stored depth of the solid, or of anything drawn
    // before it, are kept.
    drawEdgeLines(mvp, style.backLineColor, style.lineWidth, style.lineSmooth);
    mesh.drawTriangleEdges();
    // ...then the visible ones on top.
    glDepthFunc(GL_LEQUAL);
    drawEdgeLines(mvp, style.frontLineColor, style.lineWidth, style.lineSmooth);
    mesh.drawTriangleEdges();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void FrameDrawer::drawLines(const RenderItem& item, GlMesh& mesh)
{
    const LineLook& style = item.lineLook;
    const QMatrix4x4 mvp = m_projection * m_view * item.model;
    // Smooth or translucent lines need blending; opaque hard lines do not.
    const bool blend = style.smooth || style.color.w() < 1.0f;
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Lines write depth, so items drawn later are hidden behind them.
    glDepthMask(GL_TRUE);
    drawEdgeLines(mvp, style.color, style.width, style.smooth);
    mesh.drawLines();
    glDisable(GL_BLEND);
}

void FrameDrawer::drawOverlay()
{
    // RGBA8888 stores the bytes R, G, B, A, matching the GL_RGBA and GL_UNSIGNED_BYTE upload
    // below. The premultiplied alpha is why the blend takes the source with GL_ONE.
    QImage picture(m_size, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // The painter ends at the close of the block, before the pixels are read.
        m_settings.overlay(painter, m_size);
    }
    if (!m_gl.overlayTexture)
        glGenTextures(1, &m_gl.overlayTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_gl.overlayTexture);
    // Rows of width * 4 bytes are tightly packed, so alignment 4 and row length 0 read the image
    // as it is.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA,
        GL_UNSIGNED_BYTE, picture.constBits());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With the depth test off, the overlay covers the whole scene.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The overlay program reads the texture bound to unit 0 above.
    m_gl.overlay->use();
    m_gl.overlay->set("uOverlay", 0);
    glBindVertexArray(m_gl.emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace orlanda::scene3d
