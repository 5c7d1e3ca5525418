#pragma once
// A main window with a 3D kind of test windows that saves as ".o3d" and records the files it
// reads, scripted dialogs, a private settings folder and a folder for files made by a test.

#include "platform/system/scripted_dialog_service.h"
#include "shell/main_window.h"
#include "shell/project_files.h"
#include "tests/shell/test_project_window.h"
#include "tests/support/temp_config.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FileKindFixture : public ::testing::Test {
protected:
    FileKindFixture()
    {
        window.ProjectKinds().add(
            {ProjectKind::Project3D, QStringLiteral(".o3d"),
             QStringLiteral("Orlanda 3D Project|*.o3d"),
             [](QSize) { return new TestProjectWindow(ProjectKind::Project3D); },
             [this](ProjectWindow&, const QString& file) { loaded << file; },
             [](ProjectWindow&, const QString&) {}});
        ProjectFileDispatch::Of(window);
    }
    // An empty file of that name in dir.
    QString touch(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }

    TempConfigHome config;
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    TForm1 window;
    QStringList loaded;
};
