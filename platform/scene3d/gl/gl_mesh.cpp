/*
 * Uploads a Mesh's vertices and indices to GL buffers and draws three index ranges from them.
 * setSource() only records the source and marks the mesh dirty, and bind() uploads when dirty and
 * then binds the vertex array. upload() drops every index group that points past the vertex array,
 * derives wire edges from the triangles when the mesh has none, and packs triangles, edges and
 * lines one after another into one element buffer. The draw methods use the element counts and
 * byte offsets that upload() records, and release() deletes the GL names and marks the mesh dirty
 * so the next bind() re-creates them.
 */
#include "platform/scene3d/gl/gl_mesh.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

namespace orlanda::scene3d {

namespace {

// Walks whole triangles and emits each undirected edge once, as an index pair in the direction it
// first appears; edges with an out-of-range end or with a == b are dropped. Example: triangles
// {0,1,2, 2,1,3} give 0-1, 1-2, 2-0 and 1-3, and 2-1 in the second triangle is skipped because it
// matches 1-2.
std::vector<quint32> distinctEdges(const std::vector<quint32>& triangles, size_t vertexCount)
{
    std::vector<quint32> edges;
    std::unordered_set<quint64> seen;
    seen.reserve(triangles.size());
    edges.reserve(triangles.size() * 2);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            quint32 a = triangles[t + e];
            quint32 b = triangles[t + (e + 1) % 3];
            if (a >= vertexCount || b >= vertexCount || a == b)
                continue;
            // Smaller end in the high 32 bits, larger in the low, so 1-2 and 2-1 give the same
            // key.
            const quint64 key = (quint64(std::min(a, b)) << 32) | std::max(a, b);
            if (seen.insert(key).second) {
                edges.push_back(a);
                edges.push_back(b);
            }
        }
    }
    return edges;
}

// Indices past the vertex array would read outside the buffer on some drivers; a mesh
// generator fault must not turn into a crash in the driver.
template <typename Range>
std::vector<quint32> validIndices(const Range& indices, size_t group, size_t vertexCount)
{
    std::vector<quint32> out;
    out.reserve(indices.size());
    // A group is kept or dropped as a whole so triangle and pair boundaries stay aligned; a
    // trailing partial group is dropped, e.g. 7 indices with group 3 keep at most indices 0 to 5.
    for (size_t i = 0; i + group <= indices.size(); i += group) {
        bool ok = true;
        for (size_t k = 0; k < group; ++k)
            ok = ok && indices[i + k] < vertexCount;
        if (ok)
            out.insert(out.end(), indices.begin() + i, indices.begin() + i + group);
    }
    return out;
}

} // namespace

// The VAO is generated only on the first call; it and the vertex buffer are left bound, which
// upload() relies on for its following glBufferData and element buffer binding.
void GlVertexLayout::create(GLuint vertexBuffer)
{
    if (!m_vao)
        glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetof(MeshVertex, texCoord)));
}

void GlVertexLayout::release()
{
    if (m_vao)
        glDeleteVertexArrays(1, &m_vao);
    // Zero makes isCreated() false, so a later create() generates a new vertex array.
    m_vao = 0;
}

void GlMesh::setSource(std::shared_ptr<const Mesh> mesh)
{
    const quint64 serial = mesh ? mesh->serial : 0;
    m_source = std::move(mesh);
    // Upload again when the serial changed or no buffer exists yet (first use or after release());
    // a different pointer with the same serial does not mark the mesh dirty.
    if (serial != m_uploadedSerial || !m_vertexBuffer)
        m_dirty = true;
}

void GlMesh::bind()
{
    if (m_dirty)
        upload();
    m_layout.bind();
}

void GlMesh::upload()
{
    // The attribute offsets and stride in GlVertexLayout::create assume 8 packed floats: 3
    // position, 3 normal, 2 texture coordinate.
    static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "vertex layout is packed floats");
    if (!m_vertexBuffer)
        glGenBuffers(1, &m_vertexBuffer);
    if (!m_indexBuffer)
        glGenBuffers(1, &m_indexBuffer);

    static const Mesh empty;
    // A null source uploads an empty mesh, so all counts become zero and the draw methods draw
    // nothing.
    const Mesh& mesh = m_source ? *m_source : empty;
    const size_t vertexCount = mesh.vertices.size();
    const std::vector<quint32> triangles = validIndices(mesh.triangles, 3, vertexCount);
    const std::vector<quint32> edges = mesh.wireEdges.empty()
        ? distinctEdges(triangles, vertexCount)
        : validIndices(mesh.wireEdges, 2, vertexCount);
    const std::vector<quint32> lines = validIndices(mesh.lines, 2, vertexCount);

    std::vector<quint32> indices;
    indices.reserve(triangles.size() + edges.size() + lines.size());
    indices.insert(indices.end(), triangles.begin(), triangles.end());
    indices.insert(indices.end(), edges.begin(), edges.end());
    indices.insert(indices.end(), lines.begin(), lines.end());

    // Binds this mesh's VAO and vertex buffer, so the next glBufferData fills the vertex buffer
    // and the element binding is stored in this VAO.
    m_layout.create(m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * sizeof(MeshVertex)),
        mesh.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is part of the vertex array's state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(quint32)),
        indices.data(), GL_STATIC_DRAW);

    m_triangleCount = GLsizei(triangles.size() / 3);
    m_edgeIndexCount = GLsizei(edges.size());
    m_lineIndexCount = GLsizei(lines.size());
    // Byte offsets into the element buffer. Example: 2 triangles (6 indices) and 10 edge indices
    // give an edge offset of 24 and a line offset of 64.
    m_edgeOffset = triangles.size() * sizeof(quint32);
    m_lineOffset = m_edgeOffset + edges.size() * sizeof(quint32);

    QVector3D low(0, 0, 0);
    QVector3D high(0, 0, 0);
    for (size_t i = 0; i < vertexCount; ++i) {
        const QVector3D& p = mesh.vertices[i].position;
        // The first vertex seeds both corners; with no vertices the centre stays at the origin.
        if (i == 0) {
            low = high = p;
            continue;
        }
        low = QVector3D(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
        high = QVector3D(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
    }
    m_center = (low + high) / 2.0f;
    m_uploadedSerial = mesh.serial;
    m_dirty = false;
}

void GlMesh::release()
{
    m_layout.release();
    if (m_vertexBuffer)
        glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer)
        glDeleteBuffers(1, &m_indexBuffer);
    m_vertexBuffer = 0;
    m_indexBuffer = 0;
    m_uploadedSerial = 0;
    // Zeroing the serial and setting dirty make the next bind() re-create and fill the buffers.
    m_dirty = true;
}

void GlMesh::drawTriangles() const
{
    // The draw methods need bind() first so this mesh's VAO and its element buffer are current;
    // triangles start at offset 0.
    if (m_triangleCount > 0)
        glDrawElements(GL_TRIANGLES, m_triangleCount * 3, GL_UNSIGNED_INT, nullptr);
}

void GlMesh::drawTriangleEdges() const
{
    if (m_edgeIndexCount > 0)
        glDrawElements(GL_LINES, m_edgeIndexCount, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(m_edgeOffset));
}

void GlMesh::drawLines() const
{
    if (m_lineIndexCount > 0)
        glDrawElements(GL_LINES, m_lineIndexCount, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(m_lineOffset));
}

} // namespace orlanda::scene3d
