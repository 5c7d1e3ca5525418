// Undo and redo in the 3D window: every command is one step that undo takes back to the
// scene stream before it and redo forward to the one after it.
#include "app/studio/studio_3d_module.h"
#include "editor3d/form3d.h"
#include "editor3d/light_panel.h"
#include "editor3d/material_page.h"
#include "editor3d/property_grid.h"
#include "editor3d/scene_history.h"
#include "editor3d/scene_viewer.h"
#include "editor3d/transform_panel.h"
#include "editor3d/viewport_mouse.h"
#include "platform/scene3d/material_editing.h"
#include "platform/scene3d/scene_stream.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/name_dialog.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/spin_edit.h"
#include "shell/main_window.h"
#include "tests/editor3d/shown_with_context.h"
#include "tests/support/temp_config.h"
#include "tests/support/recording_project_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace orlanda::scene3d;

namespace {

// Selection and grid colours of their own, so a snapshot that brought back the look of the
// selection or the grid would show.
RecordingProjectHost ColouredHost()
{
    RecordingProjectHost host;
    host.preferences.selBrushColor = QColor(255, 0, 255);
    host.preferences.gridColor3d = QColor(10, 20, 30);
    return host;
}

// The project as its streams hold it.
struct Streams {
    QByteArray scene, library;
    bool operator==(const Streams&) const = default;
};

class SceneUndoTest : public ::testing::Test {
public: // the command table drives the fixture
    void SetUp() override
    {
        // Assigning a new window destroys any earlier one, and with it that window's document and
        // undo stack. The command table calls SetUp again for each entry, and this is what gives
        // each entry an empty history.
        form = std::make_unique<Tform3d>(host);
        form->resize(1000, 700);
        form->show();
        if (!ShownWithContext(*form, *form))
            GTEST_SKIP() << kNoGlContext;
        // The sphere and the Gold material are added before SceneReplaced, so they belong to the
        // starting state and are not steps. A test that deletes once therefore expects a count of
        // exactly 1.
        sphere = form->AddPrimitive(kSpherePrimitive);
        AddListMaterial(doc(), QStringLiteral("Gold"));
        form->FillMaterialList();
        form->SceneReplaced(); // the steps start here
    }

    SceneDocument& doc() { return form->Document(); }
    QUndoStack& stack() { return *form->UndoStack(); }
    // Both streams of the current state. Comparing them shows whether undo and redo brought back
    // byte-for-byte the same scene and library.
    Streams streams()
    {
        const SceneSnapshot snapshot = doc().TakeSnapshot();
        return {snapshot.scene, snapshot.library};
    }
    // The primary is set first because ReplaceSelection is handed Primary(). BuildInspector then
    // rebuilds the property grid for that object, which the "Edit Radius" command types into.
    void select(const QString& name)
    {
        doc().SetPrimary(doc().FindObjectByName(name));
        doc().ReplaceSelection(doc().Primary());
        form->BuildInspector();
    }
    // If the child is missing, this records a failure that names it, but it still returns the
    // pointer it got.
    template <typename T> T* find(const QString& name)
    {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // A move carries no changing button but reports the left button as held, so a sequence of
    // moves reads as a drag. Press and release carry the left button, and only the release reports
    // no buttons held.
    void mouse(QEvent::Type type, QPoint pos)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), form->Scn()->mapToGlobal(QPointF(pos)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the event at once, so the scene has already changed when mouse()
        // returns.
        QApplication::sendEvent(form->Scn(), &event);
    }

