// Reads arbitrary bytes as the reply of the mesh import helper (the parser itself runs in
// that helper process, apart from us) and puts an accepted mesh into an object.
#include "platform/scene3d/free_form_mesh.h"
#include "platform/scene3d/mesh_transfer.h"

#include <cstddef>
#include <cstdint>

using namespace orlanda::scene3d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    MeshImportLimits limits;
    limits.maxVertices = 100'000;
    limits.maxTriangles = 200'000;
    try {
        FreeFormMesh object;
        object.setMeshData(decodeMeshTransfer(bytes, limits));
        object.mesh();
    } catch (const MeshImportError&) {
    }
    return 0;
}
