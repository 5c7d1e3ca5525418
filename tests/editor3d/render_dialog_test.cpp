// The render dialog and "Send to 2D Project" as a user drives them from a 3D project: the
// dialog's controls and their start state, binding to a project, rendering into the
// previews, "Export" into the export dialog, and sending a render to a 2D project.
#include "app/studio/export_hand_over.h"
#include "app/studio/project_kind_2d.h"
#include "app/studio/render_hand_over.h"
#include "app/studio/studio_3d_module.h"
#include "editor2d/form2d.h"
#include "editor3d/form3d.h"
#include "editor3d/scene_viewer.h"
#include "editor3d/send_to_2d_dialog.h"
#include "export/export_dialog.h"
#include "export/render_dialog.h"
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "platform/scene3d/scene_document.h"
#include "platform/system/error_hook.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/spin_edit.h"
#include "shell/main_window.h"
#include "tests/editor3d/shown_with_context.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QOpenGLContext>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace orlanda::scene3d;

namespace {

// A 2D project as the send dialog sees one: it records the pictures it is given.
class Recording2DWindow : public ProjectWindow {
public:
    // This matches the Project2D kind registered in SetUp, so pages added with that kind answer as
    // 2D projects.
    ProjectKind kind() const override { return ProjectKind::Project2D; }
    // Keeps each picture and alpha map in call order and always reports success, so a test can
    // read back what each send handed over. A send without alpha arrives here with a null alpha
    // map.
    bool AddBitmapLayer(const QImage& picture, const QImage& alphaMap, const QString&) override
    {
        pictures << picture;
        alphaMaps << alphaMap;
        return true;
    }
    // pictures and alphaMaps run in parallel: index i of both comes from the same AddBitmapLayer
    // call.
    QList<QImage> pictures;
    QList<QImage> alphaMaps;
};

// Fixture: a main window with a recording 2D kind and the 3D kind, and one 3D project on page 0
// holding a self-lit cube that is selected. It also has helpers that find the render dialog's
// controls by name and make its scene lookup fail on cue.
class RenderDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory ignores the requested size and returns a Recording2DWindow, so every
        // Project2D page a test adds can be dynamic_cast back to read its records.
        window.ProjectKinds().add({ProjectKind::Project2D, {}, {},
                                   [](QSize) { return new Recording2DWindow; }, {}, {}});
        Register3DProjectKindOnFirstUse(window);
        // Both dialogs are asked for before the window is shown; the render dialog is fetched
        // again below to keep its pointer.
        RenderDialogOf(window);
        ExportDialogOf(window);
        window.resize(1100, 800);
        window.show();
        render = RenderDialogOf(window);
        // qobject_cast gives null if the new project is not a Tform3d, and ASSERT_TRUE then stops
        // SetUp before form is used.
        form = qobject_cast<Tform3d*>(window.New3DProject());
        ASSERT_TRUE(form);
        // Nothing can be rendered without a GL context, so each test of this fixture is skipped
        // rather than failed.
        if (!ShownWithContext(window, *form))
            GTEST_SKIP() << kNoGlContext;
        // A large cube that lights itself, in the middle of the view.
        SceneObject* cube = form->AddPrimitive(kCubePrimitive);
        // At scale 2 the cube covers the centre of a 48x48 render while the corner stays
        // background. The checks at (24,24) and (0,0) depend on that.
        cube->setScale({2.0f, 2.0f, 2.0f});
        // A full white emission keeps the cube bright in red and green whatever the lighting. The
        // render test checks both channels above 200 at the centre.
        cube->material().front.emission = {1.0f, 1.0f, 1.0f, 1.0f};
        // The change is announced only after both the scale and the material edit.
        cube->notifyChange();
        // Selecting the cube lets the render tests check that the selection look does not reach
        // the picture.
        form->Document().ReplaceSelection(cube);
    }
    // T defaults to QPushButton, so buttons need no template argument. A missing control fails the
    // test with its name and returns null.
    template <typename T = QPushButton> T* find(const char* name)
    {
        T* found = render->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // From now on the scene is found until the failing-th lookup, which throws, or finds no
    // project when it is not to throw; sceneLookups counts the lookups. 0 fails none.
    void FailSceneLookup(int failing, bool throws = true)
    {
        // The dialog's own lookup is saved only on the first call. A second call therefore wraps
        // the original, not the previous wrapper.
        if (!foundScene)
            foundScene = render->ActiveScene;
        // The count restarts on each call; tests compare it with failing afterwards.
        sceneLookups = 0;
        // Example: with failing = 2, lookup 1 finds the scene, lookup 2 fails, and lookups 3 on
        // find it again. With failing = 0 the incremented count is never 0, so no lookup fails.
        render->ActiveScene = [this, failing, throws]() -> std::optional<RenderSource> {
            if (++sceneLookups != failing)
                return foundScene();
            // With throws false, the failing lookup reports no project instead of raising a
            // UserError with "Render failed.".
            if (throws)
                throw UserError(QStringLiteral("Render failed."));
            return std::nullopt;
        };
    }

    // Members are destroyed in reverse order, so the window goes before the dialog guard, the
    // scripted dialogs and the temporary config home.
    TempConfigHome config;
    ScriptedDialogService dialogs;
    // The guard holds dialogs for the fixture's life, so the answers queued in a test reach the
    // questions the window asks.
    DialogServiceGuard guard{dialogs};
    TForm1 window;
    TfrmRender* render = nullptr;
    Tform3d* form = nullptr;
    int sceneLookups = 0;
    // Holds the dialog's original ActiveScene once FailSceneLookup has replaced it.
    decltype(TfrmRender::ActiveScene) foundScene;
};

