#pragma once

#include "projects/project_preferences.h"
#include "projects/project_window.h"
#include "projects/theme_colors.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>

// What a project window and the dialogs that make one take from the studio around them:
// new pages, the status text, the theme's colours and the preferences, all read when needed
// so that they follow changes at once.
class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    // Creates a window of the kind in a new, active page; null when the kind is unknown.
    // canvasSize is the new project's canvas (kinds without one ignore it). beforeShow runs
    // once the window is placed and titled, before it is shown.
    virtual ProjectWindow*
    AddProjectPage(ProjectKind kind, QSize canvasSize,
                   const std::function<void(ProjectWindow&)>& beforeShow) = 0;
    // The project of the active page, and every open project in page order (none without
    // a studio around the window).
    virtual ProjectWindow* ActiveProject() const { return nullptr; }
    virtual QList<ProjectWindow*> Projects() const { return {}; }
    // Makes the project's page the active one.
    virtual void ActivateProject(ProjectWindow* project) { (void)project; }
    virtual void ShowStatusText(const QString& text) = 0;
    virtual ThemeColors CurrentThemeColors() const = 0;
    virtual ProjectPreferences Preferences() const = 0;
};
