/*
 * Tests the capped undo stack alone and then through the main window. A small step that sets an
 * integer drives the byte counts, merging and clean state. A project window exposes such a stack,
 * so the ribbon's undo and redo actions can be checked as pages are added, switched, saved and
 * closed: their texts and tips, and the tab's unsaved mark. The fixture's members are built in
 * declaration order. So configuration already points at a temporary folder, and dialogs are
 * already answered from a script, before the main window exists.
 */
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/ribbon.h"
#include "projects/undo_history.h"
#include "shell/main_window.h"
#include "shell/project_files.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoGroup>
#include <gtest/gtest.h>

namespace {

// A step that sets an integer; steps of one control merge.
class SetValueStep : public SizedUndoCommand {
public:
    // Reads the referenced integer at construction as the value undo restores; the step holds a
    // reference, so that integer must outlive it.
    SetValueStep(int& value, int after, qint64 size, int control = -1)
        : value_(value), before_(value), after_(after), size_(size), control_(control)
    {
        setText(QStringLiteral("Set Value"));
    }
    qint64 byteSize() const override { return size_; }
    SizedUndoCommand* clone() const override
    {
        // The constructor would read value_'s current contents as before_, so the copy's before_
        // is set afterwards to match the original.
        auto* copy = new SetValueStep(value_, after_, size_, control_);
        copy->before_ = before_;
        return copy;
    }
    // The cast assumes only a SetValueStep is offered; the merged step keeps its own before_ and
    // takes the newer after_, so one undo returns past every merged change.
    bool mergeWith(const QUndoCommand* other) override
    {
        after_ = static_cast<const SetValueStep*>(other)->after_;
        return true;
    }

protected:
    // The control given at construction, -1 by default, is the key that decides which steps merge.
    int mergeId() const override { return control_; }
    void redoStep() override { value_ = after_; }
    void undoStep() override { value_ = before_; }

private:
    int& value_;
    int before_, after_;
    qint64 size_;
    int control_;
};

TEST(CappedUndoStackTest, DropsOldestStepsPastTheCapAndKeepsTheCleanState)
{
    int value = 0;
    CappedUndoStack stack;
    // At 40 bytes a step only two fit: 80 bytes stay under the cap, 120 would not.
    stack.setMemoryCap(100);
    for (int i = 1; i <= 3; ++i)
        stack.pushStep(new SetValueStep(value, i, 40));
    stack.setClean(); // saved at 3
    // Each push past 100 bytes drops the oldest step: two stay.
    stack.pushStep(new SetValueStep(value, 4, 40));
    stack.pushStep(new SetValueStep(value, 5, 40));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_LE(stack.heldBytes(), 100);
    // The saved state is before the oldest kept step: still reachable.
    stack.undo();
    stack.undo();
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(stack.isClean());
    // Both kept steps are undone, so nothing older remains even though steps 1 to 3 were pushed.
    EXPECT_FALSE(stack.canUndo());
    stack.redo();
    stack.redo();
    EXPECT_EQ(value, 5);
    // Pushing 6 drops step 4, the step right after the saved point, so value 3 can no longer be
    // reached and the clean index becomes -1.
    stack.pushStep(new SetValueStep(value, 6, 40));
    EXPECT_EQ(stack.cleanIndex(), -1); // now it is gone for good

    // A clean state among the kept steps moves with them.
    stack.setClean();
    // Pushing 7 drops step 5, so the clean index shifts from 2 to 1 and still sits between steps 6
    // and 7.
    stack.pushStep(new SetValueStep(value, 7, 40));
    EXPECT_EQ(stack.count(), 2);
    stack.undo();
    EXPECT_TRUE(stack.isClean());
    EXPECT_EQ(value, 6);

    // A single step larger than the cap stays: the last step can always be undone.
    stack.pushStep(new SetValueStep(value, 8, 500));
    // The push discards the undone step 7, then drops step 6; step 8 alone holds 500 bytes, over
    // the cap, yet it is kept.
    EXPECT_EQ(stack.count(), 1);
    stack.undo();
    EXPECT_EQ(value, 6);
}

TEST(CappedUndoStackTest, StepsOfOneControlMergeEvenAcrossADrop)
{
    int value = 0;
    CappedUndoStack stack;
    stack.setMemoryCap(100);
    stack.pushStep(new SetValueStep(value, 1, 60));
    // The second push drops step 1 (120 bytes against 100); each later step of control 7 merges
    // into step 2, whose before_ is 1, so one undo returns to 1.
    for (int i = 2; i <= 21; ++i)
        stack.pushStep(new SetValueStep(value, i, 60, 7));
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(value, 21);
    stack.undo();
    EXPECT_EQ(value, 1);
}

class UndoingWindow : public ProjectWindow {
public:
    ProjectKind kind() const override { return ProjectKind::Project3D; }
    // The stack is mutable because UndoStack is const yet hands out a non-const pointer.
    QUndoStack* UndoStack() const override { return &stack; }
    void change(int to, const QString& text = {})
    {
        auto* step = new SetValueStep(value, to, 8);
        // An empty text keeps the constructor's "Set Value", from which the action captions are
        // built.
        if (!text.isEmpty())
            step->setText(text);
        stack.pushStep(step);
    }
    mutable CappedUndoStack stack;
    int value = 0;
};

class UndoFrameTest : public ::testing::Test {
protected:
    UndoFrameTest()
    {
        // Registers only this one kind, with a factory that builds UndoingWindow and two further
        // callbacks that do nothing, so the cast in add() holds.
        window.ProjectKinds().add({ProjectKind::Project3D, QStringLiteral(".o3d"),
                                   QStringLiteral("Orlanda 3D Project|*.o3d"),
                                   [](QSize) { return new UndoingWindow; },
                                   [](ProjectWindow&, const QString&) {},
                                   [](ProjectWindow&, const QString&) {}});
        ProjectFileDispatch::Of(window);
        window.show();
    }
    UndoingWindow* add()
    {
        return static_cast<UndoingWindow*>(window.AddProjectPage(ProjectKind::Project3D));
    }
    // Looked up by object name on each call; the first test asserts both lookups find an action.
    QAction* undo() { return window.Action(QStringLiteral("actUndo")); }
    QAction* redo() { return window.Action(QStringLiteral("actRedo")); }

