// The studio on the desktop: files on the command line and a second start handing its files
// to the running studio.
#include "app/studio/startup.h"
#include "editor2d/form2d.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "shell/instance_channel.h"
#include "shell/main_window.h"
#include "shell/recent_projects.h"
#include "tests/support/temp_config.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The build folder, given at compile time, where the second start finds the built studio binary.
const QString binaryDir = QStringLiteral(ORLANDA_BINARY_DIR);

// Saves a white canvas of the given size and returns the path Save2DProject gives, which the test
// later compares with what CommandLineFiles and the recent list report.
QString Write2DProject(const QTemporaryDir& dir, const QString& name, QSize size)
{
    Project2D project;
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    project.Content().SetBitmap(canvas);
    return Save2DProject(project, dir.filePath(name));
}

// Member order matters: the guard is built after the dialog service and destroyed before it, so
// while the test runs every dialog text goes to dialogs, where texts() can read it.
class StudioDesktopTest : public ::testing::Test {
protected:
    TempConfigHome config;
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
};

TEST_F(StudioDesktopTest, CommandLineFilesOpenInTabs)
{
    const QString star = Write2DProject(dir, QStringLiteral("star.o2d"), QSize(48, 48));
    const QString moon = Write2DProject(dir, QStringLiteral("moon.o2d"), QSize(16, 24));
    const QString dirPath = dir.path();
    // The current folder is set so the relative "star.o2d" resolves to the same path as star; the
    // expectation shows the program name and the empty argument are both dropped.
    QDir::setCurrent(dirPath);
    const QStringList files = CommandLineFiles(
        {QStringLiteral("orlanda3d"), QStringLiteral("star.o2d"), moon, QString()});
    EXPECT_EQ(files, (QStringList{star, moon}));

    const std::unique_ptr<TForm1> window = StartStudio();
    window->show();
    window->OpenFiles(files);
    ASSERT_EQ(window->PageCount(), 2);
    const struct {
        int page;
        QString caption;
        QSize size;
    } expected[] = {{0, "star.o2d", {48, 48}}, {1, "moon.o2d", {16, 24}}};
    for (const auto& e : expected) {
        auto* form = qobject_cast<TForm2d*>(window->ProjectAt(e.page));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(window->Pager()->tabText(e.page), e.caption);
        EXPECT_EQ(form->Project().Size(), e.size);
    }
    // The newest opened file comes first, so moon, opened last, heads the list.
    EXPECT_EQ(window->Recent()->Files(), (QStringList{moon, star}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    // An icon is an Easy 2D file now: a missing one is reported as missing, with no page; a
    // file of no kind is still an unknown file.
    window->OpenFiles({dir.filePath(QStringLiteral("x.ico"))});
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("no such file")))
        << dialogs.texts()[0].toStdString();
    EXPECT_EQ(window->PageCount(), 2);
    window->OpenFiles({dir.filePath(QStringLiteral("x.txt"))});
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Invalid Extension"));
}

TEST_F(StudioDesktopTest, ASecondStartHandsItsFileOverAndEnds)
{
    const QString star = Write2DProject(dir, QStringLiteral("star.o2d"), QSize(32, 32));
    QTemporaryDir runtime;
    // Saved so it can be put back at the end; the expectation below shows the server name then
    // lies inside the temporary runtime folder.
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString name = InstanceChannel::DefaultServerName();
    EXPECT_TRUE(name.startsWith(runtime.path()));

    const std::unique_ptr<TForm1> window = StartStudio();
    InstanceChannel channel;
    ListenForLaterStarts(*window, channel, name);
    ASSERT_TRUE(channel.IsListening());
    window->show();

    QProcess second;
    // Read after qputenv, so the child inherits the temporary XDG_RUNTIME_DIR and derives the same
    // server name; it also shares this test's config folder and runs offscreen.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    second.setProcessEnvironment(environment);
    QSignalSpy received(&channel, &InstanceChannel::FilesReceived);
    second.start(binaryDir + QStringLiteral("/app/orlanda3d"), {star});
    // The second start waits for the answer, so the event loop must run meanwhile.
    EXPECT_TRUE(received.wait(30000));
    // The second process may already have exited by now, in which case waiting is skipped.
    ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(window->PageCount(), 1);
    EXPECT_EQ(window->Pager()->tabText(0), QStringLiteral("star.o2d"));
    EXPECT_EQ(window->ActiveProject()->ProjectFileName(), star);

    if (previous.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", previous);
}

} // namespace
