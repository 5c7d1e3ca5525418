#pragma once

#include <QStringList>
#include <memory>

class InstanceChannel;
class QWidget;
class TForm1;

// Names the program: "Orlanda3D" for its folders, its version, and "Orlanda 3D" as the
// caption of message boxes. Window titles stay exactly as each window sets them.
void SetApplicationIdentity();

// Reads and applies the settings file, then plugs into the hooks of the main window and of
// the editors how the shared dialogs are built (preferences, new 2D project, text edit, layer
// rotation, pick transparent colour, about, layer shadow, picture save window). Each is built
// once, owned by the main window, when first opened; the render, export, import icon and send
// dialogs are built likewise by their accessors and need nothing plugged. The 3D side plugs in
// the shape editor when it makes its first window.
void PlugSharedDialogs(TForm1& mainWindow);

// Registers the project kinds (2D, 3D, Easy 2D) the main window can create, open and save.
void RegisterProjectKinds(TForm1& mainWindow);

// The start-up sequence after the application object exists: the main window, the project
// kinds, then the settings applied and the shared dialogs plugged in, none built. The window
// is returned hidden.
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

// The window system converts every size of the program's icon when a window is made (under
// X11 about a quarter of the start): the window comes up without it and the program's icon
// is set again once the window has painted its first frame.
void GiveWindowIconAfterFirstFrame(QWidget& window);

// Settles the icon-theme lookups deferred while the window was built (DeferIconThemeLookups)
// once it has painted its first frame: with only the fallback theme, that frame shows Qt's own
// pictures.
void SettleIconThemeLookupsAfterFirstFrame(QWidget& window);
