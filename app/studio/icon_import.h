#pragma once
// Where the 2D window meets the icon import dialog: the dialog is made once at start-up,
// owned by the main window, and inserts into the main window's active 2D project.

class TForm1;
class TfrmImportIco;

// Creates the shared import dialog, owned by the main window.
TfrmImportIco* CreateImportIconDialog(TForm1& mainWindow);

// The main window's import dialog; null when none was created.
TfrmImportIco* ImportIconDialogOf(TForm1& mainWindow);

// "Import Icon...": shows the dialog, non-modal, over the main window.
void ShowImportIconDialog(TForm1& mainWindow);
