#pragma once

// Writing and reading scenes, single objects with their subtrees (the clipboard) and
// material libraries. The byte layout is CBOR (RFC 8949), versioned and described in
// stream_format.md. Readers bound every size before they allocate and report damaged or
// foreign data with a SceneStreamError whose message is meant for the user; a failed read
// changes nothing.
//
//   QByteArray bytes = writeScene(scene);
//   readScene(otherScene, bytes, &projectLibrary);  // links go to projectLibrary

#include "platform/scene3d/material_library.h"
#include "platform/scene3d/scene.h"
#include "platform/base/orlanda_error.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

namespace orlanda::scene3d {

class SceneStreamError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// Bounds of what the readers accept.
struct StreamLimits {
    qint64 maxBytes = 512LL * 1024 * 1024;
    qint64 maxItems = 4'000'000; // CBOR values in all
    int maxNesting = 1000;       // CBOR containers inside each other
    int maxObjects = 100'000;
    int maxTreeDepth = 256;
    qint64 maxMeshVertices = 16'000'000; // what all objects' meshes may need together
    int maxImageSide = 4096;
};

QByteArray writeScene(const Scene& scene);
// Replaces every object of the scene by the stored ones. Objects that were linked to a
// material library are linked to `library` (none when it is null).
void readScene(Scene& scene, const QByteArray& data, MaterialLibrary* library,
               const StreamLimits& limits = {});

QByteArray writeObject(const SceneObject& object);
// A new object with its subtree, belonging to no scene yet. Camera targets inside the
// subtree are kept; others are looked up by name once the camera is in a scene.
std::unique_ptr<SceneObject> readObject(const QByteArray& data, MaterialLibrary* library,
                                        const StreamLimits& limits = {});

QByteArray writeMaterialLibrary(const MaterialLibrary& library);
// Replaces every material of the library.
void readMaterialLibrary(MaterialLibrary& library, const QByteArray& data,
                         const StreamLimits& limits = {});

} // namespace orlanda::scene3d
