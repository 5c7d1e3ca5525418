#pragma once
// Where the 2D window meets the icon import dialog: the dialog is built on first use, owned
// by the main window, and inserts into the main window's active 2D project.

class TForm1;
class TfrmImportIco;

// The main window's shared import dialog, built now when it has none.
TfrmImportIco* ImportIconDialogOf(TForm1& mainWindow);

// "Import Icon...": shows the dialog, non-modal, over the main window.
void ShowImportIconDialog(TForm1& mainWindow);