    TempConfigHome config;
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    TForm1 window;
};

TEST_F(UndoFrameTest, RibbonActionsNameTheStepCarryTheShortcutsAndFollowTheActivePage)
{
    ASSERT_NE(undo(), nullptr);
    ASSERT_NE(redo(), nullptr);
    EXPECT_EQ(undo()->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    EXPECT_EQ(redo()->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                                        QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    // On the ribbon's File page.
    QStringList ribbonActions;
    // Gathers the object name of every tool button's default action anywhere under the ribbon.
    for (QToolButton* button : window.ribbon()->findChildren<QToolButton*>())
        if (button->defaultAction())
            ribbonActions << button->defaultAction()->objectName();
    EXPECT_TRUE(ribbonActions.contains(QStringLiteral("actUndo")));
    EXPECT_TRUE(ribbonActions.contains(QStringLiteral("actRedo")));

    // With no page open there is no stack to drive, so undo is off; a page with an empty stack
    // keeps it off.
    EXPECT_FALSE(undo()->isEnabled());
    UndoingWindow* first = add();
    EXPECT_FALSE(undo()->isEnabled());
    first->change(5);
    EXPECT_TRUE(undo()->isEnabled());
    EXPECT_EQ(undo()->text(), QStringLiteral("Undo Set Value"));
    EXPECT_FALSE(redo()->isEnabled());

    UndoingWindow* second = add(); // the new page is active: nothing to undo there
    EXPECT_FALSE(undo()->isEnabled());
    // Making the first page current again makes its stack the one the actions drive, so the
    // trigger undoes the first window and leaves the second's stack empty.
    window.Pager()->setCurrentIndex(0);
    undo()->trigger();
    EXPECT_EQ(first->value, 0);
    EXPECT_EQ(redo()->text(), QStringLiteral("Redo Set Value"));
    EXPECT_EQ(second->stack.count(), 0);
    redo()->trigger();
    EXPECT_EQ(first->value, 5);

    // A step's "&" shows as written, not as the mark of an underlined letter.
    first->change(6, QStringLiteral("Fill & Stroke"));
    // The action text doubles the ampersand so it shows as written, while the tooltip keeps the
    // step's text unchanged.
    EXPECT_EQ(undo()->text(), QStringLiteral("Undo Fill && Stroke"));
    EXPECT_EQ(undo()->toolTip(), QStringLiteral("Undo Fill & Stroke")); // the button's tip
    undo()->trigger();
    // Undoing "Fill & Stroke" leaves it for redo and puts the earlier "Set Value" back on the undo
    // side.
    EXPECT_EQ(redo()->text(), QStringLiteral("Redo Fill && Stroke"));
    EXPECT_EQ(undo()->text(), QStringLiteral("Undo Set Value"));

    // After the first close the other page moves up to index 0, so closing index 0 twice closes
    // both.
    window.ClosePage(0);
    window.ClosePage(0);
    EXPECT_FALSE(undo()->isEnabled());
}

TEST_F(UndoFrameTest, RibbonButtonsKeepTheirCaptionsAndNameTheStepInTheirTips)
{
    QToolButton* undoButton = nullptr;
    QToolButton* redoButton = nullptr;
    for (QToolButton* button : window.ribbon()->findChildren<QToolButton*>()) {
        if (button->defaultAction() == undo())
            undoButton = button;
        if (button->defaultAction() == redo())
            redoButton = button;
    }
    ASSERT_NE(undoButton, nullptr);
    ASSERT_NE(redoButton, nullptr);
    // Lets pending layout events run, then reads where each group on the ribbon's first page sits,
    // so a button that grew would show as moved groups.
    const auto groupPlaces = [this] {
        // Each layout asks its parent's again through a posted event.
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
        QList<QRect> places;
        for (RibbonGroup* group : window.ribbon()->page(0)->groups())
            places << group->geometry();
        return places;
    };
    const QList<QRect> before = groupPlaces();
    const QSize undoSize = undoButton->sizeHint();

    UndoingWindow* project = add();
    project->change(5);
    // Naming the step may change only the tooltip, not the button's size or caption, or the groups
    // would shift.
    EXPECT_EQ(undoButton->sizeHint(), undoSize);
    EXPECT_EQ(groupPlaces(), before);
    EXPECT_EQ(undoButton->text(), QStringLiteral("Undo"));
    EXPECT_EQ(redoButton->text(), QStringLiteral("Redo"));
    EXPECT_EQ(undoButton->toolTip(), QStringLiteral("Undo Set Value"));
    undo()->trigger();
    EXPECT_EQ(redoButton->toolTip(), QStringLiteral("Redo Set Value"));
    EXPECT_EQ(groupPlaces(), before);
}

TEST_F(UndoFrameTest, TheTabMarksChangesSinceTheLastSave)
{
    UndoingWindow* project = add();
    // A fresh page starts clean: no mark, and no tab icon either.
    EXPECT_FALSE(window.HasUnsavedMark(0));
    project->change(1);
    EXPECT_TRUE(window.HasUnsavedMark(0));
    EXPECT_FALSE(window.Pager()->tabIcon(0).isNull());

    // The page has no file name yet, so the save asks for one and the script supplies it; the last
    // save needs no answer because the name is known by then.
    dialogs.answerFile(dir.filePath(QStringLiteral("scene.o3d")));
    window.Action(QStringLiteral("actSaveProject"))->trigger();
    EXPECT_FALSE(window.HasUnsavedMark(0));
    EXPECT_TRUE(window.Pager()->tabIcon(0).isNull());

    project->change(2);
    EXPECT_TRUE(window.HasUnsavedMark(0));
    undo()->trigger(); // back to the saved state
    EXPECT_FALSE(window.HasUnsavedMark(0));
    undo()->trigger(); // before the save
    EXPECT_TRUE(window.HasUnsavedMark(0));

    // Saving again under the known name.
    window.Action(QStringLiteral("actSaveProject"))->trigger();
    EXPECT_FALSE(window.HasUnsavedMark(0));
}

} // namespace
