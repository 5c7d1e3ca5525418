/*
 * Tests the application's error text and its display, whole-file writes that throw UserError when
 * they fail, and the helpers for folders and for opening files on the desktop.
 * ShowApplicationError turns any caught exception into an OK-only information message: the fixed
 * prefix, two carriage returns, then the error's own message.
 */
#include "platform/archive/archive_error.h"
#include "platform/system/app_folders.h"
#include "platform/system/atomic_save.h"
#include "platform/system/error_hook.h"
#include "platform/system/scripted_dialog_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString prefix = QStringLiteral(
    "Aplication Orlanda 3D found an error somewhere in application.This is information message.");

TEST(ErrorHook, ShowsTheFixedTextTwoCarriageReturnsAndTheMessage)
{
    EXPECT_EQ(ApplicationErrorText(QStringLiteral("List index out of bounds")),
              prefix + QStringLiteral("\r\rList index out of bounds"));

    ScriptedDialogService script;
    DialogServiceGuard guard(script);
    // Non-ASCII letters check that text arrives intact from each exception type; an int carries no
    // message, so the generic text is shown.
    const std::pair<std::exception_ptr, QString> cases[] = {
        {std::make_exception_ptr(UserError(QStringLiteral("Ünïcode text"))), "Ünïcode text"},
        // A model's own kind of error, by its message.
        {std::make_exception_ptr(ZipError(QStringLiteral("Ärchive"))), "Ärchive"},
        {std::make_exception_ptr(std::runtime_error("plain")), "plain"},
        {std::make_exception_ptr(42), "Unknown error."},
    };
    for (const auto& [error, message] : cases)
        ShowApplicationError(error);
    ASSERT_EQ(script.shown().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(script.shown()[i].text, prefix + "\r\r" + cases[i].second);
        EXPECT_EQ(script.shown()[i].messageKind, MessageKind::Information);
        EXPECT_EQ(script.shown()[i].buttons, MessageButtons::Ok);
    }
}

TEST(AtomicSave, ReplacesTheFileOrLeavesItAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    WriteFileAtomically(path, "first");
    WriteFileAtomically(path, "second");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second"));
    // Only the target is left, so no temporary file remains after either write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"data.dat"}); // no leftovers

    // The parent folder does not exist, so the write fails, and its message must name the full
    // path.
    const QString missingFolder = dir.filePath(QStringLiteral("missing/data.dat"));
    try {
        WriteFileAtomically(missingFolder, "x");
        ADD_FAILURE() << "no error";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(missingFolder)) << e.message().toStdString();
    }
    // A folder where the file should be is not replaced.
    QDir(dir.path()).mkdir(QStringLiteral("taken"));
    // The write throws, and the folder survives as a folder.
    EXPECT_THROW(WriteFileAtomically(dir.filePath(QStringLiteral("taken")), "x"), UserError);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
}

TEST(AppFolders, DataFolderIsUnderTheUserConfiguration)
{
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Points the per-user configuration at an empty folder so the data folder's location can be
    // checked exactly; the previous value is set back afterwards.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    EXPECT_EQ(ApplicationDataFolder(), config.path() + QStringLiteral("/Orlanda3D"));
    qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_EQ(HelpFolder(), ProgramFolder() + QStringLiteral("/help"));
}

TEST(AppFolders, DesktopOpenerCanBeReplaced)
{
    QUrl seen;
    // The replacement returns false, so the test can see that OpenWithDesktop passes its result
    // straight back.
    SetDesktopOpener([&](const QUrl& url) {
        seen = url;
        return false;
    });
    EXPECT_FALSE(OpenWithDesktop(QUrl(QStringLiteral("file:///help/index.html"))));
    SetDesktopOpener({});
    EXPECT_EQ(seen, QUrl(QStringLiteral("file:///help/index.html")));
}

} // namespace
