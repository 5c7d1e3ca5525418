#pragma once

#include "projects/project_host.h"

#include <QObject>

class TForm1;

// The host of the project windows living in the main window: its pages, its status bar, its
// theme and its preferences (their defaults while it has none). Without a main window it
// gives the defaults, makes no pages and shows no status text.
class MainWindowProjectHost : public QObject, public ProjectHost {
    Q_OBJECT
public:
    // Owned by the main window when there is one.
    explicit MainWindowProjectHost(TForm1* mainWindow);

    // The main window's host, created on first use; the kinds and dialogs share it.
    static MainWindowProjectHost& Of(TForm1& mainWindow);

    ProjectWindow* AddProjectPage(ProjectKind kind, QSize canvasSize,
                                  const std::function<void(ProjectWindow&)>& beforeShow) override;
    ProjectWindow* ActiveProject() const override;
    QList<ProjectWindow*> Projects() const override;
    void ActivateProject(ProjectWindow* project) override;
    void ShowStatusText(const QString& text) override;
    ThemeColors CurrentThemeColors() const override;
    ProjectPreferences Preferences() const override;

private:
    TForm1* main_;
};
