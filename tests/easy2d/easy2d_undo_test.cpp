// Undo and redo in the Easy 2D window: every command is one step that undo takes back to the
// icon bytes before it and redo forward to those after it; a drag is one step however long;
// undo shows the format it touched; the page's unsaved mark follows the saved state.
#include "app/studio/project_kind_easy2d.h"
#include "app/studio/startup.h"
#include "easy2d/custom_resolution_dialog.h"
#include "easy2d/format_panel.h"
#include "platform/widgets/spin_edit.h"
#include "projects/undo_history.h"
#include "shell/main_window.h"
#include "tests/easy2d/easy2d_fixture.h"
#include "tests/export/icon_test_support.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUndoStack>
#include <memory>

namespace {

class Easy2dUndo : public ::testing::Test {
public:
    Easy2dUndo() { Fresh(); }

    // A new window with a 16x16 format and a current 32x32 one holding a red stroke, and
    // nothing to undo.
    void Fresh()
    {
        window = std::make_unique<TfrmEasy2d>();
        // Fixes the grey area's size so that the cell size, and with it every point Cell computes,
        // comes out the same on every run.
        window->ViewBack()->setFixedSize(665 + 80, 468 + 80);
        window->resize(1200, 800);
        window->show();
        // Lets the show and the layout settle before anything reads the cell size.
        QApplication::processEvents();
        // Adds 16x16 and then 32x32; the later one becomes current, so the panels are
        // format_panel1 and format_panel2 and the strokes below land on the 32x32 format.
        Trigger(window->AddMenu(), "actAdd16");
        Trigger(window->AddMenu(), "actAdd32");
        window->SetPenColor(Qt::red);
        // The red cells give the Eraser command something to erase, and they let
        // NoStepWhenNothingChanged draw red over red without any change.
        Draw("PencilTool", {{2, 2}, {3, 2}, {4, 2}, {4, 3}});
        // The pen is left blue, so a later Pencil stroke over white cells always changes bytes.
        window->SetPenColor(Qt::blue);
        // Fresh's own setup steps are dropped here, so each test counts only the steps it makes
        // itself.
        stack().clear();
    }

    // Dereferences the window's stack pointer, so a window must already exist.
    QUndoStack& stack() const { return *window->UndoStack(); }
    // The whole multi-format icon as a file would hold it; comparing these bytes compares every
    // format at once.
    QByteArray bytes() const { return window->MultiFormatIconBytes(); }
    TFormatPanel* panel(const char* name) const
    {
        return window->findChild<TFormatPanel*>(QLatin1String(name));
    }
    // Returns the view pixel at the centre of a cell of the current format. For example, with 20
    // by 14 pixel cells, Cell(2, 1) = (2*20+10, 1*14+7) = (50, 21).
    QPoint Cell(int column, int row) const
    {
        const QSize size = window->CurrentCellSize();
        return {column * size.width() + size.width() / 2, row * size.height() + size.height() / 2};
    }
    // Presses the tool's button and drags over the cells of the current format.
    void Draw(const char* tool, const QList<QPoint>& cells)
    {
        // ASSERT_NE inside a void helper returns only from Draw; the calling test goes on.
        auto* button = window->findChild<QToolButton*>(QLatin1String(tool));
        ASSERT_NE(button, nullptr) << tool;
        // The button is clicked only when it is not yet checked, so a tool that is already
        // selected stays as it is.
        if (!button->isChecked())
            button->click();
        QList<QPoint> points;
        for (const QPoint& cell : cells)
            points << Cell(cell.x(), cell.y());
        // The cells are turned into view pixels first, so a stroke means the same cells at any
        // cell size.
        Drag(window->View(), points);
    }
    void Mouse(QEvent::Type type, QPoint cell)
    {
        // Press and move keep the left button held; a release reports the left button as the one
        // that changed with none still held; a move reports no changed button.
        const bool release = type == QEvent::MouseButtonRelease;
        SendMouse(window->View(), type, Cell(cell.x(), cell.y()),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  release ? Qt::NoButton : Qt::LeftButton);
    }

