#pragma once
// Where the 3D windows meet the render dialog and the export dialog: the render dialog is
// built on first use, owned by the main window, and renders the active 3D project; each
// 3D window's "Render Scene" shows it and "Send scene to 2D..." runs the send dialog on it.

class TForm1;
class TfrmRender;
class Tform3d;

// The main window's shared render dialog, built now when it has none, rendering the active
// 3D project and handing its results to the main window's export dialog.
TfrmRender* RenderDialogOf(TForm1& mainWindow);

// Wires a new 3D window's "Render Scene" and "Send scene to 2D..." to the dialogs.
void ConnectRenderCommands(TForm1& mainWindow, Tform3d& form);

// Plugs in how the program's shape editor is built, owned by the main window, on first use.
void PlugShapeEditor(TForm1& mainWindow);
