/*
 * Links 3D project windows to the main window. Creating a window wires its render commands;
 * loading and opening read a scene file and replace a window's document; saving writes the
 * document out. After each load, ShowLoadedScene refreshes the settings, inspector, scene tree,
 * transform panel and viewer in that order. Open3DProjectFile reads the file before it picks or
 * creates a window, so a read failure throws before any page changes.
 */
#include "app/studio/project_kind_3d.h"

#include "app/studio/main_window_project_host.h"
#include "app/studio/render_hand_over.h"
#include "editor3d/form3d.h"
#include "editor3d/scene_viewer.h"
#include "platform/system/dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "project3d/scene_file.h"
#include "shell/main_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

// Throws std::logic_error for any window that is not a Tform3d.
Tform3d& Form3dOf(ProjectWindow& window)
{
    auto* form = qobject_cast<Tform3d*>(&window);
    if (!form)
        throw std::logic_error("not a 3D project window");
    return *form;
}

// The window shows what the document now holds: the objects it showed are gone.
void ShowLoadedScene(Tform3d& form, const ProjectPreferences& preferences)
{
    form.ApplySceneSettings(preferences);
    form.BuildInspector();
    form.RebuildSceneTree();
    form.RefreshTransformPanel();
    form.Scn()->update();
    form.SceneReplaced();
}

} // namespace

ProjectWindow* Create3DProjectWindow(TForm1& mainWindow)
{
    auto* form = new Tform3d(MainWindowProjectHost::Of(mainWindow));
    ConnectRenderCommands(mainWindow, *form);
    return form;
}

void Load3DProjectWindow(TForm1& mainWindow, ProjectWindow& window, const QString& fileName)
{
    Tform3d& form = Form3dOf(window);
    // The whole file is read before the document is replaced.
    ApplySceneFile(form.Document(), ReadSceneFile(fileName));
    ShowLoadedScene(form, MainWindowProjectHost::Of(mainWindow).Preferences());
}

void Save3DProjectWindow(ProjectWindow& window, const QString& fileName)
{
    Save3DProjectFile(Form3dOf(window), fileName);
}

void Open3DProjectFile(TForm1& main, const QString& fileName)
{
    SceneFileContent content = ReadSceneFile(fileName);
    QPointer<Tform3d> form;
    // The question is asked only when the active project is 3D. Declining it, or having no active
    // 3D project, falls through to a new project.
    if (ProjectWindow* active = main.ActiveProject();
        active && active->kind() == ProjectKind::Project3D &&
        dialogs().confirm(QStringLiteral("Load scene into active 3D Project ?")))
        form = qobject_cast<Tform3d*>(active);
    if (!form) {
        form = qobject_cast<Tform3d*>(main.New3DProject());
        // The QPointer catches the new page being closed while these events run.
        QCoreApplication::processEvents();
    }
    if (!form)
        return; // its page was closed meanwhile
    ApplySceneFile(form->Document(), std::move(content));
    ShowLoadedScene(*form, MainWindowProjectHost::Of(main).Preferences());
    // The title drops the directory, so "/a/b/scene.o3d" gives "scene.o3d".
    const int page = main.Pager()->indexOf(form->parentWidget());
    main.SetPageTitle(page, QFileInfo(fileName).fileName());
    form->setProjectFileName(fileName);
    main.ShowStatusText(QStringLiteral("Scene loaded -> ") + fileName);
}

void Save3DProjectFile(Tform3d& window, const QString& fileName)
{
    SaveSceneFile(window.Document(), fileName);
}
