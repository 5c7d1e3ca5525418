// The File commands' dispatch for a kind that brings only a reader and a writer.
#include "platform/system/error_hook.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/status_bar.h"
#include "shell/main_window.h"
#include "shell/project_files.h"
#include "tests/shell/test_project_window.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// Registers a 3D kind whose reader and writer only record the file names they get in loaded and
// saved, then attaches the File command dispatch to the window with ProjectFileDispatch::Of.
class ProjectFileDispatchTest : public ::testing::Test {
protected:
    ProjectFileDispatchTest()
    {
        window.ProjectKinds().add(
            {ProjectKind::Project3D, QStringLiteral(".o3d"),
             QStringLiteral("Orlanda 3D Project|*.o3d"),
             [](QSize) { return new TestProjectWindow(ProjectKind::Project3D); },
             [this](ProjectWindow&, const QString& file) { loaded << file; },
             [this](ProjectWindow&, const QString& file) { saved << file; }});
        ProjectFileDispatch::Of(window);
    }
    // Triggers a main window action by its object name, as its menu item would.
    void run(const char* action) { window.Action(QString::fromLatin1(action))->trigger(); }

    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    TForm1 window;
    QStringList loaded;
    QStringList saved;
};

TEST_F(ProjectFileDispatchTest, OpensIntoANewPageNamedAfterTheFile)
{
    // The extension is upper case here and the file is still opened; the tab shows the file name
    // as given.
    dialogs.answerFile(QStringLiteral("/somewhere/Scene.O3D"));
    run("actOpen3d");
    EXPECT_EQ(dialogs.shown()[0].fileRequest.filter, QStringLiteral("Orlanda 3D Project|*.o3d"));
    EXPECT_EQ(loaded, QStringList{"/somewhere/Scene.O3D"});
    ASSERT_EQ(window.PageCount(), 1);
    EXPECT_EQ(window.Pager()->tabText(0), QStringLiteral("Scene.O3D"));
    EXPECT_EQ(window.ActiveProject()->ProjectFileName(), QStringLiteral("/somewhere/Scene.O3D"));

    // Saving reuses the file name the page was opened from, so the writer gets the same path and
    // the status bar reports it.
    run("actSaveProject");
    EXPECT_EQ(saved, QStringList{"/somewhere/Scene.O3D"});
    EXPECT_EQ(window.StatusPanels()->panelText(PanelStatusBar::MessagePanel),
              QStringLiteral("3D Scene saved -> /somewhere/Scene.O3D"));
}

TEST_F(ProjectFileDispatchTest, PageClosedBeforeTheFileIsReadIsLeftAlone)
{
    // The new page is closed by an event that runs before the file is read.
    window.ProjectKinds().add({ProjectKind::Project3D,
                               QStringLiteral(".o3d"),
                               QStringLiteral("Orlanda 3D Project|*.o3d"),
                               [this](QSize) {
                                   // Queued rather than called at once, so the close runs after
                                   // the factory returns and the window has added the page.
                                   QMetaObject::invokeMethod(
                                       &window,
                                       [this] { window.ClosePage(window.PageCount() - 1); },
                                       Qt::QueuedConnection);
                                   return new TestProjectWindow(ProjectKind::Project3D);
                               },
                               [this](ProjectWindow&, const QString& file) { loaded << file; },
                               {}});
    dialogs.answerFile(QStringLiteral("/somewhere/Scene.o3d"));
    run("actOpen3d");
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(window.PageCount(), 0);
    EXPECT_EQ(dialogs.shown().size(), 1u); // the file dialog only, no error
}

// This kind has no extension, filter, reader or writer, so both save commands do nothing and open
// no dialog.
TEST_F(ProjectFileDispatchTest, KindWithoutAFileIsNotSaved)
{
    window.ProjectKinds().add({ProjectKind::Easy2D,
                               {},
                               {},
                               [](QSize) { return new TestProjectWindow(ProjectKind::Easy2D); },
                               {},
                               {}});
    window.NewEasy2DProject();
    run("actSaveProject");
    run("actSaveToFile");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ProjectFileDispatchTest, ReaderFailureGoesToTheErrorBox)
{
    window.ProjectKinds().add(
        {ProjectKind::Project3D,
         QStringLiteral(".o3d"),
         QStringLiteral("Orlanda 3D Project|*.o3d"),
         [](QSize) { return new TestProjectWindow(ProjectKind::Project3D); },
         [](ProjectWindow&, const QString&) { throw UserError(QStringLiteral("Broken scene.")); },
         {}});
    // The texts are the file dialog's, then the error box, whose text ends with the reader's
    // message.
    dialogs.answerFile(QStringLiteral("/x/bad.o3d"));
    run("actOpen3d");
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].endsWith(QStringLiteral("Broken scene.")));
    // After the failed read the page stays open but has no file name.
    EXPECT_EQ(window.PageCount(), 1);
    EXPECT_TRUE(window.ActiveProject()->ProjectFileName().isEmpty());
}

} // namespace
