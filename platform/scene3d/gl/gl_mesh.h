#pragma once

#include "platform/scene3d/gl/render_list.h"

#include <epoxy/gl.h>

#include <memory>

namespace orlanda::scene3d {

// A vertex array object: which buffers feed which attribute. Position at location 0,
// normal at 1, texture coordinate at 2.
class GlVertexLayout {
public:
    GlVertexLayout() = default;
    GlVertexLayout(const GlVertexLayout&) = delete;
    GlVertexLayout& operator=(const GlVertexLayout&) = delete;

    void create(GLuint vertexBuffer);
    void bind() const { glBindVertexArray(m_vao); }
    void release();
    bool isCreated() const { return m_vao != 0; }

private:
    GLuint m_vao = 0;
};

// The GPU copy of one Mesh. setSource() only marks it dirty (when the serial differs from
// the uploaded one); the upload happens at the next draw, in the context that draws.
// Besides triangles and lines it keeps the wire edges for the hidden-line look: the mesh's
// own, or every distinct triangle edge once when it has none.
class GlMesh {
public:
    GlMesh() = default;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void setSource(std::shared_ptr<const Mesh> mesh);
    bool isDirty() const { return m_dirty; }
    // Uploads when dirty and binds the vertex layout.
    void bind();
    void release();

    void drawTriangles() const;
    void drawTriangleEdges() const;
    void drawLines() const;

    bool hasTriangles() const { return m_triangleCount > 0; }
    bool hasLines() const { return m_lineIndexCount > 0; }
    QVector3D boundsCenter() const { return m_center; }

private:
    void upload();

    std::shared_ptr<const Mesh> m_source;
    quint64 m_uploadedSerial = 0;
    bool m_dirty = false;
    GlVertexLayout m_layout;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLsizei m_triangleCount = 0;
    GLsizei m_edgeIndexCount = 0;
    GLsizei m_lineIndexCount = 0;
    size_t m_edgeOffset = 0;
    size_t m_lineOffset = 0;
    QVector3D m_center;
};

} // namespace orlanda::scene3d
