// The 3D project window as a user drives it: its parts, the Create page, picking and the
// rubber band in the viewer, the panels, the object commands, the status bar and the
// studio's "3D Project" command.
#include "app/studio/studio_3d_module.h"
#include "editor3d/form3d.h"
#include "editor3d/property_grid.h"
#include "editor3d/scene_tree_panel.h"
#include "editor3d/scene_viewer.h"
#include "editor3d/transform_panel.h"
#include "editor3d/viewport_mouse.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/scene_document.h"
#include "platform/system/scripted_dialog_service.h"
#include "shell/main_window.h"
#include "tests/editor3d/shown_with_context.h"
#include "tests/support/temp_config.h"
#include "tests/support/recording_project_host.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QOpenGLContext>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace orlanda::scene3d;

namespace {

// Each test gets a 1000×700 Tform3d on a RecordingProjectHost with fixed colours, plus one sphere
// at the origin that the viewer draws at its centre. The test is skipped when no usable GL context
// comes up. Members are constructed in declaration order and destroyed in reverse. The temporary
// config home and the scripted dialog service with its guard therefore exist before the form is
// built and are still alive while the form is destroyed.
class Form3dTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The selection colours are set to pure magenta before the form is built from the host,
        // which is why the pixel checks compare against 0xff00ff; the grid colour is fixed too.
        host.preferences.selBrushColor = QColor(255, 0, 255);
        host.preferences.selEdgeColor = QColor(255, 0, 255);
        host.preferences.gridColor3d = QColor(179, 179, 179);
        form = std::make_unique<Tform3d>(host);
        form->resize(1000, 700);
        form->show();
        // A GTEST_SKIP inside SetUp ends setup, and the test body does not run, so no body sees a
        // null sphere or an unrendered viewer.
        if (!ShownWithContext(*form, *form))
            GTEST_SKIP() << kNoGlContext;
        // With the document's light already numbered 1, this object comes out as Sphere2, and the
        // next primitive a test adds becomes Cube3; the tests below look objects up by those
        // names.
        sphere = form->AddPrimitive(kSpherePrimitive);
    }

    SceneDocument& doc() { return form->Document(); }
    SceneViewer* scn() { return form->Scn(); }
    // The viewer's centre in its own widget coordinates; with the sphere at the origin and the
    // starting camera, a click here hits the sphere, while the corner at (3, 3) hits nothing.
    QPoint centre() { return scn()->rect().center(); }
    // Searches all descendants of the form by object name; a miss records a non-fatal failure
    // carrying the name, and the null is returned to the caller.
    template <typename T = QAbstractButton> T* find(const QString& name)
    {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Builds the mouse event by hand and sends it straight to the viewer, so a move can carry held
    // buttons and keyboard modifiers, which the Ctrl rubber band and the drags need. A release
    // reports no buttons still held, as after a real release.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Moves report no changed button; presses and releases report the given one. Example: a
        // move with LeftButton held gives button NoButton and buttons LeftButton, and a press
        // given NoButton falls back to Qt::LeftButton, whose flag value is 1.
        const Qt::MouseButton button = type == QEvent::MouseMove
                                           ? Qt::NoButton
                                           : Qt::MouseButton(int(buttons) ? int(buttons) : 1);
        QMouseEvent event(type, QPointF(pos), scn()->mapToGlobal(QPointF(pos)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, modifiers);
        QApplication::sendEvent(scn(), &event);
    }
    // Presses at from, moves in four equal steps and releases at to, so the viewer sees
    // intermediate positions as in a real drag. For centre() to centre() + (60, 20) the moves go
    // to offsets (15, 5), (30, 10), (45, 15) and (60, 20); multiplying before dividing puts the
    // last move exactly on to.
    void dragInViewer(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        for (int i = 1; i <= 4; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
    }
    // Reads the rendered frame rather than widget state and masks off the alpha byte, so results
    // compare as plain RGB values such as 0xff00ff.
    QRgb pixelAtCentre() { return scn()->grabFramebuffer().pixel(centre()) & 0xffffff; }

    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    RecordingProjectHost host;
    std::unique_ptr<Tform3d> form;
    SceneObject* sphere = nullptr;
};

// A fresh window opens on the first of four side pages. Of the strip's buttons 28 to 38, exactly
// 28, 36 and 38 start checked, and each has an accessible name. Both display boxes are ticked, the
// two object actions carry their captions, and the viewer has drawn at least one frame with no GL
// error.
TEST_F(Form3dTest, NewWindowShowsItsPagesStripsAndStartState)
{
    QTabWidget* pages = form->SidePages();
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions.append(pages->tabText(i));
    EXPECT_EQ(captions, QStringList({"Create", "Edit", "Material", "Scene Tree"}));
    EXPECT_EQ(pages->currentIndex(), 0);
    for (int i = 28; i <= 38; ++i) {
        QAbstractButton* button = find(QStringLiteral("AdvGlowButton%1").arg(i));
        const bool down = i == 28 || i == 36 || i == 38;
        EXPECT_EQ(button->isChecked(), down) << i;
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
    // Check boxes are matched by caption; a box counts only if one with that text is also checked.
    for (const char* box : {"Show Axes", "Display Grid"}) {
        bool found = false;
        for (QCheckBox* check : form->findChildren<QCheckBox*>())
            found |= check->text() == QLatin1String(box) && check->isChecked();
        EXPECT_TRUE(found) << box;
    }
    EXPECT_EQ(form->findChild<QAction*>("actDelObject")->text(), "Delete Object");
    EXPECT_EQ(form->findChild<QAction*>("actDupli")->text(), "Duplicate");
    EXPECT_EQ(scn()->objectName(), "Scn");
    EXPECT_TRUE(scn()->lastError().isEmpty()) << scn()->lastError().toStdString();
    EXPECT_GT(scn()->framesDrawn(), 0);
}

// Each Create button adds its primitive directly under the scene's object root. It is named by its
// kind and a running number that continues after the fixture's sphere, so the first one here gets
// 3; button 7 is not clicked. Adding leaves the selection empty, as the final check confirms.
TEST_F(Form3dTest, ObjectsPanelAddsEveryPrimitiveKindWithItsName)
{
    const std::pair<int, const char*> buttons[] = {
        {1, "Sphere3"},  {2, "Cube4"},         {3, "Cone5"},     {4, "Cylinder6"},
        {5, "Disk7"},    {6, "Dodecahedron8"}, {8, "Plane9"},    {9, "Tube10"},
        {10, "torus11"}, {11, "arrow12"},      {12, "teapot13"}, {13, "text14"}};
    for (const auto& [number, name] : buttons) {
        find(QStringLiteral("AdvGlowButton%1").arg(number))->click();
        // ASSERT ends the test on a miss, so the next line never dereferences a null object.
        ASSERT_NE(doc().FindObjectByName(QLatin1String(name)), nullptr) << name;
        EXPECT_EQ(doc().FindObjectByName(QLatin1String(name))->parentObject(), doc().scnObjects());
    }
    EXPECT_TRUE(doc().Selection().isEmpty());
}

// The mode buttons act as a group: checking Move unchecks Select, and clicking the checked Zoom
// again returns to Select mode instead of leaving no mode. The axis buttons toggle on their own:
// 37 turns the Y axis on, and 36, checked at start, turns X off.
TEST_F(Form3dTest, ModeButtonsAreExclusiveAndFallBackToSelect)
{
    QAbstractButton* select = find("AdvGlowButton28");
    QAbstractButton* move = find("AdvGlowButton29");
    QAbstractButton* zoom = find("AdvGlowButton33");
    move->click();
    EXPECT_TRUE(move->isChecked());
    EXPECT_FALSE(select->isChecked());
    EXPECT_EQ(form->Mouse().mode, ViewportMouse::Mode::Move);
    zoom->click();
    EXPECT_FALSE(move->isChecked());
    EXPECT_EQ(form->Mouse().mode, ViewportMouse::Mode::Zoom);
    zoom->click(); // releasing the mode that was down
    EXPECT_TRUE(select->isChecked());
    EXPECT_EQ(form->Mouse().mode, ViewportMouse::Mode::Select);
    find("AdvGlowButton37")->click();
    EXPECT_TRUE(form->Mouse().axisY);
    find("AdvGlowButton36")->click();
    EXPECT_FALSE(form->Mouse().axisX);
}

// Each mode button must be wider than its caption's advance plus 8 pixels, so no caption is
// clipped at this window size.
TEST_F(Form3dTest, ModeButtonsShowTheirCaptionsWhole)
{
    for (int i = 28; i <= 38; ++i) {
        QAbstractButton* button = find(QStringLiteral("AdvGlowButton%1").arg(i));
        EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8)
            << button->text().toStdString();
    }
}

// A centre click makes the sphere the only selection. The panel shows its position, and the
// inspector lists its Radius but leaves the hidden rows out. A click on empty space later clears
// the selection, drops the selection look and removes the inspector.
TEST_F(Form3dTest, ClickPicksTheObjectShowsTheLookAndBuildsTheGrid)
{
    QTest::mouseClick(scn(), Qt::LeftButton, Qt::NoModifier, centre());
    EXPECT_EQ(doc().Primary(), sphere);
    EXPECT_EQ(doc().Selection(), QStringList({"Sphere2"}));
    EXPECT_EQ(find<QLineEdit>("PositionXEdit")->text(), "0.00");
    // The selection look paints the sphere in the preferences' selection colour.
    EXPECT_EQ(pixelAtCentre(), 0xff00ffu);
    ObjectInspector* grid = form->Inspector();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->topLevelItem(0)->text(0), "Sphere2");
    EXPECT_NE(grid->row("Radius"), nullptr);
    for (const char* hidden : {"Position", "Scale", "Tag", "TagFloat", "Direction"})
        EXPECT_EQ(grid->row(hidden), nullptr) << hidden;
    // "0,25" is stored as 0.25, so a comma is taken as the decimal separator.
    EXPECT_TRUE(grid->setPropertyText("Radius", "0,25"));
    EXPECT_FLOAT_EQ(qobject_cast<Sphere*>(sphere)->radius(), 0.25f);
    // A non-number is refused with false, and the row keeps showing its current value of 24
    // slices.
    EXPECT_FALSE(grid->setPropertyText("Slices", "many"));
    EXPECT_EQ(grid->row("Slices")->text(1), "24");

    // (3, 3) is a corner of the viewer where the sphere does not draw, so the pick finds no
    // object.
    QTest::mouseClick(scn(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_TRUE(doc().Selection().isEmpty());
    EXPECT_NE(pixelAtCentre(), 0xff00ffu);
    EXPECT_EQ(form->Inspector(), nullptr);
}

// The cube is moved off the origin so the two objects are apart. Light1 is selected first to show
// that the rubber band replaces the selection rather than adding to it. The band runs from (10,
// 10) to ten pixels in from the bottom right, enclosing both objects.
TEST_F(Form3dTest, CtrlDragSelectsInsideTheRectangleAndDrawsIt)
{
    SceneObject* cube = form->AddPrimitive(kCubePrimitive);
    cube->setPosition({-0.6f, 0, -0.6f});
    doc().ReplaceSelection(doc().FindObjectByName("Light1"));
    const QPoint from(10, 10);
    const QPoint to = scn()->rect().bottomRight() - QPoint(10, 10);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ControlModifier);
    mouse(QEvent::MouseMove, to, Qt::LeftButton, Qt::ControlModifier);
    // The overlay draws the rectangle in dark blue while the button is down.
    const QImage frame = scn()->grabFramebuffer();
    // The sampled pixel lies on the band's left edge, at x = 10 and halfway between the press and
    // move heights.
    EXPECT_EQ(frame.pixel(from.x(), (from.y() + to.y()) / 2) & 0xffffff, 0x000080u);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(doc().Selection(), QStringList({"Sphere2", "Cube3"}));
    // Light1 has lost its selection material name, so objects dropped from the selection lose the
    // look.
    EXPECT_EQ(doc().FindObjectByName("Light1")->libMaterialName(), QString());
}

// In Move mode the drag that starts on the sphere slides it over the ground plane: its height
// stays 0, it ends more than 0.1 from the origin, and the X field shows the new x with two
// decimals.
TEST_F(Form3dTest, MoveModeDragMovesThePickedObjectOnTheGround)
{
    find("AdvGlowButton29")->click();
    dragInViewer(centre(), centre() + QPoint(60, 20));
    EXPECT_FLOAT_EQ(sphere->position().y(), 0.0f);
    EXPECT_GT(sphere->position().length(), 0.1f);
    // The panel followed the drag without writing back.
    EXPECT_EQ(find<QLineEdit>("PositionXEdit")->text(),
              QString::number(double(sphere->position().x()), 'f', 2));
}

// With one object selected, Return in the X field sets its position. With two selected, angles go
// to both objects but positions to neither: the 7 typed into X without Return is not applied when
// Return is pressed in the Y rotation field. The X rotation slider writes the pitch angle and
// mirrors its value into the X rotation field.
TEST_F(Form3dTest, TransformationsPanelEditsThePrimaryOrTheGroupsAngles)
{
    QTest::mouseClick(scn(), Qt::LeftButton, Qt::NoModifier, centre());
    QLineEdit* x = find<QLineEdit>("PositionXEdit");
    x->setText("1.5");
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_FLOAT_EQ(sphere->position().x(), 1.5f);

    SceneObject* cube = form->AddPrimitive(kCubePrimitive);
    doc().SetSelection({"Sphere2", "Cube3"});
    x->setText("7");
    QLineEdit* turn = find<QLineEdit>("RotationYEdit");
    turn->setText("45");
    QTest::keyClick(turn, Qt::Key_Return);
    EXPECT_FLOAT_EQ(sphere->position().x(), 1.5f); // no positions with a group
    EXPECT_FLOAT_EQ(sphere->turnAngle(), 45.0f);
    EXPECT_FLOAT_EQ(cube->turnAngle(), 45.0f);
    find<QSlider>("RotationSliderX")->setValue(30);
    EXPECT_FLOAT_EQ(cube->pitchAngle(), 30.0f);
    EXPECT_EQ(find<QLineEdit>("RotationXEdit")->text(), "30");
}

// With nothing selected, Reset Transformations leaves the typed 3 in the X scale field; the button
// is found by caption, and every button with that caption is clicked.
TEST_F(Form3dTest, ResetTransformationsWithoutSelectionLeavesTheFields)
{
    find<QLineEdit>("ScaleXEdit")->setText("3");
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (b->text() == QLatin1String("Reset Transformations"))
            b->click();
    }
    EXPECT_EQ(find<QLineEdit>("ScaleXEdit")->text(), "3");
}

