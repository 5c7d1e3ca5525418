/*
 * Tests the dialog service. A scripted service, installed by a guard, answers queued replies in
 * order, records each dialog's text and request, reports dialogs it could not answer and runs
 * custom dialogs through a callback. The rest checks how pipe-separated filter text becomes Qt
 * name filters, and how a non-native file dialog shows them and maps the choice back to a
 * one-based index.
 */
#include "platform/system/dialog_service.h"
#include "platform/system/qt_dialog_service.h"
#include "platform/system/scripted_dialog_service.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryText)
{
    ScriptedDialogService script;
    DialogServiceGuard guard(script);
    // Replies form one ordered queue; each dialog takes the next reply, which must suit it, as the
    // next test shows with a mismatch.
    script.answer(DialogAnswer::Yes);
    script.answer(DialogAnswer::Cancel);
    // The file answer also names the chosen filter, here the second.
    script.answerFile(QStringLiteral("/tmp/a.o3d"), 2);
    script.answerColor(Qt::red);

    EXPECT_TRUE(dialogs().confirm(QStringLiteral("First?")));
    // The OK-only message takes nothing from the queue, so Cancel goes to the three-button message
    // after it.
    dialogs().inform(QStringLiteral("Just so you know.")); // OK-only: needs no answer
    EXPECT_EQ(dialogs().message(MessageKind::Confirmation, QStringLiteral("Second?"),
                                MessageButtons::YesNoCancel),
              DialogAnswer::Cancel);
    FileDialogRequest request{QStringLiteral("Open"),
                              QStringLiteral("Orlanda 2D Project|*.o2d|Orlanda 3D Project|*.o3d"),
                              1, {}, {}, false};
    const std::optional<FileDialogResult> file = dialogs().openFile(request);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileName, QStringLiteral("/tmp/a.o3d"));
    EXPECT_EQ(file->filterIndex, 2);
    EXPECT_EQ(dialogs().chooseColor(Qt::black), QColor(Qt::red));

    // The colour dialog is recorded by its starting colour's name, #000000 for black.
    EXPECT_EQ(script.texts(), (QStringList{"First?", "Just so you know.", "Second?", "Open", "#000000"}));
    EXPECT_EQ(script.shown()[3].fileRequest.filter, request.filter);
    EXPECT_EQ(script.shown()[2].buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(script.allAnswered());
    EXPECT_TRUE(script.problems().isEmpty());
}

TEST(ScriptedDialogs, UnscriptedOrMismatchedDialogsAreCancelledAndReported)
{
    ScriptedDialogService script;
    DialogServiceGuard guard(script);
    // With nothing queued, the confirm is cancelled and counted as one problem; the queued colour
    // cannot answer the save dialog, the second problem, and stays queued.
    EXPECT_FALSE(dialogs().confirm(QStringLiteral("Nobody answers")));
    script.answerColor(Qt::blue);
    EXPECT_FALSE(dialogs().saveFile({QStringLiteral("Save"), {}, 1, {}, {}, true}));
    EXPECT_EQ(script.problems().size(), 2);
    EXPECT_FALSE(script.allAnswered()); // the colour is still waiting
    script.cancelChoice();
    script.cancelFile();
    // Clearing empties both the queued answers and the record of shown dialogs.
    script.clear();
    EXPECT_TRUE(script.allAnswered());
    EXPECT_TRUE(script.shown().empty());
}

TEST(ScriptedDialogs, CancelledChoices)
{
    ScriptedDialogService script;
    DialogServiceGuard guard(script);
    // The two choice cancels serve the colour and then the font dialog, and the file cancel the
    // open dialog; none counts as a problem.
    script.cancelChoice();
    script.cancelChoice();
    script.cancelFile();
    EXPECT_FALSE(dialogs().chooseColor(Qt::black));
    EXPECT_FALSE(dialogs().chooseFont(QFont()));
    EXPECT_FALSE(dialogs().openFile({}));
    EXPECT_TRUE(script.problems().isEmpty());
}

