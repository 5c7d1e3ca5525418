#include "app/studio/icon_import.h"

#include "app/studio/main_window_project_host.h"
#include "import/import_ico.h"
#include "shell/main_window.h"

TfrmImportIco* CreateImportIconDialog(TForm1& mainWindow)
{
    return new TfrmImportIco(MainWindowProjectHost::Of(mainWindow), &mainWindow);
}

TfrmImportIco* ImportIconDialogOf(TForm1& mainWindow)
{
    return mainWindow.findChild<TfrmImportIco*>(QString(), Qt::FindDirectChildrenOnly);
}

void ShowImportIconDialog(TForm1& mainWindow)
{
    if (TfrmImportIco* dialog = ImportIconDialogOf(mainWindow))
        dialog->ShowDialog();
}