// The action and DeleteCommand both ask the same question first. No and Cancel each keep the
// sphere and only Yes removes it, so three questions are recorded. Once the delete has emptied the
// selection, another DeleteCommand asks nothing.
TEST_F(Form3dTest, DeleteAsksAndOnlyYesDeletes)
{
    doc().ReplaceSelection(sphere);
    for (DialogAnswer answer : {DialogAnswer::No, DialogAnswer::Cancel}) {
        dialogs.answer(answer);
        form->actDelObject->trigger();
        EXPECT_NE(doc().FindObjectByName("Sphere2"), nullptr);
    }
    dialogs.answer(DialogAnswer::Yes);
    form->DeleteCommand();
    EXPECT_EQ(doc().FindObjectByName("Sphere2"), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList(3, QStringLiteral("Delete selected object ? ")));
    form->DeleteCommand(); // empty set: no question
    EXPECT_EQ(dialogs.texts().size(), 3);
}

// Duplicating two selected objects names the copies from the object root's child count taken
// before: with 3 children they are obj_4 and obj_5. The selection is empty afterwards.
TEST_F(Form3dTest, ClipboardCommandsKeepNamesUniqueAndTheLookOnlyOnTheSet)
{
    SceneObject* cube = form->AddPrimitive(kCubePrimitive);
    const int n = doc().scnObjects()->childCount();
    doc().SetSelection({"Sphere2", "Cube3"});
    form->DuplicateCommand();
    EXPECT_NE(doc().FindObjectByName(QStringLiteral("obj_%1").arg(n + 1)), nullptr);
    EXPECT_NE(doc().FindObjectByName(QStringLiteral("obj_%1").arg(n + 2)), nullptr);
    EXPECT_TRUE(doc().Selection().isEmpty());

    // Page 3 is the Scene Tree; emitting itemClicked directly runs the handler a click on the
    // cube's node would, making the cube primary and giving it the selection material.
    form->SidePages()->setCurrentIndex(3);
    SceneTreePanel* tree = form->SceneTree();
    QTreeWidgetItem* node = tree->nodeOf("Cube3");
    ASSERT_NE(node, nullptr);
    tree->tree()->setCurrentItem(node);
    emit tree->tree()->itemClicked(node, 0);
    EXPECT_EQ(doc().Primary(), cube);
    EXPECT_EQ(cube->libMaterialName(), kSelectionMaterialName);
    // Copy keeps the cube selected but strips its selection look; cut then removes it from both
    // the document and the tree.
    find("LMDSpeedButton18")->click(); // copy
    EXPECT_TRUE(cube->libMaterialName().isEmpty());
    EXPECT_EQ(doc().Selection(), QStringList({"Cube3"}));
    find("LMDSpeedButton17")->click(); // cut
    EXPECT_EQ(doc().FindObjectByName("Cube3"), nullptr);
    EXPECT_EQ(tree->nodeOf("Cube3"), nullptr);
    // Two pastes of the same copy must still leave every name under the object root distinct.
    // removeDuplicates returns how many entries it dropped, so 0 means no repeats, and the last
    // pasted object gets a tree node.
    find("LMDSpeedButton19")->click(); // paste
    find("LMDSpeedButton19")->click();
    QStringList names;
    for (int i = 0; i < doc().scnObjects()->childCount(); ++i)
        names.append(doc().scnObjects()->child(i)->name());
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_NE(tree->nodeOf(names.last()), nullptr);
    EXPECT_EQ(tree->nodeOf("Light1"), nullptr); // light carriers stay out of the tree

    // Foreign data in the private format, and other formats, add nothing.
    const int count = doc().scene().objectCount();
    // The clipboard takes ownership of the QMimeData, so it is not deleted here; plain text naming
    // an existing object is the second case tried.
    auto* foreign = new QMimeData;
    foreign->setData(Tform3d::kObjectMimeType, QByteArray("not a stream"));
    QGuiApplication::clipboard()->setMimeData(foreign);
    form->ReadClipboardObject();
    QGuiApplication::clipboard()->setText("Sphere2");
    form->ReadClipboardObject();
    EXPECT_EQ(doc().scene().objectCount(), count);
}

