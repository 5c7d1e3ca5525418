#pragma once

#include "shell/quick_new.h"

// Narrow hooks through which the main window reaches the shared dialogs and services that
// other parts of the program build. Each is installed once at start-up.

// The new 2D project dialog.
class NewProjectDialogHook {
public:
    virtual ~NewProjectDialogHook() = default;
    // "2D Project...": shows the dialog, not modally.
    virtual void ShowNewProjectDialog() = 0;
    // Quick new: make the icon page active, choose the size as told and press OK.
    virtual void QuickNew(const QuickNewSize& size) = 0;
};

// Opening and saving project files.
class ProjectFileCommands {
public:
    enum class OpenKind { Project2D, Project3D, Active };
    virtual ~ProjectFileCommands() = default;
    virtual void OpenProject(OpenKind kind) = 0;
    virtual void SaveProject() = 0;
    virtual void SaveProjectAs() = 0;
};
