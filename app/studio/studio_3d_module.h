#pragma once
// The studio's 3D side (its windows, the render dialog, the shape editor, the renderer and
// OpenGL) is a module loaded the first time the user needs 3D, so that a start maps none of
// it. The program keeps the 3D kind registered (extension, filter) and calls through this
// table. The module takes the shell, the dialog service, the error hook and the Qt base
// classes from the program, so both see one copy of each.

#include "projects/project_kinds.h"

#include <QString>

class ProjectWindow;
class TForm1;

struct Studio3DEntries {
    // The program's version the module was built with; a module of another one is refused,
    // since it binds to the program's classes by name.
    const char* version;
    // A new 3D project window, its commands wired to the main window's dialogs (the render
    // dialog and the shape editor, built on first use).
    ProjectWindow* (*createWindow)(TForm1& mainWindow);
    // Reads a 3D project file into the window and shows it.
    void (*loadWindow)(TForm1& mainWindow, ProjectWindow& window, const QString& fileName);
    // Writes the window's project to the file.
    void (*saveWindow)(ProjectWindow& window, const QString& fileName);
    // Opens a 3D project file as "Open" does: into the active 3D project or a new one.
    void (*openFile)(TForm1& mainWindow, const QString& fileName);
};

// The module's one exported function, returning its table.
#define ORLANDA_STUDIO_3D_ENTRY "OrlandaStudio3DEntries"

// The table of the module found beside the program (installed) or where the build put it,
// loaded on the first call. Throws OrlandaError naming the cause when it cannot load.
const Studio3DEntries& Studio3D();

// Loads the module from the first of the two places that holds it; throws OrlandaError when
// neither does or it lacks its entry.
const Studio3DEntries& LoadStudio3DModule(const char* besideProgram, const char* built);

// Registers the 3D kind with its caption, extension and filter; creating, reading, writing
// and opening its files load the module first.
void Register3DProjectKindOnFirstUse(TForm1& mainWindow);

// The 3D kind's entry without its functions.
ProjectKindInfo Project3DKindInfo();