    // The cells, the preview and the bevels show the current format's picture.
    void ExpectShown(const char* current)
    {
        // A null current panel would make the dereferences below crash, so the check stops the
        // helper first.
        ASSERT_NE(window->CurrentPanel(), nullptr);
        EXPECT_EQ(window->CurrentPanel()->objectName(), QLatin1String(current));
        EXPECT_TRUE(window->CurrentPanel()->IsCurrent());
        const QImage picture = window->CurrentPicture();
        const QImage shown = window->View()->Rendered();
        int wrong = 0;
        for (int column = 0; column < picture.width(); ++column) {
            for (int row = 0; row < picture.height(); ++row) {
                // The view shows cells opaque, so the picture's pixel is compared with full alpha
                // added; the model's cell colour is compared with the raw pixel, alpha included.
                const QRgb cell = picture.pixel(column, row) | 0xFF000000u;
                // Cells are stored column by column, at column * height + row. For a 32x32 format,
                // cell (2, 1) is at 2*32+1 = 65.
                const QRgb model = window->CurrentPanel()
                                       ->Format()
                                       .cells[size_t(column * picture.height() + row)]
                                       .color;
                // Each mismatch adds 1, so a broken picture gives one failure line and not one per
                // cell.
                wrong +=
                    shown.pixel(Cell(column, row)) != cell || model != picture.pixel(column, row);
            }
        }
        EXPECT_EQ(wrong, 0) << "cells that do not show the picture";
        // The preview's pixmap is converted to ARGB32 so that the comparison is made in the
        // picture's own format.
        EXPECT_EQ(window->PreviewImage()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                  picture);
    }

