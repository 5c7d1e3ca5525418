/*
 * Adapts the main window to ProjectHost by forwarding each call. With a null window it returns no
 * page, an empty list, the Luna theme colours or preferences from default Settings. Of looks the
 * host up by object name among the window's direct children and creates it there on the first
 * call, so all callers share one host per window.
 */
#include "app/studio/main_window_project_host.h"

#include "platform/widgets/project_pager.h"
#include "shell/main_window.h"
#include "shell/project_preferences.h"

MainWindowProjectHost::MainWindowProjectHost(TForm1* mainWindow)
    : QObject(mainWindow), main_(mainWindow)
{
    // Of searches by this exact name; if the two differ, each call to Of makes another host.
    setObjectName(QStringLiteral("ProjectHost"));
}

MainWindowProjectHost& MainWindowProjectHost::Of(TForm1& mainWindow)
{
    auto* host = mainWindow.findChild<MainWindowProjectHost*>(QStringLiteral("ProjectHost"),
                                                              Qt::FindDirectChildrenOnly);
    if (!host)
        host = new MainWindowProjectHost(&mainWindow);
    return *host;
}

ProjectWindow*
MainWindowProjectHost::AddProjectPage(ProjectKind kind, QSize canvasSize,
                                      const std::function<void(ProjectWindow&)>& beforeShow)
{
    return main_ ? main_->AddProjectPage(kind, canvasSize, beforeShow) : nullptr;
}

ProjectWindow* MainWindowProjectHost::ActiveProject() const
{
    return main_ ? main_->ActiveProject() : nullptr;
}

QList<ProjectWindow*> MainWindowProjectHost::Projects() const
{
    return main_ ? main_->projectWindows() : QList<ProjectWindow*>{};
}

void MainWindowProjectHost::ActivateProject(ProjectWindow* project)
{
    if (!main_ || !project)
        return;
    // The pager page is the project's parent widget. A project not in the pager gives -1 and the
    // current page stays.
    const int page = main_->Pager()->indexOf(project->parentWidget());
    if (page >= 0)
        main_->Pager()->setCurrentIndex(page);
}

void MainWindowProjectHost::ShowStatusText(const QString& text)
{
    if (main_)
        main_->ShowStatusText(text);
}

ThemeColors MainWindowProjectHost::CurrentThemeColors() const
{
    return main_ ? main_->CurrentThemeColors() : ThemeColorsFor(ColorTheme::tsOffice2007Luna);
}

ProjectPreferences MainWindowProjectHost::Preferences() const
{
    if (main_)
        return main_->EditorPreferences();
    return ProjectPreferencesFrom(Settings{});
}
