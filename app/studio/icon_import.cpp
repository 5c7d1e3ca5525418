/*
 * Finds or builds the main window's single icon import dialog, a direct child tied to the shared
 * project host, and shows it. Later calls reuse that dialog.
 */
#include "app/studio/icon_import.h"

#include "app/studio/main_window_project_host.h"
#include "import/import_ico.h"
#include "shell/main_window.h"

TfrmImportIco* ImportIconDialogOf(TForm1& mainWindow)
{
    if (auto* dialog = mainWindow.findChild<TfrmImportIco*>(QString(), Qt::FindDirectChildrenOnly))
        return dialog;
    return new TfrmImportIco(MainWindowProjectHost::Of(mainWindow), &mainWindow);
}

void ShowImportIconDialog(TForm1& mainWindow)
{
    ImportIconDialogOf(mainWindow)->ShowDialog();
}
