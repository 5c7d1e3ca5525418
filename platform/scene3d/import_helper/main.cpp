// orlanda-mesh-import: parses one mesh file in a process of its own, so that a file that
// makes the parser hang or abort costs this process only.
//
//   orlanda-mesh-import --limits <maxVertices> <maxTriangles> <extension>
//
// Reads the file's bytes from standard input and writes the result (see mesh_transfer.h)
// to standard output.

#include "platform/scene3d/mesh_import_assimp.h"
#include "platform/scene3d/mesh_transfer.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace orlanda::scene3d;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 2;
    if (args.size() != 5 || args.at(1) != QLatin1String("--limits")) {
        out.write(encodeMeshTransferError(QStringLiteral("The mesh importer was called wrongly.")));
        return 2;
    }
    MeshImportLimits limits;
    limits.maxVertices = args.at(2).toLongLong();
    limits.maxTriangles = args.at(3).toLongLong();

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 2;
    const QByteArray data = in.read(limits.maxFileBytes + 1);
    try {
        out.write(encodeMeshTransfer(readMeshWithAssimp(data, args.at(4), limits)));
    } catch (const MeshImportError& e) {
        out.write(encodeMeshTransferError(e.message()));
        return 1;
    } catch (const std::exception& e) {
        out.write(encodeMeshTransferError(QStringLiteral("The mesh file could not be read: %1")
                                              .arg(QString::fromUtf8(e.what()))));
        return 1;
    }
    return 0;
}
