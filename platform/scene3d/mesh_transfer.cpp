/*
 * Serialises a Mesh, or a message for the user, into the binary reply of the import helper, and
 * parses such replies back. All three entry points set their QDataStream up through prepare, so
 * byte order and float width agree. A vertex takes 32 bytes (eight floats) and a triangle 12
 * (three u32). decodeMeshTransfer dispatches on the four-byte magic. For a mesh it checks the
 * version, the limits and that the counts account for the reply exactly, all before allocating.
 */
#include "platform/scene3d/mesh_transfer.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace orlanda::scene3d {

namespace {

constexpr quint32 kVersion = 1;
const char kMeshMagic[] = "OMSH";
const char kErrorMagic[] = "OERR";
// The encoder truncates messages to this many bytes and the decoder rejects longer ones.
constexpr int kMaxMessageBytes = 64 * 1024;

QString damaged()
{
    return QStringLiteral("The mesh file could not be read: the importer's reply is damaged.");
}

void prepare(QDataStream& stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    // Floats take 4 bytes, as the decoder's size formula assumes. QDataStream's default writes
    // them as 8-byte doubles.
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
}

} // namespace

QByteArray encodeMeshTransfer(const Mesh& mesh)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    prepare(stream);
    // Raw, so the magic carries no length prefix.
    stream.writeRawData(kMeshMagic, 4);
    stream << kVersion << quint32(mesh.vertices.size()) << quint32(mesh.triangleCount());
    for (const MeshVertex& v : mesh.vertices) {
        stream << v.position.x() << v.position.y() << v.position.z() << v.normal.x() << v.normal.y()
               << v.normal.z() << v.texCoord.x() << v.texCoord.y();
    }
    for (size_t i = 0; i < mesh.triangleCount() * 3; ++i)
        stream << mesh.triangles[i];
    return out;
}

QByteArray encodeMeshTransferError(const QString& message)
{
    const QByteArray text = message.toUtf8().left(kMaxMessageBytes);
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    prepare(stream);
    stream.writeRawData(kErrorMagic, 4);
    stream << quint32(text.size());
    stream.writeRawData(text.constData(), int(text.size()));
    return out;
}

Mesh decodeMeshTransfer(const QByteArray& reply, const MeshImportLimits& limits)
{
    // 8 bytes, magic plus one u32, is the shortest valid reply: an error with an empty message.
    if (reply.size() < 8)
        throw MeshImportError(damaged());
    QDataStream stream(reply);
    prepare(stream);
    char magic[4];
    stream.readRawData(magic, 4);
    if (std::equal(magic, magic + 4, kErrorMagic)) {
        quint32 length = 0;
        stream >> length;
        // The length must fill the rest of the reply exactly: a 5-byte message needs a 13-byte
        // reply.
        if (length > quint32(kMaxMessageBytes) || qint64(length) != reply.size() - 8)
            throw MeshImportError(damaged());
        // A well-formed error reply becomes the thrown message itself.
        throw MeshImportError(QString::fromUtf8(reply.constData() + 8, qsizetype(length)));
    }
    if (!std::equal(magic, magic + 4, kMeshMagic))
        throw MeshImportError(damaged());
    quint32 version = 0, vertexCount = 0, triangleCount = 0;
    stream >> version >> vertexCount >> triangleCount;
    // Catches a header cut short and replies of any other format version.
    if (stream.status() != QDataStream::Ok || version != kVersion)
        throw MeshImportError(damaged());
    if (qint64(vertexCount) > limits.maxVertices || qint64(triangleCount) > limits.maxTriangles)
        throw MeshImportError(QStringLiteral("The mesh is too large to be imported."));
    // The sizes must account for the reply exactly, before anything is allocated.
    const qint64 expected = 16 + qint64(vertexCount) * 32 + qint64(triangleCount) * 12;
    // 16 header bytes plus 32 per vertex and 12 per triangle: 3 vertices and 1 triangle need
    // exactly 16 + 96 + 12 = 124 bytes. The 64-bit arithmetic cannot overflow for u32 counts.
    if (expected != reply.size())
        throw MeshImportError(damaged());

    Mesh mesh;
    mesh.vertices.resize(vertexCount);
    for (MeshVertex& v : mesh.vertices) {
        float f[8];
        for (float& x : f)
            stream >> x;
        for (float x : f) {
            // NaN and infinity are refused in positions, normals and texture coordinates alike.
            if (!std::isfinite(x))
                throw MeshImportError(
                    QStringLiteral("The mesh file could not be read: it holds invalid numbers."));
        }
        v = {{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7]}};
    }
    mesh.triangles.resize(size_t(triangleCount) * 3);
    for (quint32& index : mesh.triangles) {
        stream >> index;
        // Every index must name an existing vertex, so later index lookups stay in bounds.
        if (index >= vertexCount)
            throw MeshImportError(damaged());
    }
    // Zero triangles is a valid encoding but not an importable mesh.
    if (mesh.triangles.empty())
        throw MeshImportError(QStringLiteral("The file holds no surfaces to import."));
    return mesh;
}

} // namespace orlanda::scene3d
