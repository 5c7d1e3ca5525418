#include "app/studio/project_kind_2d.h"

#include "app/studio/export_hand_over.h"
#include "app/studio/icon_import.h"
#include "app/studio/main_window_project_host.h"
#include "app/studio/project_kind_easy2d.h"
#include "editor2d/form2d.h"
#include "editor2d/layer_dialogs.h"
#include "editor2d/pick_color_dialog.h"
#include "editor2d/rotation_dialog.h"
#include "editor2d/save_window.h"
#include "editor2d/shadow_dialog.h"
#include "editor2d/text_dialog.h"
#include "editor2d/new_project_dialog.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"
#include "platform/system/dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "shell/main_window.h"
#include "shell/project_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <type_traits>

namespace {

TForm2d& Form2dOf(ProjectWindow& window)
{
    auto* form = qobject_cast<TForm2d*>(&window);
    if (!form)
        throw std::logic_error("not a 2D project window");
    return *form;
}

// The new 2D window of an open: the quick-new "32x32" project, or one made directly when no
// new-project dialog is plugged in.
TForm2d* NewProjectForOpen(TForm1& main)
{
    const int pages = main.PageCount();
    main.QuickNew(QStringLiteral("32x32"));
    QCoreApplication::processEvents();
    if (main.PageCount() == pages) {
        main.AddProjectPage(ProjectKind::Project2D, QSize(32, 32), [](ProjectWindow& window) {
            TForm2d& form = Form2dOf(window);
            form.ProjectWidth = form.ProjectHeight = 32;
        });
    }
    return qobject_cast<TForm2d*>(main.ActiveProject());
}

} // namespace

Project2DFileFunctions StandardProject2DFiles()
{
    return {[](const Project2D& project, const QString& fileName) {
                return Save2DProject(project, fileName);
            },
            [](Project2D& project, const QString& fileName) {
                return Load2DProject(project, fileName);
            }};
}

void Register2DProjectKind(TForm1& mainWindow, Project2DFileFunctions files)
{
    // The windows share the main window's host, which lives as long as the main window.
    ProjectHost* host = &MainWindowProjectHost::Of(mainWindow);
    ProjectKindInfo info;
    info.kind = ProjectKind::Project2D;
    info.extension = QStringLiteral(".o2d");
    info.filter = QStringLiteral("Orlanda 2D Project|*.o2d");
    info.create = [host, &mainWindow](QSize canvasSize) -> ProjectWindow* {
        auto* form = new TForm2d(*host, canvasSize);
        QObject::connect(form, &TForm2d::ExportRequested, form,
                         [&mainWindow, form] { Export2DProject(mainWindow, *form); });
        QObject::connect(form, &TForm2d::ImportIconRequested, form,
                         [&mainWindow] { ShowImportIconDialog(mainWindow); });
        QObject::connect(form, &TForm2d::SendToEasy2DRequested, form,
                         [&mainWindow, form] { ShowSendDialogFrom2D(mainWindow, *form); });
        return form;
    };
    info.load = [files](ProjectWindow& window, const QString& fileName) {
        files.load(Form2dOf(window).Project(), fileName);
    };
    info.save = [files](ProjectWindow& window, const QString& fileName) {
        files.save(Form2dOf(window).Project(), fileName);
    };
    mainWindow.ProjectKinds().add(std::move(info));
    // The stay-on-top layer dialogs follow the active page.
    QObject::connect(mainWindow.Pager(), &QTabWidget::currentChanged, &mainWindow,
                     [] { SyncLayerDialogs(); });
    ProjectFileDispatch::Of(mainWindow)
        .SetOpener(ProjectKind::Project2D, [&mainWindow, files](const QString& fileName) {
            Open2DProjectFile(mainWindow, files, fileName);
        });
}

namespace {

// Builds a layer dialog of the main window while it lives; the set is process-wide and may
// outlive the window.
template <class Dialog> LazyWindow<Dialog> LayerDialogOf(TForm1& mainWindow)
{
    return LazyWindow<Dialog>([main = QPointer<TForm1>(&mainWindow)]() -> Dialog* {
        if (!main)
            return nullptr;
        if constexpr (std::is_constructible_v<Dialog, ProjectHost&, QWidget*>)
            return new Dialog(MainWindowProjectHost::Of(*main), main.data());
        else
            return new Dialog(main.data());
    });
}

} // namespace

void PlugLayerDialogs(TForm1& mainWindow)
{
    LayerDialogs& dialogs = SharedLayerDialogs();
    dialogs.text = LayerDialogOf<TfrmTextEdit>(mainWindow);
    dialogs.rotation = LayerDialogOf<TfrmRot>(mainWindow);
    dialogs.pick = LayerDialogOf<TfrmPickClr>(mainWindow);
    dialogs.shadow = LayerDialogOf<TfrmShad>(mainWindow);
    dialogs.save = LayerDialogOf<TfrmSaveWindow>(mainWindow);
}

TForm2* NewProjectDialogOf(TForm1& mainWindow)
{
    if (auto* dialog = mainWindow.findChild<TForm2*>(QString(), Qt::FindDirectChildrenOnly))
        return dialog;
    return new TForm2(MainWindowProjectHost::Of(mainWindow), &mainWindow);
}

void PlugNewProjectDialog(TForm1& mainWindow)
{
    mainWindow.setNewProjectDialog([&mainWindow] { return NewProjectDialogOf(mainWindow); });
}

namespace {

// The window takes what was read as its content: the layers get their paint handlers, the
// history starts here, and size and preview follow the canvas read.
void ShowReadProject(TForm2d& form)
{
    form.AttachLayerHandlers();
    const QSize size = form.Project().Size();
    form.LayoutPreview(size.width(), size.height(), TForm2d::PreviewRule::OpenedFile);
    form.ProjectWidth = size.width();
    form.ProjectHeight = size.height();
    form.UpdatePreview();
    form.UpdateGrid();
}

} // namespace

void Open2DProjectFile(TForm1& main, const Project2DFileFunctions& files, const QString& fileName)
{
    QPointer<TForm2d> form = NewProjectForOpen(main);
    if (!form)
        return;
    QStringList warnings;
    try {
        warnings = files.load(form->Project(), fileName);
    } catch (...) {
        // The page stays with what was read before the failure. Shown and undone as any
        // content is; without the file's name, so that Save cannot replace the file with it.
        if (form)
            ShowReadProject(*form);
        throw;
    }
    QCoreApplication::processEvents();
    if (!form)
        return; // its page was closed meanwhile
    ShowReadProject(*form);
    const int page = main.Pager()->indexOf(form->parentWidget());
    main.SetPageTitle(page, QFileInfo(fileName).fileName());
    form->setProjectFileName(fileName);
    if (!warnings.isEmpty())
        dialogs().message(MessageKind::Warning, warnings.join(QLatin1Char('\n')),
                          MessageButtons::Ok);
}
