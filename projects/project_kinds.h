#pragma once

#include "projects/project_window.h"

#include <QSize>
#include <QString>
#include <functional>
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
    // The kind whose extension matches the file's, compared without regard to case.
    const ProjectKindInfo* findForFile(const QString& fileName) const;
    const std::vector<ProjectKindInfo>& kinds() const { return kinds_; }

private:
    std::vector<ProjectKindInfo> kinds_;
};
