// Reads arbitrary bytes as a whole 2D project file: archive, description and pictures
// together, into a project.
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Layers take the application's font, which needs a GUI application.
    static std::unique_ptr<QGuiApplication> app = [] {
        static int argc = 1;
        static char name[] = "project_reader";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Project2D project;
    try {
        Read2DProjectArchive(project, bytes);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
