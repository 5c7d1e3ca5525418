#pragma once

#include "projects/project_window.h"
#include "shell/main_window_hooks.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class TForm1;

// The File commands of the main window: open a project file into a tab, save the active
// project. What is common to every kind lives here (filters, extension dispatch, captions,
// status texts, "No project is active.", "Invalid Extension"); each kind brings its reader
// and writer through the main window's project-kind registry, and may bring an opener of its
// own for the steps that differ. Failures go to the application's error box.
//
//   ProjectFileDispatch::Of(mainWindow).SetOpener(ProjectKind::Project2D, open2dFile);
class ProjectFileDispatch : public QObject, public ProjectFileCommands {
    Q_OBJECT
public:
    // Opens a file of the kind: makes or picks the window and loads the file into it.
    using Opener = std::function<void(const QString& fileName)>;

    explicit ProjectFileDispatch(TForm1& mainWindow);

    // The main window's dispatch, created and installed on first use.
    static ProjectFileDispatch& Of(TForm1& mainWindow);

    void SetOpener(ProjectKind kind, Opener opener);

    void OpenProject(OpenKind kind) override;
    void SaveProject() override;
    void SaveProjectAs() override;

    // Opens files named outside the open dialog (the command line, a later start, a drop,
    // "Recent Projects") as the dialog's choice would: by extension, each in turn, each
    // failure reported on its own. A file that does not exist is reported without a page.
    void OpenFiles(const QStringList& fileNames);

    // "Orlanda 2D Project|*.o2d|Orlanda 3D Project|*.o3d": the kinds saved as files, in
    // kind order.
    QString OpenFilter() const;
    // The filter entry (1-based) of a kind in OpenFilter, 0 when it has none.
    int FilterIndexOf(ProjectKind kind) const;

    // "2D Scene saved -> " and "3D Scene saved -> ".
    static QString SavedStatusPrefix(ProjectKind kind);

private:
    void Open(const QString& fileName);
    void OpenInNewPage(ProjectKind kind, const QString& fileName);
    void SaveActive(ProjectWindow& window, const QString& fileName);
    bool ConfirmReplacingExtendedName(const QString& chosen, const QString& extension);

    TForm1& main_;
    std::map<ProjectKind, Opener> openers_;
    int openFilterIndex_ = 1;
};