    // Members are built in the order they are declared and destroyed in reverse. So the scripted
    // dialog service and its guard exist before the window is built, and still exist after it is
    // destroyed.
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    RecordingProjectHost host = ColouredHost();
    std::unique_ptr<Tform3d> form;
    SceneObject* sphere = nullptr;
};

// A step for the table test. `run` must add exactly one undo step whose caption is `step`.
// `prepare` runs before the selection and before the "before" streams are taken, so any step it
// records is not part of the check.
struct Command {
    const char* step; // the undo caption's step name
    std::function<void(SceneUndoTest&)> run;
    std::function<void(SceneUndoTest&)> prepare = {};
    // Selected before the state to return to is taken: the selection is no step.
    const char* selected = nullptr;
};

TEST_F(SceneUndoTest, EveryCommandIsOneStepThatUndoesAndRedoesToTheSceneStreams)
{
    const std::vector<Command> commands = {
        {"Add Cube3", [](SceneUndoTest& t) { t.form->AddPrimitive(kCubePrimitive); }},
        {"Delete",
         [](SceneUndoTest& t) {
             // The Yes answer is queued before the command runs, so the delete confirmation is
             // answered with it.
             t.dialogs.answer(DialogAnswer::Yes);
             t.form->DeleteCommand();
         },
         {},
         "Sphere2"},
        {"Duplicate",
         [](SceneUndoTest& t) {
             t.form->DuplicateCommand();
         },
         {},
         "Sphere2"},
        {"Cut",
         [](SceneUndoTest& t) {
             t.form->CutObject();
         },
         {},
         "Sphere2"},
        {"Paste",
         [](SceneUndoTest& t) {
             // Copy alone must add no step: the table expects one step in total, captioned
             // "Paste".
             t.form->CopyObject();
             t.form->ReadClipboardObject();
         },
         {},
         "Sphere2"},
        {"Import broken_3",
         [](SceneUndoTest& t) {
             QTemporaryDir dir;
             const QString path = dir.filePath("broken.model.obj");
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             file.write("this is no mesh\n");
             file.close();
             // The file is not a mesh, yet the expected caption still names an object. This is how
             // the test shows that a failed import counts as one step.
             t.form->ImportMesh(path); // the failure leaves an empty object: still a step
         }},
        {"Transform",
         [](SceneUndoTest& t) {
             // The panel is refreshed from the selected sphere before the X field is typed into.
             // Return commits the value 2.5.
             t.form->RefreshTransformPanel();
             QLineEdit* x = t.form->Transformations()->field(0);
             x->setText("2.5");
             QTest::keyClick(x, Qt::Key_Return);
         },
         {},
         "Sphere2"},
        {"Reset Transformations",
         [](SceneUndoTest& t) {
             // The button is found by its text; every button with that text is clicked.
             for (QPushButton* b : t.form->Transformations()->findChildren<QPushButton*>())
                 if (b->text() == "Reset Transformations")
                     b->click();
         },
         [](SceneUndoTest& t) {
             // The sphere starts at the origin, where a reset would change nothing. Without this
             // recorded "Place" step, before and after would be equal and the ASSERT_NE would stop
             // the case.
             t.sphere->setPosition({1, 2, 3});
             t.form->History().Record("Place");
         },
         "Sphere2"},
        {"Edit Radius",
         [](SceneUndoTest& t) {
             // ASSERT_NE inside a lambda only returns from that lambda.
             ASSERT_NE(t.form->Inspector(), nullptr);
             t.form->Inspector()->setPropertyText("Radius", "1.25");
         },
         {},
         "Sphere2"},
        {"New Material",
         [](SceneUndoTest& t) {
             // The name dialog is scripted to type "Silver" and click OK when NewMaterial opens
             // it.
             t.dialogs.answerDialog([](QDialog& dialog) {
                 auto& name = static_cast<TfrmDialogName&>(dialog);
                 name.Edit1()->setText("Silver");
                 QTest::mouseClick(name.findChild<QPushButton*>("OkButton"), Qt::LeftButton);
             });
             t.form->Materials()->NewMaterial();
         }},
        {"Delete Material",
         [](SceneUndoTest& t) {
             t.form->Materials()->materialList()->setCurrentIndex(0);
             t.dialogs.answer(DialogAnswer::Yes);
             t.form->Materials()->DeleteMaterial();
         }},
        {"Assign Material",
         [](SceneUndoTest& t) {
             t.form->Materials()->materialList()->setCurrentIndex(0);
             t.form->Materials()->AssignMaterial();
         },
         {},
         "Sphere2"},
        {"Edit Material",
         [](SceneUndoTest& t) {
             t.form->Materials()->materialList()->setCurrentIndex(0);
             // FillSettings loads the current material into the page before the spin box is
             // changed. The value 7 differs from Gold's starting shininess, 100, so the streams
             // change.
             t.form->Materials()->FillSettings();
             t.form->Materials()->face(0).shininess->setValue(7);
         }},
        {"Light Shining",
         [](SceneUndoTest& t) {
             // The light panel shows settings for Light1, which is selected first. The click
             // toggles its "shining" state.
             t.form->ShowLightPanel();
             t.form->Lights()->findChild<QCheckBox*>("LightShining")->click();
         },
         {},
         "Light1"},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.step);
        SetUp(); // a fresh project for each
        if (command.prepare)
            command.prepare(*this);
        if (command.selected)
            select(command.selected);
        // The count and streams are taken after `prepare` and after selecting. This is why
        // selecting is not counted as a step.
        const int steps = stack().count();
        const Streams before = streams();
        command.run(*this);
        const Streams after = streams();
        // If the streams were equal, the undo and redo checks below would pass without showing
        // anything.
        ASSERT_NE(before, after);
        EXPECT_EQ(stack().count(), steps + 1);
        EXPECT_EQ(stack().undoText(), QString::fromLatin1(command.step));
        // Undo, then redo, then undo again. This shows that redo brings back the exact "after"
        // state and that the step is still usable after a round trip.
        stack().undo();
        EXPECT_EQ(streams(), before);
        stack().redo();
        EXPECT_EQ(streams(), after);
        stack().undo();
        EXPECT_EQ(streams(), before);
    }
}

