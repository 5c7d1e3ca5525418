#pragma once

#include <QStringList>
#include <memory>
#include <vector>

class InstanceChannel;
class QWidget;
class TForm1;

// Names the program: "Orlanda3D" for its folders, its version, and "Orlanda 3D" as the
// caption of message boxes. Window titles stay exactly as each window sets them.
void SetApplicationIdentity();

// Creates one shared dialog owned by the main window and plugs it into the window's hooks.
using SharedDialogCreator = void (*)(TForm1& mainWindow);

// The shared dialogs, in the order start-up creates them.
const std::vector<SharedDialogCreator>& SharedDialogCreators();

// Registers the project kinds (2D, 3D, Easy 2D) the main window can create, open and save.
void RegisterProjectKinds(TForm1& mainWindow);

// The start-up sequence after the application object exists: the main window, the project
// kinds, then every shared dialog once. The window is returned hidden.
std::unique_ptr<TForm1> StartStudio();

// The files named on the command line (every argument after the program's own name; Qt has
// taken its options out already), made absolute so a later hand-over finds them.
QStringList CommandLineFiles(const QStringList& arguments);

// Listens under the name for later starts: their files open in the main window, which comes
// to the front. A studio that cannot listen still runs, it just cannot take files over.
void ListenForLaterStarts(TForm1& mainWindow, InstanceChannel& channel, const QString& name);

// For measuring the start: ends the event loop once the window has painted its first frame.
// The studio does this when ORLANDA_QUIT_AFTER_FIRST_FRAME is set to 1.
void QuitAfterFirstFrame(QWidget& window);
