#pragma once
// Where the 2D window meets the export dialog: the dialog is built on first use, owned by
// the main window, and the 2D window's "Export..." and the dialog's "Get current" hand the
// active 2D project's picture over to it.

class TForm1;
class TForm2d;
class TfrmExport;

// The main window's shared export dialog, built now when it has none, with "Get current"
// wired to the active 2D project.
TfrmExport* ExportDialogOf(TForm1& mainWindow);

// The 2D hand-over of the form's project: layers deselected, the project check on the
// dialog against the form's tab, the composite and alpha map taken when it allows, and the
// dialog shown.
void Export2DProject(TForm1& mainWindow, TForm2d& form);
