/*
 * Registers the Easy 2D kind, which has no project file, opens ".ico" and ".cur" files and sends
 * them to OpenIconFile. A send request from an Easy 2D window shows the main window's single
 * transfer dialog, which SendDialogOf builds lazily as a direct child. ShowSendDialogFrom2D gives
 * that dialog a renderer that yields an empty image once the 2D form is gone.
 */
#include "app/studio/project_kind_easy2d.h"

#include "app/studio/main_window_project_host.h"
#include "easy2d/easy2d_window.h"
#include "easy2d/send_dialog.h"
#include "editor2d/form2d.h"
#include "export/icon_list.h"
#include "platform/widgets/project_pager.h"
#include "shell/main_window.h"
#include "shell/project_files.h"

#include <QFileInfo>
#include <QPointer>

void RegisterEasy2DProjectKind(TForm1& mainWindow)
{
    ProjectKindInfo info;
    info.kind = ProjectKind::Easy2D;
    // No project file: the File commands neither offer nor save this kind.
    info.create = [&mainWindow](QSize) -> ProjectWindow* {
        auto* window = new TfrmEasy2d;
        QObject::connect(window, &TfrmEasy2d::SendRequested, window,
                         [&mainWindow](TfrmEasy2d* opener) {
                             SendDialogOf(mainWindow)->ShowFromEasy2D(*opener);
                         });
        return window;
    };
    mainWindow.ProjectKinds().add(std::move(info));
    mainWindow.ProjectKinds().addOpenExtension(ProjectKind::Easy2D, QStringLiteral(".ico"));
    mainWindow.ProjectKinds().addOpenExtension(ProjectKind::Easy2D, QStringLiteral(".cur"));
    ProjectFileDispatch::Of(mainWindow)
        .SetOpener(ProjectKind::Easy2D, [&mainWindow](const QString& fileName) {
            OpenIconFile(mainWindow, fileName);
        });
}

TfrmEasy2d* OpenIconFile(TForm1& mainWindow, const QString& fileName)
{
    // Read before a page is made, so a damaged file leaves nothing behind.
    TIconCursorList list;
    list.LoadFromFile(fileName);
    QPointer<TfrmEasy2d> window = qobject_cast<TfrmEasy2d*>(mainWindow.NewEasy2DProject());
    // When no Easy 2D window was made, the list already read is dropped and nullptr is returned.
    if (!window)
        return nullptr;
    window->OpenFormats(list);
    const int page = mainWindow.Pager()->indexOf(window->parentWidget());
    // The title is set only when the window's container is a pager page.
    if (page >= 0)
        mainWindow.SetPageTitle(page, QFileInfo(fileName).fileName());
    return window;
}

TfrmSendDialog* SendDialogOf(TForm1& mainWindow)
{
    if (auto* dialog = mainWindow.findChild<TfrmSendDialog*>(QString(), Qt::FindDirectChildrenOnly))
        return dialog;
    return new TfrmSendDialog(MainWindowProjectHost::Of(mainWindow), &mainWindow);
}

void ShowSendDialogFrom2D(TForm1& mainWindow, TForm2d& source)
{
    QPointer<TForm2d> form = &source;
    SendDialogOf(mainWindow)->ShowFrom2D(source, [form] {
        // A null QImage once the source form has been deleted.
        return form ? form->RenderComposite() : QImage();
    });
}
