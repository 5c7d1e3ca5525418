// "Recent Projects": the list file beside the settings file and the menu it fills.
#include "platform/system/error_hook.h"
#include "platform/system/scripted_dialog_service.h"
#include "shell/main_window.h"
#include "shell/project_files.h"
#include "shell/recent_projects.h"
#include "tests/shell/file_kind_fixture.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates an empty file and returns its path; the open result is not checked.
QString touch(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

// Twelve adds keep only p11 down to p2, newest first, with a cap of ten. Re-adding p5 moves it to
// the front without a second copy, giving p5, p11, p10 and so on, with p2 last.
TEST(RecentProjects, NewestFirstWithoutDuplicatesAndAtMostTen)
{
    QTemporaryDir dir;
    RecentProjects recent(dir.filePath(QStringLiteral("list.txt")));
    for (int i = 0; i < 12; ++i)
        recent.Add(dir.filePath(QStringLiteral("p%1.o2d").arg(i)));
    recent.Add(dir.filePath(QStringLiteral("p5.o2d")));
    ASSERT_EQ(recent.Files().size(), RecentProjects::MaxFiles);
    EXPECT_EQ(recent.Files().front(), dir.filePath(QStringLiteral("p5.o2d")));
    EXPECT_EQ(recent.Files()[1], dir.filePath(QStringLiteral("p11.o2d")));
    EXPECT_EQ(recent.Files().back(), dir.filePath(QStringLiteral("p2.o2d")));
    EXPECT_EQ(recent.Files().count(dir.filePath(QStringLiteral("p5.o2d"))), 1);

    // Another start reads the same list back.
    RecentProjects again(recent.ListPath());
    // Add writes the list to ListPath, so a second instance loading that file sees the same list.
    again.Load();
    EXPECT_EQ(again.Files(), recent.Files());
}

TEST(RecentProjects, RelativeNamesAreMadeAbsolute)
{
    QTemporaryDir dir;
    RecentProjects recent(dir.filePath(QStringLiteral("list.txt")));
    // A relative name is resolved against the current directory when added.
    recent.Add(QStringLiteral("star.o2d"));
    EXPECT_EQ(recent.Files(), QStringList{QDir::current().filePath(QStringLiteral("star.o2d"))});
}

TEST(RecentProjects, ReadingKeepsOnlyWhatTheListCanHold)
{
    // Each case gives raw file bytes and the list they must parse to; the loop also checks that
    // the list survives Serialize and Parse unchanged.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList files;
    } cases[] = {
        {"empty", "", {}},
        {"relative and blank lines dropped", "star.o2d\n\n  \n/a/b.o2d\n", {"/a/b.o2d"}},
        {"duplicates once", "/a/b.o2d\n/a/./b.o2d\n/c.o3d", {"/a/b.o2d", "/c.o3d"}},
        {"CR LF lines", "/a.o2d\r\n/b.o2d\r\n", {"/a.o2d", "/b.o2d"}},
        {"blanks belong to the name", "/a.o2d \n/b\f//\n", {"/a.o2d ", "/b\f"}},
        {"not UTF-8 or a CR inside", "/a\x9c.o2d\n/b\r\r\n/c.o2d\n", {"/c.o2d"}},
        {"NUL in a name", QByteArray("/a\0b.o2d\n/c.o2d\n", 16), {"/c.o2d"}},
        {"too large", QByteArray(RecentProjects::MaxFileBytes + 1, '/'), {}},
    };
    // Names are compared in cleaned form, so /a/./b.o2d counts as /a/b.o2d and trailing slashes
    // go, while spaces and form feeds stay in the name. Lines that are not UTF-8, hold a CR or a
    // NUL, or are relative are dropped, and a file over MaxFileBytes gives an empty list.
    for (const auto& c : cases) {
        EXPECT_EQ(RecentProjects::Parse(c.bytes), c.files) << c.name;
        // What was read is written and read back unchanged.
        EXPECT_EQ(RecentProjects::Parse(RecentProjects::Serialize(c.files)), c.files) << c.name;
    }

    QByteArray many;
    for (int i = 0; i < 30; ++i)
        many += "/f" + QByteArray::number(i) + ".o2d\n";
    // Thirty valid lines are cut to MaxFiles.
    EXPECT_EQ(RecentProjects::Parse(many).size(), RecentProjects::MaxFiles);
}

