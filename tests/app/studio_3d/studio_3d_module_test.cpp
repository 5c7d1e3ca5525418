// The studio starts without its 3D side and loads it, OpenGL and all, with the first 3D
// project; the loaded windows live in the same shell, dialog service and error path.
#include "app/studio/export_hand_over.h"
#include "app/studio/startup.h"
#include "app/studio/studio_3d_module.h"
#include "export/export_dialog.h"
#include "platform/base/orlanda_error.h"
#include "platform/system/scripted_dialog_service.h"
#include "projects/project_window.h"
#include "shell/main_window.h"
#include "tests/support/temp_config.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The libraries the 3D side brings; none is mapped before it is first needed.
const char* const kThreeDLibraries[] = {"/libQt6OpenGL.so", "/libQt6OpenGLWidgets.so",
                                        "/libepoxy.so", "/libGLU.so", "/orlanda3d-3d.so"};

bool Mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

TEST(Studio3DModule, LoadsWithTheFirst3DProjectIntoTheSameShell)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (runs under xvfb-run)";
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        GTEST_SKIP() << "no /proc/self/maps to see the loaded libraries";
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    const std::unique_ptr<TForm1> main = StartStudio();
    for (const char* library : kThreeDLibraries)
        EXPECT_FALSE(Mapped(library)) << library;

    ProjectWindow* window = main->New3DProject();
    ASSERT_NE(window, nullptr);
    for (const char* library : kThreeDLibraries)
        EXPECT_TRUE(Mapped(library)) << library;
    // The module's window derives from the program's own ProjectWindow.
    QObject* object = window;
    EXPECT_EQ(qobject_cast<ProjectWindow*>(object), window);
    EXPECT_EQ(dynamic_cast<ProjectWindow*>(object), window);
    EXPECT_TRUE(window->inherits("Tform3d"));
    EXPECT_EQ(window->kind(), ProjectKind::Project3D);
    EXPECT_EQ(main->ActiveProject(), window);

    // Saved and opened again through the module; its question reaches this dialog service.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scene.o3d"));
    main->ProjectKinds().find(ProjectKind::Project3D)->save(*window, file);
    dialogs.answer(DialogAnswer::Yes);
    main->OpenFiles({file});
    EXPECT_EQ(dialogs.texts(), QStringList{"Load scene into active 3D Project ?"});
    EXPECT_EQ(main->PageCount(), 1);
    EXPECT_EQ(main->ActiveProject()->ProjectFileName(), file);

    // What the module throws reaches the program's error box.
    dialogs.clear();
    const QString damaged = dir.filePath(QStringLiteral("damaged.o3d"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a project");
    out.close();
    main->OpenFiles({damaged});
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Aplication Orlanda 3D found an error")));
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

// What the module builds on the main window is the program's own: one project host, and a
// render dialog and a shape editor that work and hand over to the program's dialogs.
TEST(Studio3DModule, ItsDialogsShareTheProgramsHostAndExportDialog)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (runs under xvfb-run)";
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    const std::unique_ptr<TForm1> main = StartStudio();
    main->show();
    ProjectWindow* window = main->New3DProject();
    ASSERT_NE(window, nullptr);
    const auto built = [&](const char* name) {
        return main->findChildren<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly).size();
    };

    window->findChild<QAction*>(QStringLiteral("actRenderPrew"))->trigger();
    auto* render = main->findChild<QWidget*>(QStringLiteral("TfrmRender"));
    ASSERT_NE(render, nullptr);
    EXPECT_TRUE(render->isVisible());
    render->findChild<QAbstractButton*>(QStringLiteral("btnRender"))->click();
    auto* exportButton = render->findChild<QAbstractButton*>(QStringLiteral("btnExport"));
    ASSERT_TRUE(exportButton->isEnabled()) << dialogs.texts().join('\n').toStdString();
    exportButton->click();
    TfrmExport* exportDialog = ExportDialogOf(*main);
    EXPECT_EQ(built("frmExport"), 1);
    EXPECT_TRUE(exportDialog->isVisible());
    EXPECT_EQ(exportDialog->CurrentImage.size(), QSize(48, 48));
    EXPECT_EQ(built("ProjectHost"), 1);

    window->findChild<QAbstractButton*>(QStringLiteral("AdvGlowButton7"))->click(); // extrusion
    auto* shapeEditor = main->findChild<QWidget*>(QStringLiteral("frmExtrusion"));
    ASSERT_NE(shapeEditor, nullptr);
    EXPECT_TRUE(shapeEditor->isVisible());
    shapeEditor->hide();
    EXPECT_EQ(built("ProjectHost"), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

TEST(Studio3DModule, AMissingModuleIsAnErrorNamingWhereItWasLookedFor)
{
    try {
        LoadStudio3DModule("no-such-module.so", "/nonexistent/orlanda3d-3d.so");
        FAIL() << "loaded a module that is not there";
    } catch (const OrlandaError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("3D projects cannot be used: ")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("/nonexistent/orlanda3d-3d.so")));
    }
}

} // namespace
