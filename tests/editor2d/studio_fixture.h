#pragma once
// A main window wired as the studio wires it for 2D projects (preferences, the 2D kind,
// the new-project dialog), plus a 3D kind made of test windows, with scripted dialogs and a
// private settings folder.

#include "app/studio/project_kind_2d.h"
#include "editor2d/form2d.h"
#include "editor2d/new_project_dialog.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/navigation_bar.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/status_bar.h"
#include "shell/main_window.h"
#include "tests/shell/test_project_window.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class StudioFixture : public ::testing::Test {
protected:
    StudioFixture()
    {
        prefs = new TfrmPref(window, &window);
        window.setPreferences(prefs);
        prefs->LoadAndApplySettings();
        Register2DProjectKind(window);
        window.ProjectKinds().add(
            {ProjectKind::Project3D,
             QStringLiteral(".o3d"),
             QStringLiteral("Orlanda 3D Project|*.o3d"),
             [](QSize) { return new TestProjectWindow(ProjectKind::Project3D); },
             {},
             {}});
        PlugNewProjectDialog(window);
        dialog = NewProjectDialogOf(window);
        window.show();
    }

    // Runs one of the main window's commands by its action's name.
    void run(const char* action)
    {
        QAction* found = window.Action(QString::fromLatin1(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
        QCoreApplication::processEvents();
    }
    TForm2d* quickNew(const QString& caption)
    {
        window.QuickNew(caption);
        QCoreApplication::processEvents();
        return active2d();
    }
    TForm2d* active2d() const { return qobject_cast<TForm2d*>(window.ActiveProject()); }
    QString statusText() const
    {
        return window.StatusPanels()->panelText(PanelStatusBar::MessagePanel);
    }
    QString tabText(int index) const { return window.Pager()->tabText(index); }
    QString path(const QString& name) const { return files.filePath(name); }

    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    QTemporaryDir files;
    TForm1 window;
    TfrmPref* prefs = nullptr;
    TForm2* dialog = nullptr;
};