TEST(RecentProjects, MissingFilesAreRemovedOnRequest)
{
    QTemporaryDir dir;
    const QString kept = touch(dir, QStringLiteral("kept.o2d"));
    RecentProjects recent(dir.filePath(QStringLiteral("list.txt")));
    recent.Add(dir.filePath(QStringLiteral("gone.o2d")));
    recent.Add(kept);
    // Drops the entries whose file does not exist; Clear then empties the list on disk as well, as
    // the reload shows.
    recent.RemoveMissing();
    EXPECT_EQ(recent.Files(), QStringList{kept});
    recent.Clear();
    RecentProjects again(recent.ListPath());
    again.Load();
    EXPECT_TRUE(again.Files().isEmpty());
}

class RecentMenuTest : public FileKindFixture {
protected:
    RecentMenuTest()
    {
        // DefaultPath lies in the temporary config home, beside where the settings file would be.
        window.setRecentProjects(std::make_unique<RecentProjects>(RecentProjects::DefaultPath()));
    }
    QList<QAction*> menuItems()
    {
        QMenu* menu = window.RecentProjectsMenu();
        // The menu's items are built when aboutToShow fires, so the test emits it as opening the
        // menu would.
        emit menu->aboutToShow();
        return menu->actions();
    }
};

TEST_F(RecentMenuTest, OpenedAndSavedFilesAreListedBesideTheSettingsFile)
{
    const QString opened = touch(QStringLiteral("opened.o3d"));
    window.OpenFiles({opened});
    // The answer has no extension; the kind's extension is added, giving saved.o3d.
    dialogs.answerFile(dir.filePath(QStringLiteral("saved")));
    window.Action(QStringLiteral("actSaveToFile"))->trigger();

    const QString saved = dir.filePath(QStringLiteral("saved.o3d"));
    EXPECT_EQ(window.Recent()->Files(), (QStringList{saved, opened}));
    EXPECT_TRUE(QFile::exists(QDir(config.path()).filePath("Orlanda3D/recent_projects.txt")));
    EXPECT_FALSE(QFile::exists(QDir(config.path()).filePath("Orlanda3D/data.dat")));

    // The saved file was never written by this test's writer, so it shows as missing.
    const QList<QAction*> items = menuItems();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0]->data().toString(), saved);
    // Entries whose file is missing stay listed but are disabled.
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[1]->data().toString(), opened);
    EXPECT_TRUE(items[1]->isEnabled());

    items[1]->trigger();
    // Choosing a listed file opens it again in a new page, so the reader has run twice.
    EXPECT_EQ(loaded, (QStringList{opened, opened}));
    EXPECT_EQ(window.PageCount(), 2);

    window.findChild<QAction*>(QStringLiteral("actRemoveMissingRecent"))->trigger();
    EXPECT_EQ(window.Recent()->Files(), QStringList{opened});
    EXPECT_EQ(menuItems()[0]->data().toString(), opened);
}

TEST_F(RecentMenuTest, FailedOpenIsNotListed)
{
    window.ProjectKinds().add(
        {ProjectKind::Project3D,
         QStringLiteral(".o3d"),
         QStringLiteral("Orlanda 3D Project|*.o3d"),
         [](QSize) { return new TestProjectWindow(ProjectKind::Project3D); },
         [](ProjectWindow&, const QString&) { throw UserError(QStringLiteral("damaged")); },
         {}});
    // A failed open is not listed, and only the error box is shown, since OpenFiles asks for no
    // file.
    window.OpenFiles({touch(QStringLiteral("bad.o3d"))});
    EXPECT_TRUE(window.Recent()->Files().isEmpty());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].endsWith(QStringLiteral("damaged")));
}

} // namespace
