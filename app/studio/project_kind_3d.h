#pragma once
// Where the 3D kind meets the shell: creating, reading and writing 3D project windows and
// opening ".o3d" files, which may load a scene into the active 3D project. The 3D module's
// entries call these; the kind itself is registered by the program (studio_3d_module.h).

#include <QString>

class ProjectWindow;
class TForm1;
class Tform3d;

// A new 3D project window with its render commands wired to the main window's dialogs.
ProjectWindow* Create3DProjectWindow(TForm1& mainWindow);

// Reads a 3D project file into a 3D window of the main window and shows it.
void Load3DProjectWindow(TForm1& mainWindow, ProjectWindow& window, const QString& fileName);

// Writes a 3D window's project to the file; throws std::logic_error for another kind.
void Save3DProjectWindow(ProjectWindow& window, const QString& fileName);

// Opens a 3D project file: the whole file is read and checked first, so a damaged one
// touches no project. Then, with a 3D project active, "Load scene into active 3D Project ?"
// chooses between that project (Yes) and a new one (No); otherwise a new 3D project takes
// the scene. The page takes the file's name and the status text tells what was loaded.
void Open3DProjectFile(TForm1& mainWindow, const QString& fileName);

// Writes the window's project to the file (".o3d" appended when missing).
void Save3DProjectFile(Tform3d& window, const QString& fileName);
