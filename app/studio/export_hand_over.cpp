#include "app/studio/export_hand_over.h"

#include "editor2d/form2d.h"
#include "export/export_dialog.h"
#include "export/export_picture.h"
#include "platform/widgets/project_pager.h"
#include "shell/main_window.h"

#include <QPointer>

TfrmExport* CreateExportDialog(TForm1& mainWindow)
{
    auto* dialog = new TfrmExport(&mainWindow);
    dialog->OnGetCurrent = [&mainWindow] {
        if (auto* form = qobject_cast<TForm2d*>(mainWindow.ActiveProject()))
            Export2DProject(mainWindow, *form);
    };
    return dialog;
}

TfrmExport* ExportDialogOf(TForm1& mainWindow)
{
    return mainWindow.findChild<TfrmExport*>(QString(), Qt::FindDirectChildrenOnly);
}

void Export2DProject(TForm1& mainWindow, TForm2d& form)
{
    TfrmExport* dialog = ExportDialogOf(mainWindow);
    if (!dialog)
        return;
    const int page = mainWindow.Pager()->indexOf(form.parentWidget());
    form.SelectLayer(nullptr);
    const QPointer<TForm2d> source(&form);
    dialog->HandOver(
        page, QSize(form.ProjectWidth, form.ProjectHeight),
        [&form] { return MakeExportPicture(form.Project()); },
        [source]() -> const Project2D* { return source ? &source->Project() : nullptr; });
}