// Checks the start state after the render command: 48x48 chosen, custom size and preview off, and
// Export off. Choosing Custom enables the size boxes and preview and disables TrackBar1, and
// presets and the slider write through to the dialog's fields.
TEST_F(RenderDialogTest, StartsAsTheDialogIsDescribedAndCustomSwapsTheControls)
{
    form->actRenderPrew->trigger();
    EXPECT_TRUE(render->isVisible());
    EXPECT_EQ(render->windowTitle(), QStringLiteral("Render Scene"));
    EXPECT_TRUE(render->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(find<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_EQ(find<QRadioButton>("RadioButton1")->text(), QStringLiteral("48x48"));
    auto* width = find<SpinEdit>("BMSpinEdit1");
    auto* height = find<SpinEdit>("BMSpinEdit2");
    EXPECT_EQ(width->value(), 400);
    EXPECT_EQ(height->value(), 300);
    EXPECT_EQ(width->maximum(), 1024);
    EXPECT_FALSE(width->isEnabled());
    EXPECT_FALSE(find("btnShowPreview")->isEnabled());
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Linear"));
    EXPECT_FALSE(find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(find<QLabel>("LabelScale")->text(), QStringLiteral("0.15"));
    EXPECT_FALSE(find("btnExport")->isEnabled());
    // Every push button is checked, so a new button without an accessible name fails with its
    // object name.
    for (QPushButton* button : render->findChildren<QPushButton*>())
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();

    find<QRadioButton>("RadioButton4")->click();
    EXPECT_TRUE(render->Custom);
    EXPECT_TRUE(width->isEnabled());
    EXPECT_TRUE(find("btnShowPreview")->isEnabled());
    EXPECT_FALSE(find<QSlider>("TrackBar1")->isEnabled());
    // Custom takes its width from the spin box's 400, not from a preset.
    EXPECT_EQ(render->TargetWidth, 400);
    height->setValue(120);
    EXPECT_EQ(render->TargetHeight, 120);
    find<QRadioButton>("RadioButton2")->click();
    // RadioButton2 is a preset of 32 and turns Custom off again.
    EXPECT_EQ(render->TargetWidth, 32);
    EXPECT_FALSE(render->Custom);
    // Here a slider value of -100 shows as -0.1 in both the label and HorizontalScale.
    find<QSlider>("TrackBar1")->setValue(-100);
    EXPECT_EQ(find<QLabel>("LabelScale")->text(), QStringLiteral("-0.1"));
    EXPECT_FLOAT_EQ(render->HorizontalScale, -0.1f);
}

// Render fills ColorResult, AlphaResult and the Image1 preview, and Export passes them with the
// page to the export dialog. A second project then raises the reset question in both dialogs.
TEST_F(RenderDialogTest, RenderFillsThePreviewAndExportHandsOverToTheExportDialog)
{
    form->actRenderPrew->trigger();
    // Page 0 is the tab holding the 3D project the dialog was opened from.
    EXPECT_EQ(render->BoundPage, 0);
    find("btnRender")->click();
    // 48x48 is the size of RadioButton1, the start choice.
    ASSERT_EQ(render->ColorResult.size(), QSize(48, 48));
    // The selected cube is drawn with its own material, not the selection look.
    EXPECT_GT(qGreen(render->ColorResult.pixel(24, 24)), 200);
    EXPECT_GT(qRed(render->ColorResult.pixel(24, 24)), 200);
    // The alpha map is black on the background corner and white on the cube.
    EXPECT_EQ(qRed(render->AlphaResult.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(render->AlphaResult.pixel(24, 24)), 255);
    const QImage preview = find<QLabel>("Image1")->pixmap().toImage();
    EXPECT_GT(qRed(preview.pixel(24, 24)), 200);
    // With the background box off, the preview's corner is black in RGB; the alpha byte is masked
    // off because it is not compared.
    EXPECT_EQ(preview.pixel(0, 0) & 0xffffff, 0u);
    // No question or error was shown by the render.
    EXPECT_TRUE(dialogs.shown().empty());

    ASSERT_TRUE(find("btnExport")->isEnabled());
    find("btnExport")->click();
    TfrmExport* exportDialog = ExportDialogOf(window);
    EXPECT_TRUE(exportDialog->isVisible());
    EXPECT_EQ(exportDialog->CurrentImage.size(), QSize(48, 48));
    EXPECT_EQ(exportDialog->CurrentWidth, 48);
    EXPECT_EQ(exportDialog->ProjectPage, 0);
    EXPECT_EQ(qRed(exportDialog->CurrentAlphaMap.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(exportDialog->CurrentAlphaMap.pixel(24, 24)), 255);

    // Another project: the question, and Yes starts afresh for it.
    find<QCheckBox>("CheckBox1")->setChecked(true);
    find<QRadioButton>("RadioButton3")->click();
    window.New3DProject();
    // The answer is queued before the trigger that asks the question.
    dialogs.answer(DialogAnswer::Yes);
    qobject_cast<Tform3d*>(window.ActiveProject())->actRenderPrew->trigger();
    EXPECT_EQ(dialogs.texts().back(),
              QStringLiteral("You are in a different project.Reset render settings?"));
    // After Yes the dialog is bound to the new tab (page 1), back to 48x48, the box is off, and
    // Export is off until a new render.
    EXPECT_EQ(render->BoundPage, 1);
    EXPECT_TRUE(find<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(render->SceneBackground());
    EXPECT_FALSE(find("btnExport")->isEnabled());
    // Export after No to the export's question still takes the render for the old tab.
    find("btnRender")->click();
    dialogs.answer(DialogAnswer::No);
    // Cleared so the size checked below can only come from this hand over.
    exportDialog->CurrentImage = QImage();
    find("btnExport")->click();
    EXPECT_EQ(dialogs.texts().back(),
              QStringLiteral("You are in a different project.Reset export settings?"));
    EXPECT_EQ(exportDialog->ProjectPage, 0);
    EXPECT_EQ(exportDialog->CurrentImage.size(), QSize(48, 48));
}

// With the box on, the colour picture's corner takes the scene's blue, but the alpha map still has
// 0 there, as from a render on black.
TEST_F(RenderDialogTest, SceneBackgroundColoursThePictureButTheAlphaComesFromBlack)
{
    form->Scn()->setBackground(QColor(0, 0, 255));
    form->actRenderPrew->trigger();
    find<QCheckBox>("CheckBox1")->setChecked(true);
    find("btnRender")->click();
    EXPECT_EQ(render->ColorResult.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(qRed(render->AlphaResult.pixel(0, 0)), 0);
    // The dialog's background setting stays on after the render.
    EXPECT_TRUE(render->SceneBackground());
    // The viewer keeps its own background.
    EXPECT_EQ(form->Scn()->background(), QColor(0, 0, 255));
}

// Custom size 120x90 is rendered and shown in a preview dialog; ColorResult keeps that size
// afterwards.
TEST_F(RenderDialogTest, ShowPreviewRendersTheCustomSizeIntoAWindow)
{
    form->actRenderPrew->trigger();
    find<QRadioButton>("RadioButton4")->click();
    find<SpinEdit>("BMSpinEdit1")->setValue(120);
    find<SpinEdit>("BMSpinEdit2")->setValue(90);
    QSize shown;
    // The preview is modal, so its label's pixmap size is read from inside before accept closes
    // it.
    dialogs.answerDialog([&](QDialog& preview) {
        shown = preview.findChild<QLabel*>(QStringLiteral("Image4"))->pixmap().size();
        EXPECT_EQ(preview.windowTitle(),
                  QStringLiteral("Orlanda - Render Custom Resolution Preview"));
        preview.accept();
    });
    find("btnShowPreview")->click();
    EXPECT_EQ(shown, QSize(120, 90));
    EXPECT_EQ(render->ColorResult.size(), QSize(120, 90));
    // "Render" with "Custom" renders nothing more but enables "Export".
    find("btnRender")->click();
    EXPECT_TRUE(find("btnExport")->isEnabled());
}

// Sends twice to the first of two 2D projects with the same caption, once with alpha and once
// without. It then checks what each picture and alpha map looked like, and that the render dialog
// and the cube were left as they were.
TEST_F(RenderDialogTest, SendAddsTheRenderToTheChosen2DProjectWithOrWithoutAlpha)
{
    form->Scn()->setBackground(QColor(0, 0, 255));
    // Pages 1 and 2 get the same caption, so the send list shows two equal "icon" entries.
    auto* first = dynamic_cast<Recording2DWindow*>(window.AddProjectPage(ProjectKind::Project2D));
    auto* twin = dynamic_cast<Recording2DWindow*>(window.AddProjectPage(ProjectKind::Project2D));
    window.SetPageTitle(1, QStringLiteral("icon"));
    window.SetPageTitle(2, QStringLiteral("icon"));
    for (bool withAlpha : {true, false}) {
        // Page 0, the 3D project, must be current for its send command each round.
        window.Pager()->setCurrentIndex(0);
        dialogs.answerDialog([&](QDialog& dialog) {
            auto& send = dynamic_cast<TfrmSend&>(dialog);
            EXPECT_EQ(send.windowTitle(), QStringLiteral("Send to 2D Project"));
            auto* list = send.findChild<QListWidget*>(QStringLiteral("ListBox1"));
            ASSERT_EQ(list->count(), 2);
            // With no row chosen the click only asks for a project (checked below); the dialog
            // stays open for the second click.
            send.SendClick(); // nothing chosen yet
            list->setCurrentRow(0);
            send.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(withAlpha);
            send.SendClick();
        });
        form->actSendTo2d->trigger();
        // After the send, the chosen 2D project becomes the active page.
        EXPECT_EQ(window.ActiveProject(), first);
    }
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Please select 2D Project.")));
    EXPECT_TRUE(twin->pictures.isEmpty()); // the first of the same caption takes it
    ASSERT_EQ(first->pictures.size(), 2);
    // First round, with alpha: the picture is rendered on black and comes with its alpha map.
    const QImage& keyed = first->pictures[0];
    ASSERT_EQ(keyed.size(), QSize(48, 48));
    EXPECT_EQ(keyed.pixel(0, 0) & 0xffffff, 0u); // on black
    ASSERT_FALSE(first->alphaMaps[0].isNull());
    EXPECT_EQ(qRed(first->alphaMaps[0].pixel(0, 0)), 0);
    EXPECT_EQ(qRed(first->alphaMaps[0].pixel(24, 24)), 255);
    EXPECT_EQ(first->pictures[1].pixel(0, 0), qRgb(0, 0, 255)); // on the scene's background
    EXPECT_TRUE(first->alphaMaps[1].isNull());
    // The send with alpha rendered on black without changing the dialog's box.
    EXPECT_FALSE(render->SceneBackground()); // as it was
    // Cube2 is the cube from SetUp; sending leaves its library material name empty.
    EXPECT_EQ(form->Document().FindObjectByName("Cube2")->libMaterialName(), QString());
}

TEST_F(RenderDialogTest, SendGoesToTheChosenEntryWhenCaptionsRepeat)
{
    auto* first = dynamic_cast<Recording2DWindow*>(window.AddProjectPage(ProjectKind::Project2D));
    auto* twin = dynamic_cast<Recording2DWindow*>(window.AddProjectPage(ProjectKind::Project2D));
    window.SetPageTitle(1, QStringLiteral("icon"));
    window.SetPageTitle(2, QStringLiteral("icon"));
    window.Pager()->setCurrentIndex(0);
    dialogs.answerDialog([&](QDialog& dialog) {
        auto& send = dynamic_cast<TfrmSend&>(dialog);
        // Row 1 is the second "icon" entry, which must reach twin, not first.
        send.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(1);
        send.SendClick();
    });
    form->actSendTo2d->trigger();
    EXPECT_TRUE(first->pictures.isEmpty());
    EXPECT_EQ(twin->pictures.size(), 1);
    EXPECT_EQ(window.ActiveProject(), twin);
}

// Each render picks its background itself; the user's "Set background as scene background"
// never flips, not even for a moment, and not when a render fails half-way.
TEST_F(RenderDialogTest, RendersLeaveTheBackgroundBoxAsTheUserSetIt)
{
    form->Scn()->setBackground(QColor(0, 0, 255));
    window.AddProjectPage(ProjectKind::Project2D);
    window.Pager()->setCurrentIndex(0);
    form->actRenderPrew->trigger();
    auto* box = find<QCheckBox>("CheckBox1");
    box->setChecked(true);
    // Counts each toggle from here on; a final count of 0 means the box never flipped, not even
    // for a moment.
    QSignalSpy flips(box, &QCheckBox::toggled);

    find("btnRender")->click();
    EXPECT_EQ(render->ColorResult.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(qRed(render->AlphaResult.pixel(0, 0)), 0);
    dialogs.answerDialog([](QDialog& dialog) {
        dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(0);
        dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
        dynamic_cast<TfrmSend&>(dialog).SendClick();
    });
    form->actSendTo2d->trigger();
    // Sending with alpha leaves the black render in ColorResult even though the box is on.
    EXPECT_EQ(render->ColorResult.pixel(0, 0) & 0xffffff, 0u); // sent with alpha: on black

    // The scene is found for the selection look, then fails for the black render.
    FailSceneLookup(2);
    find("btnRender")->click();
    // The UserError's text reaches a message shown to the user.
    EXPECT_TRUE(dialogs.texts().back().contains(QStringLiteral("Render failed.")));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(flips.count(), 0);
}

// A render failing part-way leaves "Export" off: it would hand over results of two renders.
TEST_F(RenderDialogTest, ARenderFailingPartWayLeavesExportDisabled)
{
    form->actRenderPrew->trigger();
    find<QCheckBox>("CheckBox1")->setChecked(true);
    // Lookups: the selection look, the render on black, the render of the preview.
    const struct {
        int failing;
        bool throws;
    } cases[] = {{2, true}, {3, true}, {3, false}};
    for (const auto& failure : cases) {
        SCOPED_TRACE(testing::Message() << failure.failing << " " << failure.throws);
        // FailSceneLookup(0) fails nothing, so each case starts from a full render that enables
        // Export.
        FailSceneLookup(0);
        find("btnRender")->click();
        ASSERT_TRUE(find("btnExport")->isEnabled());
        FailSceneLookup(failure.failing, failure.throws);
        find("btnRender")->click();
        // Lookups stop at the failing one: the render goes no further after it.
        EXPECT_EQ(sceneLookups, failure.failing);
        EXPECT_FALSE(find("btnExport")->isEnabled());
    }
}

// A render that fails leaves no preview behind for later renders to draw into.
TEST_F(RenderDialogTest, AFailedRenderLeavesThePreviewToItself)
{
    auto* target = dynamic_cast<Recording2DWindow*>(window.AddProjectPage(ProjectKind::Project2D));
    window.Pager()->setCurrentIndex(0);
    form->actRenderPrew->trigger();
    auto* preview = find<QLabel>("Image1");
    // The preview as it was before any render, compared at the end.
    const QImage untouched = preview->pixmap().toImage();

    // The scene is found for the selection look, then fails for the preview's render.
    FailSceneLookup(2);
    find("btnRender")->click();
    ASSERT_EQ(sceneLookups, 2);
    EXPECT_TRUE(dialogs.texts().back().contains(QStringLiteral("Render failed.")));

    // The send renders again and adds one picture, yet Image1 must still equal the untouched
    // preview.
    dialogs.answerDialog([](QDialog& dialog) {
        dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(0);
        dynamic_cast<TfrmSend&>(dialog).SendClick();
    });
    form->actSendTo2d->trigger();
    EXPECT_EQ(target->pictures.size(), 1);
    EXPECT_EQ(preview->pixmap().toImage(), untouched);
}

} // namespace

namespace {

// With the real 2D kind, the send adds a bitmap layer whose alpha is the keyed one: transparent
// corner, opaque centre.
TEST(SendTo2D, AReal2DProjectGetsABitmapLayerWithTheKeyedAlpha)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    TForm1 window;
    Register2DProjectKind(window);
    Register3DProjectKindOnFirstUse(window);
    RenderDialogOf(window);
    window.resize(1100, 800);
    window.show();
    // The 2D target is 48x48, the size the render is expected to come out at below.
    auto* target = qobject_cast<TForm2d*>(window.AddProjectPage(ProjectKind::Project2D, {48, 48}));
    ASSERT_NE(target, nullptr);
    auto* form = qobject_cast<Tform3d*>(window.New3DProject());
    ASSERT_NE(form, nullptr);
    if (!ShownWithContext(window, *form))
        GTEST_SKIP() << kNoGlContext;
    SceneObject* cube = form->AddPrimitive(kCubePrimitive);
    cube->setScale({2.0f, 2.0f, 2.0f});
    // Layers before the send, so the check below is for exactly one more.
    const size_t before = target->Project().Layers().size();
    dialogs.answerDialog([](QDialog& dialog) {
        auto& send = dynamic_cast<TfrmSend&>(dialog);
        send.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(0);
        send.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
        send.SendClick();
    });
    form->actSendTo2d->trigger();
    EXPECT_EQ(window.ActiveProject(), target);
    const std::vector<TLayerX*> layers = target->Project().Layers();
    ASSERT_EQ(layers.size(), before + 1);
    const QImage& picture = layers.back()->Bitmap().image;
    ASSERT_EQ(picture.size(), QSize(48, 48));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(24, 24)), 255);
    // The added layer's name starts with "bitmap".
    EXPECT_TRUE(layers.back()->layername.startsWith(QStringLiteral("bitmap")));
}

} // namespace
