// Importing meshes of other programs: the formats we offer, and files that are damaged,
// of another type or too large.

#include "platform/scene3d/free_form_mesh.h"
#include "platform/scene3d/mesh_import.h"
#include "platform/scene3d/mesh_transfer.h"
#include "tests/scene3d/mesh_checks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orlanda::scene3d {
namespace {

// A unit cube: 8 corners, 6 quads wound counter-clockwise from outside.
const char kCubeObj[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                        "v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                        "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

const char kTriangleStl[] = "solid t\n"
                            "facet normal 0 0 1\n outer loop\n"
                            "  vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 1 0\n"
                            " endloop\nendfacet\nendsolid t\n";

const char kTrianglePly[] = "ply\nformat ascii 1.0\nelement vertex 3\n"
                            "property float x\nproperty float y\nproperty float z\n"
                            "element face 1\nproperty list uchar int vertex_indices\n"
                            "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

TEST(MeshImport, OfferedFormatsGiveTheirTriangles)
{
    struct Case {
        const char* extension;
        const char* data;
        size_t triangles;
    };
    // "OBJ" checks that the extension is matched without regard to case; each cube quad splits
    // into two triangles, so 6 × 2 = 12.
    for (const Case& c : {Case{"obj", kCubeObj, 12}, Case{"OBJ", kCubeObj, 12},
                          Case{"stl", kTriangleStl, 1}, Case{"ply", kTrianglePly, 1}}) {
        SCOPED_TRACE(c.extension);
        const Mesh mesh = importMeshData(QByteArray(c.data), c.extension);
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        EXPECT_EQ(testing::badNormals(mesh), 0);
    }
    const Mesh cube = importMeshData(QByteArray(kCubeObj), "obj");
    // A unit cube encloses volume 1. The positive sign shows that the imported faces still point
    // outwards.
    EXPECT_NEAR(testing::signedVolume(cube), 1.0, 1e-5);
    EXPECT_EQ(cube.bounds().max, QVector3D(1, 1, 1));
}

TEST(MeshImport, BadInputGivesAClearError)
{
    struct Case {
        const char* name;
        QByteArray data;
        const char* extension;
        const char* message;
    };
    // An empty expected message accepts any error, because every string contains the empty string.
    // The cases that give text pin down the wording that users see.
    const Case cases[] = {
        {"unoffered type", QByteArray(kCubeObj), "blend", "can not be imported"},
        {"no extension", QByteArray(kCubeObj), "", "can not be imported"},
        {"empty", QByteArray(), "obj", "empty"},
        {"no faces", QByteArray("v 0 0 0\nv 1 0 0\n"), "obj", ""},
        {"face past the vertices", QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n"), "obj", ""},
        {"binary noise as STL", QByteArray(300, '\xff'), "stl", ""},
        // Assimp aborts on PLY faces cut short: the helper process takes the blow.
        {"PLY faces cut short", QByteArray(kTrianglePly).left(155), "ply", "stopped on it"},
        {"3DS chunk longer than the file",
         QByteArray::fromHex("4d4dffffff7f0200000003000a0000000300000000"), "3ds", ""},
        {"MD2 header only", QByteArray("IDP2\x08\x00\x00\x00", 8) + QByteArray(60, '\x7f'), "md2",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case passes whichever way it ends: a returned mesh must be usable, and a thrown error
        // must name the problem.
        try {
            const Mesh mesh = importMeshData(c.data, c.extension);
            // Assimp may accept a damaged file partly; what comes back must be sound.
            for (quint32 index : mesh.triangles)
                EXPECT_LT(index, mesh.vertices.size());
            // A mesh with no triangles counts as a failure here, so such input has to throw
            // instead of giving back nothing.
            EXPECT_FALSE(mesh.triangles.empty());
        } catch (const MeshImportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message))) << e.what();
        }
    }
}

TEST(MeshImport, AParserThatHangsIsStoppedAtTheTimeLimit)
{
    // Assimp's PLY reader loops for ever on a header without its end.
    MeshImportLimits limits;
    // Two seconds keeps the run short while still showing that the parser is cut off rather than
    // waited on.
    limits.timeoutSeconds = 2;
    try {
        importMeshData(QByteArray(kTrianglePly).left(120), "ply", limits);
        ADD_FAILURE() << "accepted";
    } catch (const MeshImportError& e) {
        EXPECT_TRUE(e.message().contains("took too long")) << e.what();
    }
}

TEST(MeshImport, SizeLimitsAreKept)
{
    MeshImportLimits tight;
    // The cube has 12 triangles, one more than allowed.
    tight.maxTriangles = 11;
    EXPECT_THROW(importMeshData(QByteArray(kCubeObj), "obj", tight), MeshImportError);
    // Resetting to the default limits leaves only the byte limit tight for the second check; the
    // cube text is far longer than 10 bytes.
    tight = {};
    tight.maxFileBytes = 10;
    EXPECT_THROW(importMeshData(QByteArray(kCubeObj), "obj", tight), MeshImportError);
}

TEST(FreeFormMesh, LoadsAFileAndStaysEmptyWhenItCannot)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("cube.obj");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kCubeObj);
    file.close();

    FreeFormMesh mesh;
    mesh.loadFromFile(good);
    EXPECT_EQ(mesh.mesh()->triangleCount(), 12u);
    EXPECT_EQ(testing::closedSurfaceProblem(*mesh.mesh()), "");

    // A failed load must not keep the cube that was loaded before it, so the object ends up empty.
    EXPECT_THROW(mesh.loadFromFile(dir.filePath("missing.obj")), MeshImportError);
    EXPECT_TRUE(mesh.mesh()->isEmpty());
}

