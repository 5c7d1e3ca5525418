#pragma once
// Where the 2D window meets the export dialog: the dialog is made once at start-up, owned by
// the main window, and the 2D window's "Export..." and the dialog's "Get current" hand the
// active 2D project's picture over to it.

class TForm1;
class TForm2d;
class TfrmExport;

// Creates the shared export dialog, owned by the main window, with "Get current" wired to
// the active 2D project.
TfrmExport* CreateExportDialog(TForm1& mainWindow);

// The main window's export dialog; null when none was created.
TfrmExport* ExportDialogOf(TForm1& mainWindow);

// The 2D hand-over of the form's project: layers deselected, the project check on the
// dialog against the form's tab, the composite and alpha map taken when it allows, and the
// dialog shown. Nothing happens without an export dialog.
void Export2DProject(TForm1& mainWindow, TForm2d& form);
