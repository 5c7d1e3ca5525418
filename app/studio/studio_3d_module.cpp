/*
 * Registers the 3D project kind with handlers that reach the 3D module only through Studio3D(), so
 * the module is loaded on the first create, load, save or open. Studio3D() caches the table after
 * the first successful LoadStudio3DModule call. The loader offers the build-tree location only to
 * a program running inside that tree, and refuses a module whose version string differs from the
 * program's.
 */
#include "app/studio/studio_3d_module.h"

#include "platform/base/orlanda_error.h"
#include "platform/base/program_module.h"
#include "projects/project_kinds.h"
#include "shell/main_window.h"
#include "shell/project_files.h"

#include <QFileInfo>

namespace {

// Only a program in the build tree takes the module from there: an installed one never
// binds to a module built from other sources.
bool RunsFromBuildTree()
{
    const QString tree = QFileInfo(QStringLiteral(ORLANDA_BUILD_DIR)).canonicalFilePath();
    // An empty canonical path (build directory gone) never matches; the added slash keeps a
    // sibling such as "/x/build2" from matching "/x/build".
    return !tree.isEmpty() && RunningProgramPath().startsWith(tree + QLatin1Char('/'));
}

} // namespace

const Studio3DEntries& LoadStudio3DModule(const char* besideProgram, const char* built)
{
    const Studio3DEntries* entries = nullptr;
    bool otherVersion = false;
    QString failure;
    OpenProgramModule(besideProgram, RunsFromBuildTree() ? built : "",
                      [&entries, &otherVersion](void* handle) {
                          using Entry = const Studio3DEntries* (*)();
                          const auto entry =
                              reinterpret_cast<Entry>(dlsym(handle, ORLANDA_STUDIO_3D_ENTRY));
                          entries = entry ? entry() : nullptr;
                          // A mismatch clears the table so the callback reports failure, and the
                          // flag lets the error name the version instead of the loader's own text.
                          if (entries && qstrcmp(entries->version, ORLANDA_VERSION) != 0) {
                              otherVersion = true;
                              entries = nullptr;
                          }
                          return entries != nullptr;
                      },
                      failure);
    if (!entries && otherVersion)
        failure = QStringLiteral("its module belongs to another version of the program");
    if (!entries)
        throw OrlandaError(QStringLiteral("3D projects cannot be used: %1").arg(failure));
    return *entries;
}

const Studio3DEntries& Studio3D()
{
    // Loaded once; a failed load is tried again on the next use.
    static const Studio3DEntries* loaded = nullptr;
    // A throwing load leaves the pointer null, so the next use loads again.
    if (!loaded)
        loaded = &LoadStudio3DModule(ORLANDA_STUDIO_3D_FROM_BIN, ORLANDA_STUDIO_3D_BUILT);
    return *loaded;
}

ProjectKindInfo Project3DKindInfo()
{
    ProjectKindInfo info;
    info.kind = ProjectKind::Project3D;
    info.extension = QStringLiteral(".o3d");
    info.filter = QStringLiteral("Orlanda 3D Project|*.o3d");
    return info;
}

void Register3DProjectKindOnFirstUse(TForm1& mainWindow)
{
    ProjectKindInfo info = Project3DKindInfo();
    // The requested size is ignored. Each handler captures the main window by reference, so it
    // must outlive the kind list and the dispatcher.
    info.create = [&mainWindow](QSize) { return Studio3D().createWindow(mainWindow); };
    info.load = [&mainWindow](ProjectWindow& window, const QString& fileName) {
        Studio3D().loadWindow(mainWindow, window, fileName);
    };
    info.save = [](ProjectWindow& window, const QString& fileName) {
        Studio3D().saveWindow(window, fileName);
    };
    mainWindow.ProjectKinds().add(std::move(info));
    ProjectFileDispatch::Of(mainWindow)
        .SetOpener(ProjectKind::Project3D, [&mainWindow](const QString& fileName) {
            Studio3D().openFile(mainWindow, fileName);
        });
}