    // The guard is declared after the service it installs, so it is built after it and torn down
    // before it.
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    QTemporaryDir files;
    // The window is declared last and so is destroyed first, while the dialog service is still
    // installed.
    std::unique_ptr<TfrmEasy2d> window;
};

// One row of the table: the command, the caption its single step must carry, and the panel that
// undo has to leave current.
struct Command {
    const char* step;    // the undo caption's step name
    const char* current; // the format undo shows
    std::function<void(Easy2dUndo&)> run;
};

TEST_F(Easy2dUndo, EveryCommandIsOneStepThatUndoesAndRedoesToTheIconBytes)
{
    // A file with one 24x24 32-bit image, so loading it changes the formats and the bytes.
    const QString loaded = files.filePath("loaded.ico");
    {
        TIconCursorList list;
        list.Add(ipk32Bit, 24, 24).SetColorBitmap(PatternPicture(24, 24, true));
        list.SetKind(ickIcon);
        list.SaveToFile(loaded);
    }
    // Every shape tool drags through the same three cells of the current 32x32 format, which
    // differ only in the caption each is expected to give.
    const auto shape = [](const char* tool, const char* step) {
        return Command{step, "format_panel2", [tool](Easy2dUndo& t) {
                           t.Draw(tool, {{5, 5}, {8, 7}, {12, 11}});
                       }};
    };
    const std::vector<Command> commands = {
        {"Pencil", "format_panel2",
         [](Easy2dUndo& t) {
             t.Draw("PencilTool", {{10, 10}, {11, 10}, {12, 12}});
         }},
        {"Eraser", "format_panel2",
         [](Easy2dUndo& t) {
             t.Draw("EraserTool", {{2, 2}, {3, 2}, {4, 2}});
         }},
        {"Fill", "format_panel2",
         [](Easy2dUndo& t) {
             // A single click at (20, 20) fills the white region with the brush colour, away from
             // the red stroke.
             t.Draw("FillTool", {{20, 20}});
         }},
        shape("EllipseTool", "Ellipse"),
        shape("FilledEllipseTool", "Filled ellipse"),
        shape("RectangleTool", "Rectangle"),
        shape("FilledRectangleTool", "Filled rectangle"),
        shape("RoundRectTool", "Rounded rectangle"),
        shape("FilledRoundRectTool", "Filled rounded rectangle"),
        shape("LineTool", "Line"),
        {"Add Format 48x48", "format_panel2",
         [](Easy2dUndo& t) { Trigger(t.window->AddMenu(), "actAdd48"); }},
        {"Add Format 20x30", "format_panel2",
         [](Easy2dUndo& t) {
             // The answer is queued before the menu fires, because the dialog opens within the
             // trigger.
             t.dialogs.answerDialog([](QDialog& dialog) {
                 auto& custom = dynamic_cast<TfrmCustomResolution&>(dialog);
                 custom.WidthEdit()->setValue(20);
                 custom.HeightEdit()->setValue(30);
                 dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
             });
             Trigger(t.window->AddMenu(), "actAddCustom");
         }},
        {"Remove Format 32x32", "format_panel2",
         [](Easy2dUndo& t) { t.panel("format_panel2")->CloseButton()->click(); }},
        {"Remove Format 16x16", "format_panel1",
         [](Easy2dUndo& t) { t.panel("format_panel1")->CloseButton()->click(); }},
        {"Load Icon", "format_panel2",
         [loaded](Easy2dUndo& t) {
             t.dialogs.answerFile(loaded);
             t.window->findChild<QPushButton*>(QStringLiteral("LoadButton"))->click();
         }},
        {"Receive Picture", "format_panel1",
         [](Easy2dUndo& t) {
             // Sends a 20x12 picture to the 16x16 panel; undo has to show that panel, not the
             // 32x32 one that was current.
             t.window->ReceivePicture(t.panel("format_panel1"), PatternPicture(20, 12, true));
         }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.step);
        // Each command starts from the same two-format window and an empty stack.
        Fresh();
        const QByteArray before = bytes();
        command.run(*this);
        const QByteArray after = bytes();
        // A command that changes nothing fails here, rather than passing the undo checks
        // trivially.
        ASSERT_NE(before, after);
        EXPECT_EQ(stack().count(), 1);
        EXPECT_EQ(stack().undoText(), QString::fromLatin1(command.step));
        stack().undo();
        EXPECT_EQ(bytes(), before);
        ExpectShown(command.current);
        // Redo and a second undo check that the step can be replayed and taken back again to the
        // same bytes.
        stack().redo();
        EXPECT_EQ(bytes(), after);
        stack().undo();
        EXPECT_EQ(bytes(), before);
        // Every answer that was queued has been used, so no dialog was skipped.
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    }
}

TEST_F(Easy2dUndo, StepsAreAnOrderedHistoryAcrossFormats)
{
    const QByteArray start = bytes();
    // The four steps are a stroke on 32x32, the removal of the 16x16 format, the addition of 48x48
    // (which becomes current) and a fill on it.
    Draw("PencilTool", {{1, 1}, {1, 2}});
    const QByteArray drawn = bytes();
    panel("format_panel1")->CloseButton()->click();
    Trigger(window->AddMenu(), "actAdd48");
    Draw("FillTool", {{0, 0}});
    ASSERT_EQ(stack().count(), 4);
    stack().undo();
    stack().undo();
    stack().undo();
    // Three undos take back the fill, the addition and the removal, in that order.
    EXPECT_EQ(bytes(), drawn);
    // The format comes back in its place and under its own name.
    EXPECT_EQ(window->Panels().first(), panel("format_panel1"));
    stack().undo();
    EXPECT_EQ(bytes(), start);
    // With all four undone, the 32x32 format is current, as it was after Fresh.
    ExpectShown("format_panel2");
    for (int i = 0; i < 4; ++i)
        stack().redo();
    ASSERT_EQ(window->Panels().size(), 2);
    // Redone, the 48x48 format is named format_panel3 again, the name it got when it was first
    // added.
    EXPECT_EQ(window->Panels()[1]->objectName(), QStringLiteral("format_panel3"));
    ExpectShown("format_panel3");
    EXPECT_EQ(window->CurrentPicture().pixel(0, 0), 0xFF008080u);
}

TEST_F(Easy2dUndo, AStrokeOfTwentyMovesIsOneStepHoldingOnlyTheRectangleItTouched)
{
    // The new 256x256 format becomes current; clearing drops its Add step so the stroke is the
    // only step.
    Trigger(window->AddMenu(), "actAdd256");
    stack().clear();
    const QByteArray before = bytes();
    QList<QPoint> cells;
    // Columns 100 to 120 and rows 50 + i/10: rows 50 for i 0 to 9, 51 for 10 to 19, and 52 for i =
    // 20.
    for (int i = 0; i <= 20; ++i)
        cells << QPoint(100 + i, 50 + i / 10);
    Draw("PencilTool", cells);
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), QStringLiteral("Pencil"));
    // 20 x 3 pixels before and after, not the 256 x 256 picture.
    const auto& capped = static_cast<const CappedUndoStack&>(stack());
    // The cast holds only if the window's stack is a CappedUndoStack. The expected 2 * 20 * 3 * 4
    // = 480 is two copies of 20 by 3 pixels at four bytes each.
    EXPECT_EQ(capped.heldBytes(), 2 * 20 * 3 * 4);
    const QByteArray after = bytes();
    stack().undo();
    EXPECT_EQ(bytes(), before);
    stack().redo();
    EXPECT_EQ(bytes(), after);
}

