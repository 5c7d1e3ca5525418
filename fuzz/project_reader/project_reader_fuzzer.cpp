// Reads arbitrary bytes as a whole 2D project file: archive, description and pictures
// together, into a project. A project that reads saves the same with the entries the read
// kept as without them.
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    KeptPictureEntries kept;
    try {
        Read2DProjectArchive(project, bytes, ProjectParts::Everything, &kept);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const QDateTime when(QDate(2024, 1, 1), QTime(0, 0));
    try {
        const ZipReadResult fresh = readZipArchive(Build2DProjectArchive(project, when));
        const ZipReadResult resaved = readZipArchive(Build2DProjectArchive(project, when, &kept));
        if (fresh.entries.size() != resaved.entries.size())
            std::abort();
        for (size_t i = 0; i < fresh.entries.size(); ++i) {
            if (fresh.entries[i].name != resaved.entries[i].name ||
                fresh.entries[i].data != resaved.entries[i].data)
                std::abort();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
