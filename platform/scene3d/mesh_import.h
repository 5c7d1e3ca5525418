#pragma once

// Reading meshes from files of other programs. The parsing (Assimp, with only the importers
// of the formats we offer) runs in a helper process, orlanda-mesh-import, under a time and
// memory limit: a damaged or hostile file can make the parser hang or abort, and that must
// not take the studio with it. What comes back is read with the bounds of
// MeshImportLimits.

#include "platform/scene3d/mesh.h"
#include "platform/base/orlanda_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace orlanda::scene3d {

class MeshImportError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

struct MeshImportLimits {
    qint64 maxFileBytes = 256LL * 1024 * 1024;
    qint64 maxVertices = 4'000'000;
    qint64 maxTriangles = 8'000'000;
    int timeoutSeconds = 60;
    // Called about every 200 ms while the helper runs, so a window can keep repainting.
    std::function<void()> whileWaiting;
};

// Lower-case extensions without the dot: obj, 3ds, ply, stl, lwo, md2, ms3d, smd.
QStringList meshFileExtensions();
// For an open dialog: "Mesh files (*.obj *.3ds ...)" and one entry per format.
QString meshFileFilter();

// Reads the file into one mesh: all parts merged in the file's coordinates, triangles only,
// with smooth normals where the file has none. Throws MeshImportError with a message for
// the user when the file cannot be read, is of another type, holds no triangles, is too
// large, or makes the importer fail or run out of time.
Mesh importMeshFile(const QString& path, const MeshImportLimits& limits = {});
// The same for bytes in memory; `extension` says which format they are in.
Mesh importMeshData(const QByteArray& data, const QString& extension,
                    const MeshImportLimits& limits = {});

// Where the helper program is. By default it is looked for beside the running program,
// then where the build put it.
void setMeshImportHelperPath(const QString& path);
QString meshImportHelperPath();

} // namespace orlanda::scene3d
