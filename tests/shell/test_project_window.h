/*
 * Shell tests get a project window of any kind that counts each delete, duplicate and preference
 * request and keeps each theme's ruler colour. RegisterTestKinds adds a factory for three kinds,
 * each building such a window with its own kind.
 */
#pragma once

#include "projects/project_kinds.h"
#include "projects/project_window.h"
#include "projects/theme_colors.h"

#include <QList>

// A project window of any kind that counts what the main window asks of it.
class TestProjectWindow : public ProjectWindow {
public:
    explicit TestProjectWindow(ProjectKind kind) : kind_(kind) {}
    ProjectKind kind() const override { return kind_; }
    void DeleteCommand() override { ++deletes; }
    void DuplicateCommand() override { ++duplicates; }
    // Kept in order, so a test can count refreshes and see which theme each one brought.
    void RefreshTheme(const ThemeColors& colors) override { rulerColors << colors.rulerBackground; }
    void ApplyPreferences(const ProjectPreferences&) override { ++preferenceApplies; }

    int deletes = 0;
    int duplicates = 0;
    int preferenceApplies = 0;
    QList<QColor> rulerColors;

private:
    ProjectKind kind_;
};

inline void RegisterTestKinds(ProjectKindRegistry& registry)
{
    // Only the kind and the window factory are filled, the other fields left empty; the factory
    // ignores the size it is given.
    for (ProjectKind kind : {ProjectKind::Project2D, ProjectKind::Project3D, ProjectKind::Easy2D})
        registry.add({kind, {}, {}, [kind](QSize) { return new TestProjectWindow(kind); }, {}, {}});
}