TEST(ScriptedDialogs, RunsOwnDialogsThroughTheScript)
{
    ScriptedDialogService script;
    DialogServiceGuard guard(script);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Name"));
    auto* edit = new QLineEdit(&dialog);
    bool visibleWhileScripted = false;
    // The callback runs while the dialog is shown and acts as the user; accept() ends runDialog
    // with Accepted and hides the dialog.
    script.answerDialog([&](QDialog& shown) {
        visibleWhileScripted = shown.isVisible();
        edit->setText(QStringLiteral("typed"));
        shown.accept();
    });
    EXPECT_EQ(dialogs().runDialog(dialog), QDialog::Accepted);
    EXPECT_TRUE(visibleWhileScripted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("typed"));
    // A script that presses nothing leaves the dialog rejected.
    script.answerDialog([](QDialog&) {});
    EXPECT_EQ(dialogs().runDialog(dialog), QDialog::Rejected);
    // Each run is recorded under the dialog's window title.
    EXPECT_EQ(script.texts(), (QStringList{"Name", "Name"}));
}

TEST(DialogService, GuardRestoresThePreviousService)
{
    ScriptedDialogService outer, inner;
    DialogServiceGuard outerGuard(outer);
    {
        DialogServiceGuard innerGuard(inner);
        dialogs().inform(QStringLiteral("inner"));
    }
    dialogs().inform(QStringLiteral("outer"));
    EXPECT_EQ(inner.texts(), QStringList{"inner"});
    EXPECT_EQ(outer.texts(), QStringList{"outer"});
}

TEST(DialogService, FilterTextsBecomeQtFilters)
{
    // Each caption as written, then the patterns Qt matches with.
    EXPECT_EQ(qtFilterList(QStringLiteral("Orlanda 2D Project|*.o2d|Orlanda 3D Project|*.o3d")),
              (QStringList{"Orlanda 2D Project (*.o2d)", "Orlanda 3D Project (*.o3d)"}));
    // A caption that already names its pattern still gets the pattern appended, and each pattern
    // keeps its case.
    EXPECT_EQ(qtFilterList(QStringLiteral("BMP (*.BMP)|*.BMP")), QStringList{"BMP (*.BMP) (*.BMP)"});
    EXPECT_EQ(qtFilterList(QStringLiteral("Bitmap (*.bmp)|*.BMP")),
              QStringList{"Bitmap (*.bmp) (*.BMP)"});
    // Semicolons between patterns become spaces in the Qt form.
    EXPECT_EQ(qtFilterList(QStringLiteral("All (*.a;*.b)|*.a;*.b")),
              QStringList{"All (*.a;*.b) (*.a *.b)"});
    EXPECT_EQ(qtFilterList(QStringLiteral("Pictures (png)|*.png")),
              QStringList{"Pictures (png) (*.png)"});
    // Text with no pattern part after a caption gives no filter.
    EXPECT_TRUE(qtFilterList(QString()).isEmpty());
    EXPECT_TRUE(qtFilterList(QStringLiteral("dangling")).isEmpty());
}

TEST(DialogService, FileDialogShowsTheCaptionsAsWritten)
{
    QTemporaryDir dir;
    FileDialogRequest request;
    request.filter = QStringLiteral(
        "Orlanda 2D Project|*.o2d|All (*.o3d;*.BMP)|*.o3d;*.BMP|TXT (*.txt)|*.txt");
    request.filterIndex = 2;
    QFileDialog dialog(nullptr, QString(), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The combo shows captions alone, and the request's filter 2 becomes row 1.
    PrepareFileDialog(dialog, request);
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    EXPECT_EQ(shown, (QStringList{"Orlanda 2D Project", "All (*.o3d;*.BMP)", "TXT (*.txt)"}));
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_EQ(ChosenFilterIndex(dialog, request), 2);
    // Selecting the third Qt filter yields 3, so the index is one-based both ways.
    dialog.selectNameFilter(qtFilterList(request.filter).at(2));
    EXPECT_EQ(ChosenFilterIndex(dialog, request), 3);
}

} // namespace
