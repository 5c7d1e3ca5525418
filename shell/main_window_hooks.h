#pragma once

#include "projects/new_project_dialog_hook.h"
#include "shell/quick_new.h"

// Narrow hooks through which the main window reaches the shared dialogs and services that
// other parts of the program build. Each is installed once at start-up; the new-project
// dialog's hook lives below the shell, with the project windows.

// Opening and saving project files.
class ProjectFileCommands {
public:
    enum class OpenKind { Project2D, Project3D, Active };
    virtual ~ProjectFileCommands() = default;
    virtual void OpenProject(OpenKind kind) = 0;
    virtual void SaveProject() = 0;
    virtual void SaveProjectAs() = 0;
};
