#pragma once

#include "projects/project_window.h"

#include <QSize>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// How the main window makes, opens and saves one kind of project. The studio registers the
// kinds at start-up; the shell itself knows none of them.
struct ProjectKindInfo {
    ProjectKind kind;
    QString extension; // with the dot, lower case: ".o2d"; empty when not saved as a file
    QString filter;    // file dialog filter: "Orlanda 2D Project|*.o2d"
    // Makes a window for a new project whose canvas has the size (ignored by kinds without).
    std::function<ProjectWindow*(QSize canvasSize)> create;
    std::function<void(ProjectWindow&, const QString& fileName)> load;
    std::function<void(ProjectWindow&, const QString& fileName)> save;
};

class ProjectKindRegistry {
public:
    // A kind registered again replaces the earlier entry.
    void add(ProjectKindInfo info);
    const ProjectKindInfo* find(ProjectKind kind) const;
    // A further extension (with the dot) whose files the kind opens but never writes, such
    // as the icon files Easy 2D reads. It takes no part in the file dialogs' filters.
    void addOpenExtension(ProjectKind kind, const QString& extension);
    // The kind whose extension matches the file's, compared without regard to case; a kind's
    // own extension before the further ones.
    const ProjectKindInfo* findForFile(const QString& fileName) const;
    const std::vector<ProjectKindInfo>& kinds() const { return kinds_; }

private:
    std::vector<ProjectKindInfo> kinds_;
    std::vector<std::pair<ProjectKind, QString>> openExtensions_;
};