TEST(MeshImport, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.obj");
    // Mode 0600 gives the owner read and write. The test stops early if the pipe cannot be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A pipe without a writer would block for ever.
    try {
        importMeshFile(fifo);
        ADD_FAILURE() << "accepted";
    } catch (const MeshImportError& e) {
        // The message names only the file name, not the temporary directory around it.
        EXPECT_EQ(e.message(),
                  "The mesh file \"pipe.obj\" could not be opened: It is not a regular file.");
    }
}

TEST(MeshImport, DamagedHelperRepliesAreRefused)
{
    Mesh triangle;
    triangle.vertices = {
        {{0, 0, 0}, {0, 0, 1}, {}}, {{1, 0, 0}, {0, 0, 1}, {}}, {{0, 1, 0}, {0, 0, 1}, {}}};
    triangle.triangles = {0, 1, 2};
    // The intact triangle is first shown to round-trip, so any later refusal comes from the damage
    // alone.
    const QByteArray good = encodeMeshTransfer(triangle);
    EXPECT_EQ(decodeMeshTransfer(good, {}).triangles, triangle.triangles);

    // Three vertices allow indices 0 to 2, so writing 3 gives an index past them.
    QByteArray badIndex = good;
    badIndex[badIndex.size() - 4] = 3;
    QByteArray hugeCount = good;
    hugeCount[8] = char(0xff); // vertex count far beyond the bytes that follow
    QByteArray notFinite = good;
    notFinite.replace(16, 4, QByteArray::fromHex("0000c07f")); // NaN
    struct Case {
        const char* name;
        QByteArray reply;
        const char* message;
    };
    // Every damaged reply must throw. An error reply carries the helper's own text back unchanged.
    for (const Case& c :
         {Case{"index past the vertices", badIndex, "damaged"},
          Case{"count beyond the bytes", hugeCount, "damaged"},
          Case{"not a number", notFinite, "invalid numbers"},
          Case{"cut short", good.left(30), "damaged"}, Case{"extra bytes", good + "x", "damaged"},
          Case{"error message", encodeMeshTransferError("Bad file."), "Bad file."},
          Case{"nothing", QByteArray(), "damaged"}}) {
        SCOPED_TRACE(c.name);
        try {
            decodeMeshTransfer(c.reply, {});
            ADD_FAILURE() << "accepted";
        } catch (const MeshImportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message))) << e.what();
        }
    }
}

TEST(FreeFormMesh, DropsTrianglesThatPointPastTheVertices)
{
    Mesh data;
    data.vertices = {
        {{0, 0, 0}, {0, 0, 1}, {}}, {{1, 0, 0}, {0, 0, 1}, {}}, {{0, 1, 0}, {0, 0, 1}, {}}};
    // The second triangle refers to vertex 7, while only 0 to 2 exist.
    data.triangles = {0, 1, 2, 0, 1, 7};
    FreeFormMesh mesh;
    mesh.setMeshData(data);
    // The whole bad triangle is dropped, not only its wrong corner, so the index list stays a
    // multiple of three.
    EXPECT_EQ(mesh.mesh()->triangles, (std::vector<quint32>{0, 1, 2}));
}

TEST(MeshImport, FilterListsEveryOfferedType)
{
    const QString filter = meshFileFilter();
    // Each offered extension must appear in the file dialog filter as a wildcard pattern such as
    // "*.obj".
    for (const QString& extension : meshFileExtensions())
        EXPECT_TRUE(filter.contains("*." + extension)) << extension.toStdString();
    // These types must stay offered whatever else the import can read.
    for (const char* required : {"obj", "3ds", "ply", "stl", "lwo", "md2", "ms3d", "smd"})
        EXPECT_TRUE(meshFileExtensions().contains(required)) << required;
}

} // namespace
} // namespace orlanda::scene3d
