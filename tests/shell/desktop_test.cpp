// The main window and the desktop: standard keys, files from outside, dropped files and the
// hand-over between two starts.
#include "platform/system/app_folders.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "shell/instance_channel.h"
#include "shell/main_window.h"
#include "shell/project_files.h"
#include "tests/shell/file_kind_fixture.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <thread>

#ifndef Q_OS_WIN
#include "platform/system/local_stream.h"

#include <chrono>
#include <future>
#endif

namespace {

using DesktopTest = FileKindFixture;

TEST_F(DesktopTest, EachStandardKeyTriggersItsAction)
{
    // Shortcuts reach actions only in the active window, hence the wait before any key is sent.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        const char* action;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown; // in the tool tip
    } keys[] = {
        {"actNew2dDialog", Qt::Key_N, Qt::ControlModifier, "Ctrl+N"},
        {"actLoadFromFile", Qt::Key_O, Qt::ControlModifier, "Ctrl+O"},
        {"actSaveProject", Qt::Key_S, Qt::ControlModifier, "Ctrl+S"},
        {"actSaveToFile", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+S"},
        {"actCloseTab", Qt::Key_W, Qt::ControlModifier, "Ctrl+W"},
        {"actExitApp", Qt::Key_Q, Qt::ControlModifier, "Ctrl+Q"},
        {"actHelp", Qt::Key_F1, Qt::NoModifier, "F1"},
        {"actNextProject", Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
        {"actPriorProject", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
         "Ctrl+Shift+Backtab"},
        {"actSC_dupli", Qt::Key_D, Qt::ControlModifier, "Ctrl+D"},
        {"actSC_del", Qt::Key_Delete, Qt::NoModifier, "Del"},
    };
    // While the keys are pressed, a stub opener that reports success stands in for the desktop. It
    // is cleared again after the loop.
    SetDesktopOpener([](const QUrl&) { return true; });
    for (const auto& k : keys) {
        QAction* action = window.Action(QString::fromLatin1(k.action));
        ASSERT_NE(action, nullptr) << k.action;
        // The tool tip must show the shortcut in exactly the text given in the table.
        EXPECT_TRUE(action->toolTip().contains(QString::fromLatin1(k.shown)))
            << k.action << " " << action->toolTip().toStdString();
        // The spy counts triggered signals, so a key that fires its action twice, or not at all,
        // fails with a count other than 1.
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keyClick(&window, k.key, k.modifiers);
        EXPECT_EQ(triggered.count(), 1) << k.action;
    }
    SetDesktopOpener({});
}

TEST_F(DesktopTest, NextAndPriorProjectKeysWalkTheTabs)
{
    // Three projects give tab indexes 0 to 2.
    for (int i = 0; i < 3; ++i)
        window.New3DProject();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Pager()->setCurrentIndex(0);
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.Pager()->currentIndex(), 1);
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier);
    // From 1, two steps forward end on 2: the walk stops at the last tab instead of wrapping to 0.
    EXPECT_EQ(window.Pager()->currentIndex(), 2);
    QTest::keyClick(&window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+Backtab steps back by one tab.
    EXPECT_EQ(window.Pager()->currentIndex(), 1);
}

TEST_F(DesktopTest, FilesFromOutsideOpenLikeTheOpenCommand)
{
    // touch makes an empty file; the upper-case extension is still taken as .o3d.
    const QString scene = touch(QStringLiteral("Scene.O3D"));
    const QString missing = dir.filePath(QStringLiteral("missing.o3d"));
    const QString unknown = touch(QStringLiteral("notes.txt"));
    // One call with a good file, a missing one and one of unknown kind: only the first loads, and
    // each of the others yields one dialog, in the order given.
    window.OpenFiles({scene, missing, unknown});
    EXPECT_EQ(loaded, QStringList{scene});
    ASSERT_EQ(window.PageCount(), 1);
    EXPECT_EQ(window.ActiveProject()->ProjectFileName(), scene);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("missing.o3d")));
    EXPECT_EQ(dialogs.texts()[1], QStringLiteral("Invalid Extension"));
}