TEST_F(SceneUndoTest, UndoSelectsWhatTheStepTouchedAndLeavesTheCameraWhereItIs)
{
    select("Sphere2");
    dialogs.answer(DialogAnswer::Yes);
    form->DeleteCommand();
    EXPECT_TRUE(doc().Selection().isEmpty());
    const QVector3D cameraAt(7, 1, 4);
    // The camera is moved after the delete and no step is recorded for it. Undo must therefore
    // leave it at (7, 1, 4).
    doc().camera()->setPosition(cameraAt); // camera moves are no step
    stack().undo();
    EXPECT_EQ(doc().Selection(), QStringList{"Sphere2"});
    ASSERT_NE(doc().Primary(), nullptr);
    EXPECT_EQ(doc().Primary()->name(), "Sphere2");
    EXPECT_EQ(doc().camera()->position(), cameraAt);
    // The selection look shows again, and the preferences' colours stay.
    EXPECT_EQ(doc().Primary()->libMaterialName(), kSelectionMaterialName);
    // The selection material's colour must still be the host preference set up in ColouredHost,
    // magenta (255, 0, 255). This shows the snapshot did not bring back a colour of its own.
    EXPECT_EQ(doc().library().materialByName(kSelectionMaterialName)->shader->backgroundColor,
              colorVector(QColor(255, 0, 255)));
    // Undo moves back through the history but keeps the step, ready to be redone.
    EXPECT_EQ(stack().count(), 1);
}

TEST_F(SceneUndoTest, TwentyMovesOfOneDragAndTwentyChangesOfOneSpinAreOneStepEach)
{
    const QPoint centre = form->Scn()->rect().center();
    find<QAbstractButton>("AdvGlowButton29")->click(); // Move
    const QVector3D start = sphere->position();
    // One press, twenty moves of 3 pixels each, then a release at 60 pixels. The whole drag is
    // expected to make one "Move" step.
    mouse(QEvent::MouseButtonPress, centre);
    for (int i = 1; i <= 20; ++i)
        mouse(QEvent::MouseMove, centre + QPoint(3 * i, 0));
    mouse(QEvent::MouseButtonRelease, centre + QPoint(60, 0));
    ASSERT_NE(sphere->position(), start);
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), "Move");

    form->Materials()->materialList()->setCurrentIndex(0);
    form->Materials()->FillSettings();
    SpinEdit* shininess = form->Materials()->face(0).shininess;
    // Twenty value changes of the same spin box are expected to merge into one step, so the count
    // goes from 1 to 2.
    for (int i = 1; i <= 20; ++i)
        shininess->setValue(i);
    EXPECT_EQ(stack().count(), 2);

    stack().undo();
    // Undoing the merged step goes back to Gold's shininess from before the first change, 100.
    EXPECT_EQ(doc().library().materialByName("Gold")->material.front.shininess, 100);
    stack().undo();
    // The object is looked up by name here rather than through `sphere`.
    EXPECT_EQ(doc().FindObjectByName("Sphere2")->position(), start);
}

TEST(Studio3dUndo, SaveChangeAndUndoBackLeavesNoUnsavedMark)
{
    TempConfigHome config;
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    TForm1 window;
    // The 3D project kind is registered before actNew3d is triggered, and actNew3d opens the new
    // 3D project.
    Register3DProjectKindOnFirstUse(window);
    window.show();
    window.Action("actNew3d")->trigger();
    auto* form = qobject_cast<Tform3d*>(window.ActiveProject());
    ASSERT_NE(form, nullptr);
    QAction* undo = window.Action("actUndo");
    EXPECT_FALSE(undo->isEnabled());

    form->findChild<QAbstractButton*>("AdvGlowButton2")->click(); // Cube
    // The undo action's text follows the top step's caption, with "Undo" before it.
    EXPECT_EQ(undo->text(), "Undo Add Cube2");
    EXPECT_TRUE(window.HasUnsavedMark(0));
    const QString file = dir.filePath("scene.o3d");
    // The file dialog that saving opens is scripted to return this path.
    dialogs.answerFile(file);
    window.Action("actSaveToFile")->trigger();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_FALSE(window.HasUnsavedMark(0));

    form->findChild<QAbstractButton*>("AdvGlowButton1")->click(); // Sphere
    EXPECT_TRUE(window.HasUnsavedMark(0));
    // Undoing back to the saved state clears the unsaved mark, and redoing past it sets the mark
    // again.
    undo->trigger();
    EXPECT_EQ(form->Document().FindObjectByName("Sphere3"), nullptr);
    EXPECT_FALSE(window.HasUnsavedMark(0));
    window.Action("actRedo")->trigger();
    EXPECT_NE(form->Document().FindObjectByName("Sphere3"), nullptr);
    EXPECT_TRUE(window.HasUnsavedMark(0));

    // Opening a file starts afresh: nothing to undo, nothing unsaved.
    dialogs.answer(DialogAnswer::Yes); // into the active project
    window.OpenFiles({file});
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(window.HasUnsavedMark(0));
}

} // namespace