// Clicking the root node clears the selection. Dropping Cube3 onto Sphere2 reparents it but keeps
// its absolute position at (1, 0, 0) while the sphere sits at (0, 2, 0), so the cube's local
// position must compensate. Once the cube is the sphere's child, dropping the sphere onto it is
// refused, and dropping the cube onto the root puts it back first among the root's children.
TEST_F(Form3dTest, TreeRootClearsAndRefusedDropsChangeNothing)
{
    SceneObject* cube = form->AddPrimitive(kCubePrimitive);
    form->RebuildSceneTree();
    SceneTreePanel* tree = form->SceneTree();
    doc().ReplaceSelection(sphere);
    emit tree->tree()->itemClicked(tree->rootNode(), 0);
    EXPECT_TRUE(doc().Selection().isEmpty());
    // Onto itself is refused; onto another object makes it that object's first child.
    EXPECT_FALSE(SceneTreeWidget::AcceptsDrop(tree->nodeOf("Cube3"), tree->nodeOf("Cube3")));
    cube->setPosition({1, 0, 0});
    sphere->setPosition({0, 2, 0});
    tree->DropNode(tree->nodeOf("Cube3"), tree->nodeOf("Sphere2"));
    EXPECT_EQ(cube->parentObject(), sphere);
    EXPECT_EQ(cube->absolutePosition(), QVector3D(1, 0, 0));
    EXPECT_FALSE(SceneTreeWidget::AcceptsDrop(tree->nodeOf("Sphere2"), tree->nodeOf("Cube3")));
    tree->DropNode(tree->nodeOf("Cube3"), tree->rootNode());
    EXPECT_EQ(doc().scnObjects()->child(0), cube);
}

