/*
 * Turns the bytes of a mesh file into a Mesh by running Assimp in this process. readMeshWithAssimp
 * first rejects extensions that are not offered, input that is too large and empty input. It then
 * strips the importer down to the loaders for offered extensions, reads from memory with
 * triangulating and vertex-merging steps, and hands the scene to toMesh. toMesh checks the
 * triangle parts' totals against the limits before copying anything, then merges every part into
 * one vertex list. Every failure is thrown as a MeshImportError with a message meant for the user.
 */
#include "platform/scene3d/mesh_import_assimp.h"
#include "platform/scene3d/vector_math.h"

#include <assimp/BaseImporter.h>
#include <assimp/Importer.hpp>
#include <assimp/importerdesc.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <sstream>

namespace orlanda::scene3d {

namespace {

// Drops every importer whose formats we do not offer.
void keepOfferedImporters(Assimp::Importer& importer)
{
    // Counts down so that unregistering importer i leaves the indices of those still to be visited
    // unchanged.
    for (size_t i = importer.GetImporterCount(); i-- > 0;) {
        const aiImporterDesc* desc = importer.GetImporterInfo(i);
        bool keep = false;
        if (desc && desc->mFileExtensions) {
            // The extension list is read word by word, and a single offered extension is enough to
            // keep the importer.
            std::istringstream extensions(desc->mFileExtensions);
            std::string extension;
            while (extensions >> extension)
                keep = keep || isOfferedMeshExtension(QString::fromStdString(extension));
        }
        if (!keep) {
            Assimp::BaseImporter* loader = importer.GetImporter(i);
            importer.UnregisterLoader(loader);
            delete loader; // unregistering hands the loader back to us
        }
    }
}

// Shared by the file-size check and the vertex and triangle checks, so both give the user the same
// message.
QString tooLarge()
{
    return QStringLiteral("The mesh is too large to be imported.");
}

Mesh toMesh(const aiScene& scene, const MeshImportLimits& limits)
{
    // 64-bit totals, so summing many parts' unsigned counts cannot wrap before the comparison with
    // the limits.
    qint64 vertexTotal = 0, triangleTotal = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh* part = scene.mMeshes[m];
        // Only parts holding triangles are counted, the same parts the copy loop takes, so the
        // reservations below cover what is copied.
        if (!part || !(part->mPrimitiveTypes & aiPrimitiveType_TRIANGLE))
            continue;
        vertexTotal += part->mNumVertices;
        triangleTotal += part->mNumFaces;
    }
    // Refused before any vertex is allocated.
    if (vertexTotal > limits.maxVertices || triangleTotal > limits.maxTriangles)
        throw MeshImportError(tooLarge());

    Mesh mesh;
    mesh.vertices.reserve(size_t(vertexTotal));
    // Three indices per triangle.
    mesh.triangles.reserve(size_t(triangleTotal) * 3);
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh* part = scene.mMeshes[m];
        if (!part || !part->mVertices || !(part->mPrimitiveTypes & aiPrimitiveType_TRIANGLE))
            continue;
        // A part's face indices count from its own first vertex. Adding base, the number of
        // vertices already merged, points them into the shared list: after a 100-vertex part, the
        // next part's index 5 becomes 105.
        const quint32 base = quint32(mesh.vertices.size());
        for (unsigned v = 0; v < part->mNumVertices; ++v) {
            const aiVector3D& p = part->mVertices[v];
            QVector3D normal;
            // A missing normal or texture coordinate stays a zero vector. Only the first texture
            // channel is used.
            if (part->mNormals) {
                const aiVector3D& n = part->mNormals[v];
                normal = unit(QVector3D(n.x, n.y, n.z));
            }
            QVector2D texCoord;
            if (part->mTextureCoords[0]) {
                const aiVector3D& t = part->mTextureCoords[0][v];
                texCoord = QVector2D(t.x, t.y);
            }
            mesh.vertices.push_back({QVector3D(p.x, p.y, p.z), normal, texCoord});
        }
        for (unsigned f = 0; f < part->mNumFaces; ++f) {
            const aiFace& face = part->mFaces[f];
            // Non-triangle faces and triangles with an index past the part's vertices are dropped,
            // and the rest of the import goes on.
            if (face.mNumIndices != 3 || !face.mIndices)
                continue;
            bool inRange = true;
            for (unsigned k = 0; k < 3; ++k)
                inRange = inRange && face.mIndices[k] < part->mNumVertices;
            if (!inRange)
                continue;
            for (unsigned k = 0; k < 3; ++k)
                mesh.triangles.push_back(base + face.mIndices[k]);
        }
    }
    // Also reached when every part was skipped.
    if (mesh.triangles.empty())
        throw MeshImportError(QStringLiteral("The file holds no surfaces to import."));
    return mesh;
}

} // namespace

Mesh readMeshWithAssimp(const QByteArray& data, const QString& extension,
                        const MeshImportLimits& limits)
{
    // Lower-cased and passed to Assimp as the format hint.
    const std::string hint = extension.toLower().toStdString();
    if (!isOfferedMeshExtension(extension))
        throw MeshImportError(
            QStringLiteral("Meshes of type \"%1\" can not be imported.").arg(extension));
    // The byte limit is checked before Assimp sees any data.
    if (data.size() > limits.maxFileBytes)
        throw MeshImportError(tooLarge());
    if (data.isEmpty())
        throw MeshImportError(QStringLiteral("The mesh file is empty."));

    Assimp::Importer importer;
    // Only loaders for offered extensions are left able to read the data.
    keepOfferedImporters(importer);
    // With SortByPType in the steps below, this removes point and line primitives, so only
    // surfaces reach toMesh.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // PreTransformVertices bakes node transforms into the vertices, which lets toMesh copy parts
    // without walking the node tree. JoinIdenticalVertices lets triangles share indices.
    // GenSmoothNormals supplies normals.
    const unsigned steps = aiProcess_ValidateDataStructure | aiProcess_Triangulate |
                           aiProcess_PreTransformVertices | aiProcess_SortByPType |
                           aiProcess_GenSmoothNormals | aiProcess_FindInvalidData |
                           aiProcess_JoinIdenticalVertices;
    const aiScene* scene =
        importer.ReadFileFromMemory(data.constData(), size_t(data.size()), steps, hint.c_str());
    // A null scene means Assimp failed, and its own error text is passed on to the user.
    if (!scene) {
        throw MeshImportError(QStringLiteral("The mesh file could not be read: %1")
                                  .arg(QString::fromUtf8(importer.GetErrorString())));
    }
    // The scene belongs to the importer and dies with it, so toMesh copies everything out first.
    return toMesh(*scene, limits);
}

} // namespace orlanda::scene3d
