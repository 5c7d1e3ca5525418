// ".o3d" files through the studio's File commands: Save As and Save, opening into a new or
// the active 3D project, and a damaged file refused before any project is touched.
#include "app/studio/studio_3d_module.h"
#include "editor3d/form3d.h"
#include "platform/scene3d/scene_document.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/status_bar.h"
#include "shell/main_window.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlanda::scene3d;

namespace {

class SceneFileWindowTest : public ::testing::Test {
protected:
    SceneFileWindowTest()
    {
        Register3DProjectKindOnFirstUse(window);
        window.show();
    }
    void run(const char* action) { window.Action(QString::fromLatin1(action))->trigger(); }
    Tform3d* active() { return qobject_cast<Tform3d*>(window.ActiveProject()); }
    QString status() { return window.StatusPanels()->panelText(PanelStatusBar::MessagePanel); }
    QString path(const char* name) { return dir.filePath(QLatin1String(name)); }

    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    QTemporaryDir dir;
    TForm1 window;
};

TEST_F(SceneFileWindowTest, SaveAsThenOpenIntoTheActiveOrANewProject)
{
    window.New3DProject();
    active()->AddPrimitive(kTeapotPrimitive);
    dialogs.answerFile(path("star"));
    run("actSaveToFile");
    EXPECT_EQ(dialogs.shown().back().fileRequest.filter, QStringLiteral("Orlanda 3D Project|*.o3d"));
    EXPECT_TRUE(QFile::exists(path("star.o3d")));
    EXPECT_EQ(window.Pager()->tabText(0), QStringLiteral("star"));
    EXPECT_EQ(status(), "3D Scene saved -> " + path("star"));
    // Save writes the same file again without asking.
    QFile::remove(path("star.o3d"));
    const size_t asked = dialogs.shown().size();
    run("actSaveProject");
    EXPECT_EQ(dialogs.shown().size(), asked);
    EXPECT_TRUE(QFile::exists(path("star.o3d")));

    // Into the active project: what was added since is gone.
    active()->AddPrimitive(kTorusPrimitive);
    dialogs.answerFile(path("star.o3d"));
    dialogs.answer(DialogAnswer::Yes);
    run("actOpen3d");
    EXPECT_EQ(dialogs.texts().back(), QStringLiteral("Load scene into active 3D Project ?"));
    ASSERT_EQ(window.PageCount(), 1);
    EXPECT_NE(active()->FindObjectByName("teapot2"), nullptr);
    EXPECT_EQ(active()->FindObjectByName("torus3"), nullptr);
    EXPECT_EQ(window.Pager()->tabText(0), QStringLiteral("star.o3d"));
    EXPECT_EQ(active()->ProjectFileName(), path("star.o3d"));
    EXPECT_EQ(status(), "Scene loaded -> " + path("star.o3d"));

    // No: a new page takes the scene.
    dialogs.answerFile(path("star.o3d"));
    dialogs.answer(DialogAnswer::No);
    run("actOpen3d");
    ASSERT_EQ(window.PageCount(), 2);
    EXPECT_NE(active()->FindObjectByName("teapot2"), nullptr);
    EXPECT_EQ(window.Pager()->tabText(1), QStringLiteral("star.o3d"));
}

TEST_F(SceneFileWindowTest, AFileFromOutsideOpensInANewPage)
{
    // As "orlanda3d star.o3d", a second start or a drop hands it over.
    window.New3DProject();
    active()->AddPrimitive(kTeapotPrimitive);
    dialogs.answerFile(path("star.o3d"));
    run("actSaveToFile");
    window.ClosePage(0);
    ASSERT_EQ(window.PageCount(), 0);

    window.OpenFiles({path("star.o3d")});
    ASSERT_EQ(window.PageCount(), 1);
    ASSERT_NE(active(), nullptr);
    EXPECT_NE(active()->FindObjectByName("teapot2"), nullptr);
    EXPECT_EQ(window.Pager()->tabText(0), QStringLiteral("star.o3d"));
    EXPECT_EQ(active()->ProjectFileName(), path("star.o3d"));
}

TEST_F(SceneFileWindowTest, ADamagedFileTouchesNoProject)
{
    window.New3DProject();
    active()->AddPrimitive(kCubePrimitive);
    for (const char* name : {"broken.o3d", "empty.o3d"}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (QLatin1String(name) == QLatin1String("broken.o3d"))
            file.write("PK\x03\x04 not really");
        file.close();
        dialogs.answerFile(path(name));
        run("actOpen3d");
        // No question: the file is refused before anything is asked or opened.
        EXPECT_TRUE(dialogs.texts().back().contains(path(name))) << name;
        EXPECT_EQ(window.PageCount(), 1) << name;
        EXPECT_NE(active()->FindObjectByName("Cube2"), nullptr) << name;
    }
    EXPECT_FALSE(dialogs.texts().join('\n').contains("Load scene into"));
}

} // namespace
