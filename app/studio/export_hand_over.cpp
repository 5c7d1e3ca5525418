/*
 * Keeps one export dialog per main window and feeds 2D projects to it. ExportDialogOf finds the
 * dialog among the window's direct children, or builds it parented to the window with "Get
 * current" wired back to Export2DProject. Export2DProject clears the layer selection, finds the
 * form's tab and hands the dialog a picture maker and a project getter.
 */
#include "app/studio/export_hand_over.h"

#include "editor2d/form2d.h"
#include "export/export_dialog.h"
#include "export/export_picture.h"
#include "platform/widgets/project_pager.h"
#include "shell/main_window.h"

#include <QPointer>

TfrmExport* ExportDialogOf(TForm1& mainWindow)
{
    if (auto* dialog = mainWindow.findChild<TfrmExport*>(QString(), Qt::FindDirectChildrenOnly))
        return dialog;
    auto* dialog = new TfrmExport(&mainWindow);
    // Does nothing when the active page is not a 2D form.
    dialog->OnGetCurrent = [&mainWindow] {
        if (auto* form = qobject_cast<TForm2d*>(mainWindow.ActiveProject()))
            Export2DProject(mainWindow, *form);
    };
    return dialog;
}

void Export2DProject(TForm1& mainWindow, TForm2d& form)
{
    TfrmExport* dialog = ExportDialogOf(mainWindow);
    const int page = mainWindow.Pager()->indexOf(form.parentWidget());
    form.SelectLayer(nullptr);
    // The project getter checks this pointer, so it returns nullptr once the form has been
    // deleted.
    const QPointer<TForm2d> source(&form);
    dialog->HandOver(
        page, QSize(form.ProjectWidth, form.ProjectHeight),
        [&form] { return MakeExportPicture(form.Project()); },
        [source]() -> const Project2D* { return source ? &source->Project() : nullptr; });
}