TEST_F(Easy2dUndo, NoStepWhenNothingChanged)
{
    // Each of these four draws leaves the bytes as they were: a click without moving, red over
    // red, a white fill on white, and a rectangle without a drag.
    Draw("PencilTool", {{7, 7}}); // a click without movement
    window->SetPenColor(Qt::red);
    Draw("PencilTool", {{2, 2}, {3, 2}}); // over red already
    window->SetBrushColor(Qt::white);
    Draw("FillTool", {{20, 20}}); // white on white
    Draw("RectangleTool", {{9, 9}});
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(Easy2dUndo, UndoDuringAStrokeDropsTheStrokeAndCorruptsNothing)
{
    // After this stroke the stack holds one step; start is the state before it and beforeStep the
    // state after it.
    Draw("PencilTool", {{10, 10}, {11, 10}});
    const QByteArray beforeStep = bytes();
    stack().undo();
    const QByteArray start = bytes();
    stack().redo();
    ASSERT_EQ(bytes(), beforeStep);

    // A freehand tool and a shape tool, the latter with a shape preview that has to go away too.
    for (const char* tool : {"PencilTool", "LineTool"}) {
        SCOPED_TRACE(tool);
        auto* button = window->findChild<QToolButton*>(QLatin1String(tool));
        if (!button->isChecked())
            button->click();
        Mouse(QEvent::MouseButtonPress, {20, 5});
        Mouse(QEvent::MouseMove, {21, 5});
        Mouse(QEvent::MouseMove, {22, 6});
        // Undo takes back the earlier Pencil step, and the stroke in progress is dropped instead
        // of being finished.
        stack().undo(); // Ctrl+Z with the button still down
        EXPECT_EQ(bytes(), start);
        EXPECT_FALSE(window->View()->ShapePreviewVisible());
        ExpectShown("format_panel2");
        // The rest of the drag paints nothing and adds no step.
        Mouse(QEvent::MouseMove, {23, 7});
        Mouse(QEvent::MouseButtonRelease, {23, 7});
        EXPECT_EQ(bytes(), start);
        // The undone step stays redoable: the dropped stroke pushes nothing that would throw the
        // redo away.
        EXPECT_EQ(stack().index(), 0);
        EXPECT_EQ(stack().count(), 1);
        // Redo brings back the same state, so the next tool's pass starts where this one did.
        stack().redo();
        EXPECT_EQ(bytes(), beforeStep);
    }
}

TEST_F(Easy2dUndo, ChangingTheFormatsDuringAStrokeMakesTheStrokeItsOwnStep)
{
    // The Pencil tool is still checked from Fresh's stroke.
    Mouse(QEvent::MouseButtonPress, {20, 5});
    Mouse(QEvent::MouseMove, {21, 5});
    // A change of formats in the middle of a drag first closes what has been drawn as a Pencil
    // step, then pushes the addition.
    Trigger(window->AddMenu(), "actAdd16"); // a menu's shortcut while the button is down
    Mouse(QEvent::MouseMove, {3, 3});
    Mouse(QEvent::MouseButtonRelease, {3, 3});
    ASSERT_EQ(stack().count(), 2);
    EXPECT_EQ(stack().text(0), QStringLiteral("Pencil"));
    EXPECT_EQ(stack().text(1), QStringLiteral("Add Format 16x16"));
    // The new 16x16 format is current after the addition; the rest of the drag left its cell (3,
    // 3) white.
    EXPECT_EQ(window->CurrentPicture().pixel(3, 3), 0xFFFFFFFFu);

    // A press while a drag whose release was lost is still under way.
    Mouse(QEvent::MouseButtonPress, {1, 1});
    Mouse(QEvent::MouseMove, {2, 1});
    // A second press while a drag is still open closes the first stroke as its own step, so the
    // count goes from 2 to 4.
    Mouse(QEvent::MouseButtonPress, {5, 5});
    Mouse(QEvent::MouseMove, {6, 5});
    Mouse(QEvent::MouseButtonRelease, {6, 5});
    ASSERT_EQ(stack().count(), 4);
    const QByteArray drawn = bytes();
    stack().undo();
    stack().undo();
    // Two undos take back both strokes, so cell (2, 1) of the first one is white again.
    EXPECT_EQ(window->CurrentPicture().pixel(2, 1), 0xFFFFFFFFu);
    stack().redo();
    stack().redo();
    EXPECT_EQ(bytes(), drawn);
}

TEST(Easy2dStudioUndo, TheUnsavedMarkFollowsSavesOpensAndUndo)
{
    // Settings go to a temporary home so that the studio starts from the same state every time.
    TempConfigHome config;
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    std::unique_ptr<TForm1> main = StartStudio();
    main->show();
    main->Action(QStringLiteral("actAddEasy2D"))->trigger();
    auto* easy = qobject_cast<TfrmEasy2d*>(main->ActiveProject());
    ASSERT_NE(easy, nullptr);
    QAction* undo = main->Action(QStringLiteral("actUndo"));
    // Page 0 is the new Easy 2D page and starts without the unsaved mark.
    EXPECT_FALSE(main->HasUnsavedMark(0));

    Trigger(easy->AddMenu(), "actAdd16");
    Trigger(easy->AddMenu(), "actAdd32");
    // The Undo action's text is "Undo " followed by the caption of the step on top.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Add Format 32x32"));
    EXPECT_TRUE(main->HasUnsavedMark(0));
    // One format of two in a file does not save the project.
    dialogs.answerFile(dir.filePath("one.ico"));
    Trigger(easy->SaveMenu(), "actSaveCurrentIcon");
    ASSERT_TRUE(QFile::exists(dir.filePath("one.ico")));
    EXPECT_TRUE(main->HasUnsavedMark(0));
    const QString file = dir.filePath("both.ico");
    dialogs.answerFile(file);
    // Saving all formats marks the undo stack clean and clears the mark.
    Trigger(easy->SaveMenu(), "actSaveMultiIcon");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_FALSE(main->HasUnsavedMark(0));
    EXPECT_TRUE(easy->UndoStack()->isClean());

    easy->SelectTool(EasyTool::Pencil);
    const QSize cell = easy->CurrentCellSize();
    // Drags from the centre of cell (0, 0) to the centre of cell (1, 0) of the current format,
    // which makes one Pencil step.
    Drag(easy->View(), {QPoint(cell.width() / 2, cell.height() / 2),
                        QPoint(cell.width() * 3 / 2, cell.height() / 2)});
    EXPECT_TRUE(main->HasUnsavedMark(0));
    // Undo goes back to the point of the save, so the stack is clean again and the mark goes; redo
    // brings the mark back.
    undo->trigger();
    EXPECT_TRUE(easy->UndoStack()->isClean());
    EXPECT_FALSE(main->HasUnsavedMark(0));
    main->Action(QStringLiteral("actRedo"))->trigger();
    EXPECT_TRUE(main->HasUnsavedMark(0));

    // An opened file starts a page with nothing to undo and no mark.
    TfrmEasy2d* opened = OpenIconFile(*main, file);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Panels().size(), 2);
    EXPECT_EQ(opened->UndoStack()->count(), 0);
    EXPECT_TRUE(opened->UndoStack()->isClean());
    // The studio's Undo action follows the opened page, whose stack is empty.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(main->HasUnsavedMark(1));
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

} // namespace