TEST_F(DesktopTest, DroppedProjectFilesOpen)
{
    const QString scene = touch(QStringLiteral("dropped.o3d"));
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(touch(QStringLiteral("picture.png"))), QUrl::fromLocalFile(scene)});
    window.show();
    // The drag is accepted because one of its URLs is a project file; the picture beside it does
    // not make the window refuse it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    // Only the .o3d file is loaded; the picture is passed over.
    EXPECT_EQ(loaded, QStringList{scene});

    QMimeData pictureOnly;
    pictureOnly.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("picture.png")))});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &pictureOnly, Qt::LeftButton,
                            Qt::NoModifier);
    // Cleared first, so the false result below comes from the window and not from the event's
    // starting state.
    refused.ignore();
    QCoreApplication::sendEvent(&window, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST(InstanceChannel, MessagesCarryAbsolutePathsWithinBounds)
{
    const QStringList files{QStringLiteral("/a/star.o2d"), QStringLiteral("/b/ünï côde.o3d")};
    const QByteArray message = InstanceChannel::Message(files);
    // Message and ParseMessage round-trip, including non-ASCII letters and spaces in paths.
    EXPECT_EQ(InstanceChannel::ParseMessage(message), files);
    for (qsizetype cut = 0; cut < message.size(); ++cut)
        EXPECT_FALSE(InstanceChannel::ParseMessage(message.left(cut)).has_value()) << cut;
    EXPECT_EQ(InstanceChannel::ParseMessage(InstanceChannel::Message({})), QStringList{});

    // A header line followed by MaxFiles + 1 absolute paths, one more than the limit.
    QByteArray tooMany = "ORLANDA3D OPEN 1\n";
    for (int i = 0; i <= InstanceChannel::MaxFiles; ++i)
        tooMany += "/f" + QByteArray::number(i) + "\n";
    // Each entry must throw: a wrong header, a relative path, a NUL inside a path (the explicit
    // length 23 keeps the bytes after \0), bytes after the closing blank line, too many files, and
    // a body over MaxMessageBytes.
    const QByteArray bad[] = {
        "HELLO\n\n",
        "ORLANDA3D OPEN 1\nrelative.o2d\n\n",
        QByteArray("ORLANDA3D OPEN 1\n/a\0b\n\n", 23),
        "ORLANDA3D OPEN 1\n/a\n\nmore",
        tooMany + "\n",
        "ORLANDA3D OPEN 1\n" + QByteArray(InstanceChannel::MaxMessageBytes, '/'),
    };
    for (const QByteArray& bytes : bad)
        EXPECT_THROW(InstanceChannel::ParseMessage(bytes), std::invalid_argument)
            << bytes.left(40).toStdString();
}

TEST(InstanceChannel, ALaterStartHandsItsFilesToTheListeningStudio)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("studio"));
    // With nobody listening, HandOver returns false once its wait given by the third argument runs
    // out, instead of blocking.
    EXPECT_FALSE(InstanceChannel::HandOver({}, name, 1000)); // nobody listens yet

    InstanceChannel channel;
    ASSERT_TRUE(channel.Listen(name));
    QSignalSpy received(&channel, &InstanceChannel::FilesReceived);
    bool handedOver = false;
    // HandOver blocks until it is answered, so it runs on its own thread while received.wait runs
    // this thread's event loop, where the channel reads the message.
    std::thread later(
        [&] { handedOver = InstanceChannel::HandOver({QStringLiteral("/x/one.o2d")}, name); });
    const bool signalled = received.wait(10000);
    // The join comes before handedOver is read, because the other thread writes it.
    later.join();
    ASSERT_TRUE(signalled);
    EXPECT_TRUE(handedOver);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received[0][0].toStringList(), QStringList{"/x/one.o2d"});

    // A second studio does not take the name from the first.
    InstanceChannel second;
    EXPECT_FALSE(second.Listen(name));
}

TEST(InstanceChannel, ASocketLeftByADeadStudioIsReplaced)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("studio"));
    QFile stale(name);
    // An ordinary file at the socket's path stands in for one left behind; Listen must take over
    // the name.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly)); // a name nobody answers on
    stale.close();
    InstanceChannel channel;
    EXPECT_TRUE(channel.Listen(name));
    EXPECT_TRUE(channel.IsListening());
}

#ifndef Q_OS_WIN
TEST(InstanceChannel, BrokenHandOversAreDroppedAndTheStudioListensOn)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("studio"));
    InstanceChannel channel;
    ASSERT_TRUE(channel.Listen(name));
    QSignalSpy received(&channel, &InstanceChannel::FilesReceived);
    const auto send = [&](const QByteArray& bytes) {
        // The request runs on another thread so that qWaitFor can keep this thread's event loop
        // serving the channel until the reply is ready.
        auto reply = std::async(std::launch::async,
                                [&] { return LocalStreamRequest(name, bytes, 3, 30000); });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            60000));
        return reply.get();
    };
    const QByteArray broken[] = {
        "HELLO\n\n",
        "ORLANDA3D OPEN 1\nrelative.o2d\n\n",
        "ORLANDA3D OPEN 1\n" + QByteArray(InstanceChannel::MaxMessageBytes, '/'),
    };
    for (const QByteArray& bytes : broken)
        EXPECT_NE(send(bytes), QByteArray("OK\n")) << bytes.left(40).toStdString();
    EXPECT_TRUE(received.isEmpty());

    // A well-formed message after the broken ones is still accepted, so the channel keeps
    // listening.
    EXPECT_EQ(send(InstanceChannel::Message({QStringLiteral("/x/two.o2d")})), "OK\n");
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0][0].toStringList(), QStringList{"/x/two.o2d"});
}
#endif

} // namespace
