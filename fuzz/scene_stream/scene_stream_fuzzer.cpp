// Reads arbitrary bytes as a scene, an object and a material library with the product's
// readers (geometry bounded low, so each input stays quick), builds the meshes of what was
// read, and checks that whatever was accepted writes out and reads back.
#include "platform/scene3d/scene_stream.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orlanda::scene3d;

namespace {

StreamLimits fuzzLimits()
{
    StreamLimits limits;
    limits.maxMeshVertices = 50'000;
    limits.maxImageSide = 256;
    return limits;
}

void buildMeshes(SceneObject& top)
{
    top.forEachInSubtree([](SceneObject* o) { o->mesh(); });
}

} // namespace

// The font database keeps fontconfig's caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // 3D text needs the font database.
    static int argc = 1;
    static char name[] = "scene_stream_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;

    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const StreamLimits limits = fuzzLimits();
    MaterialLibrary library;
    try {
        Scene scene;
        readScene(scene, bytes, &library, limits);
        buildMeshes(*scene.root());
        Scene again;
        readScene(again, writeScene(scene), &library, limits);
        if (again.objectCount() != scene.objectCount())
            std::abort();
    } catch (const SceneStreamError&) {
    }
    try {
        std::unique_ptr<SceneObject> object = readObject(bytes, &library, limits);
        buildMeshes(*object);
        readObject(writeObject(*object), &library, limits);
    } catch (const SceneStreamError&) {
    }
    try {
        readMaterialLibrary(library, bytes, limits);
        MaterialLibrary again;
        readMaterialLibrary(again, writeMaterialLibrary(library), limits);
        if (again.count() != library.count())
            std::abort();
    } catch (const SceneStreamError&) {
    }
    return 0;
}