// A move with no buttons at (12, 34) writes the pointer's widget coordinates into the host's
// status text in the shown format; a Leave event empties it.
TEST_F(Form3dTest, StatusBarShowsPointerCoordinatesAndClearsOnLeave)
{
    mouse(QEvent::MouseMove, QPoint(12, 34), Qt::NoButton);
    EXPECT_EQ(host.status, "{X, Y} = [12, 34]");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(scn(), &leave);
    EXPECT_EQ(host.status, "");
}

// One wheel notch, an angle delta of 120, changes the camera's distance from the origin only while
// the viewer has keyboard focus. With the side pages focused the distance stays; with the viewer
// focused it becomes 1.1 times the start. The window is activated and awaited first, since
// hasFocus is only true inside the active window.
TEST_F(Form3dTest, WheelZoomsOnlyWithFocus)
{
    const float start = doc().camera()->position().length();
    auto turn = [&] {
        QWheelEvent wheel(QPointF(centre()), scn()->mapToGlobal(QPointF(centre())), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scn(), &wheel);
    };
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->SidePages()->setFocus();
    turn();
    EXPECT_FLOAT_EQ(doc().camera()->position().length(), start);
    scn()->setFocus();
    ASSERT_TRUE(scn()->hasFocus());
    turn();
    EXPECT_NEAR(doc().camera()->position().length(), start * 1.1f, 1e-3);
}

