#pragma once

#include <memory>
#include <vector>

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
