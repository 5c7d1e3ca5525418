#pragma once

// The importer itself, run inside the helper process (and by the fuzz harness).

#include "platform/scene3d/mesh_import.h"

namespace orlanda::scene3d {

bool isOfferedMeshExtension(const QString& extension);

// Parses the bytes with Assimp in this process. Throws MeshImportError.
Mesh readMeshWithAssimp(const QByteArray& data, const QString& extension,
                        const MeshImportLimits& limits);

} // namespace orlanda::scene3d