TEST_F(Form3dTest, IntensitiesFromThePreferencesSlowTheCamera)
{
    ProjectPreferences slow = host.preferences;
    slow.mouseIntensities = {1, 1, 1, 1, 2, 1, 1};
    form->ApplyPreferences(slow);
    find("AdvGlowButton33")->click(); // Zoom
    const float start = (doc().camera()->position() - QVector3D()).length();
    dragInViewer(QPoint(5, 100), QPoint(5, 66));
    EXPECT_NEAR(doc().camera()->position().length(), start * 1.1f, 1e-3); // 34 px at 2
}

// A file with an .obj ending but no mesh data still yields an object of the free-form mesh kind.
// It is named from the file name up to its first dot plus a running number, broken_3. The failure
// shows as exactly one dialog whose text begins with the application's error wording.
TEST_F(Form3dTest, FailedMeshImportIsReportedAndLeavesTheEmptyObject)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.model.obj");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no mesh\n");
    file.close();
    form->ImportMesh(path);
    SceneObject* mesh = doc().FindObjectByName("broken_3");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->kind(), ObjectKind::FreeFormMesh);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Aplication Orlanda 3D found an error"));
}

// Without the fixture, the studio's main window registers the 3D project kind, creates a project
// through New3DProject and makes it the active project, which comes with its camera object. The
// window is activated and awaited so the key press goes to the focused viewer. The scripted Yes
// lets the delete go ahead, and exactly one question is recorded.
TEST(Studio3d, NewThreeDProjectOpensTheWindow)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    TForm1 window;
    Register3DProjectKindOnFirstUse(window);
    window.show();
    ProjectWindow* created = window.New3DProject();
    ASSERT_NE(created, nullptr);
    auto* form = qobject_cast<Tform3d*>(window.ActiveProject());
    ASSERT_NE(form, nullptr);
    EXPECT_NE(form->Document().FindObjectByName("GLCamera1"), nullptr);

    // The main window's Delete hot key reaches the active 3D project's delete command.
    SceneObject* sphere = form->AddPrimitive(kSpherePrimitive);
    form->Document().ReplaceSelection(sphere);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    form->Scn()->setFocus();
    dialogs.answer(DialogAnswer::Yes);
    QTest::keyClick(form->Scn(), Qt::Key_Delete);
    EXPECT_EQ(form->Document().FindObjectByName("Sphere2"), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList({"Delete selected object ? "}));
}

} // namespace
