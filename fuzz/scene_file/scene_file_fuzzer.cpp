// Reads arbitrary bytes as a whole 3D project file (archive, scene and material library
// together) and puts what is accepted into a project, as an open does.
#include "platform/scene3d/scene_document.h"
#include "project3d/scene_file.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // 3D texts take fonts, which need a GUI application.
    static std::unique_ptr<QGuiApplication> app = [] {
        static int argc = 1;
        static char name[] = "scene_file";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        SceneFileContent content = ReadSceneArchive(bytes);
        orlanda::scene3d::SceneDocument document;
        ApplySceneFile(document, std::move(content));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
