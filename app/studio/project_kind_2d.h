#pragma once
// Where the 2D kind meets the shell: the 2D entry of the main window's project-kind registry,
// the opener of ".o2d" files and the new-project dialog, all reaching the main window
// through its MainWindowProjectHost.

#include <QString>
#include <QStringList>
#include <functional>

class Project2D;
class TForm1;
class TForm2;

// Reading and writing the project file. The studio uses the layer model's own; tests may
// give others.
struct Project2DFileFunctions {
    // Writes the project to the file (".o2d" appended when missing) and returns the file
    // written.
    std::function<QString(const Project2D& project, const QString& fileName)> save;
    // Reads the file into a new, empty project and returns warnings about parts left out.
    std::function<QStringList(Project2D& project, const QString& fileName)> load;
};

// The layer model's reader and writer of ".o2d" files.
Project2DFileFunctions StandardProject2DFiles();

// Registers the 2D kind with the main window (creation, extension ".o2d", filter
// "Orlanda 2D Project|*.o2d", reading and writing) and its opener with the File commands.
void Register2DProjectKind(TForm1& mainWindow,
                           Project2DFileFunctions files = StandardProject2DFiles());

// The main window's shared new-project dialog, built now when it has none.
TForm2* NewProjectDialogOf(TForm1& mainWindow);
// Plugs the new-project dialog into the main window's "2D Project..." and quick-new
// commands; it is built when one of them first needs it.
void PlugNewProjectDialog(TForm1& mainWindow);

// Plugs in the dialogs the 2D windows share (text edit, rotation, pick colour, shadow and
// the picture save window): each is built once, owned by the main window, when a 2D window
// first opens it, and acts on the main window's active page.
void PlugLayerDialogs(TForm1& mainWindow);

// Opens a 2D project file: a new 32 x 32 project through quick new, the file read into it,
// the layers' paint handlers installed, captions, preview and project size taken from the
// file. A failure leaves the new page open with whatever was read.
void Open2DProjectFile(TForm1& mainWindow, const Project2DFileFunctions& files,
                       const QString& fileName);
