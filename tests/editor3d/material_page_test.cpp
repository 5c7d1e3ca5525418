// The Material page, the light panel and the scene options of the 3D window, driven through
// the widgets and the scripted dialog service as a user would.
#include "editor3d/form3d.h"
#include "editor3d/light_panel.h"
#include "editor3d/material_page.h"
#include "editor3d/material_preview.h"
#include "editor3d/scene_viewer.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/material_editing.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/system/error_hook.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/name_dialog.h"
#include "platform/widgets/spin_edit.h"
#include "tests/editor3d/shown_with_context.h"
#include "tests/support/temp_config.h"
#include "tests/support/recording_project_host.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QOpenGLContext>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace orlanda::scene3d;

namespace {

// Same construction and member order as the 3D window tests: a shown 1000×700 form on a recording
// host, skipped without a GL context, with one sphere added.
class MaterialPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<Tform3d>(host);
        form->resize(1000, 700);
        form->show();
        if (!ShownWithContext(*form, *form))
            GTEST_SKIP() << kNoGlContext;
        sphere = form->AddPrimitive(kSpherePrimitive);
        // Index 2 is the Material page, so its controls are on screen before each test body clicks
        // them.
        form->SidePages()->setCurrentIndex(2);
    }

    SceneDocument& doc() { return form->Document(); }
    MaterialPage* page() { return form->Materials(); }
    QComboBox* list() { return page()->materialList(); }
    template <typename T = QAbstractButton> T* find(const QString& name)
    {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString& name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Queues a handler for the next dialog the scripted service shows and treats it as the name
    // dialog. The handler checks the label and that the field starts empty, types the text, and
    // presses OK, or Cancel when ok is false. Handlers queued before one click are used in turn,
    // which is how a test answers a repeated question.
    void answerName(const QString& text, bool ok = true)
    {
        dialogs.answerDialog([text, ok](QDialog& dialog) {
            auto& name = static_cast<TfrmDialogName&>(dialog);
            EXPECT_EQ(name.Label1()->text(), QStringLiteral("Material Name"));
            EXPECT_EQ(name.Edit1()->text(), QString());
            name.Edit1()->setText(text);
            QTest::mouseClick(name.findChild<QPushButton*>(ok ? "OkButton" : "CancelButton"),
                              Qt::LeftButton);
        });
    }
    void newMaterial(const QString& name)
    {
        answerName(name);
        click("NewMaterialButton");
    }
    // On the box itself: a wide check box takes clicks on its box and caption only.
    static void tick(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    }
    // Queues the colour the scripted colour dialog will return, then clicks the swatch that opens
    // it.
    void pickColour(const QString& swatch, const QColor& colour)
    {
        dialogs.answerColor(colour);
        click(swatch);
    }
    // Clicks the viewer's centre, where the sphere draws, and requires that exactly the sphere
    // ends up selected.
    void selectSphere()
    {
        QTest::mouseClick(form->Scn(), Qt::LeftButton, Qt::NoModifier,
                          form->Scn()->rect().center());
        ASSERT_EQ(doc().Selection(), QStringList({"Sphere2"}));
    }
    // Clicks the corner (3, 3), where no object draws, which clears the selection.
    void clickEmptySpace()
    {
        QTest::mouseClick(form->Scn(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    }
    // Reads the viewer's rendered centre pixel, where the sphere draws, masked to plain RGB.
    QRgb pixelAtCentre()
    {
        return form->Scn()->grabFramebuffer().pixel(form->Scn()->rect().center()) & 0xffffff;
    }
    // The page's chosen material, the one its face, texture and placement controls read and write.
    LibMaterial& chosen()
    {
        LibMaterial* m = page()->ChosenMaterial();
        EXPECT_NE(m, nullptr);
        return *m;
    }

    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    RecordingProjectHost host;
    std::unique_ptr<Tform3d> form;
    SceneObject* sphere = nullptr;
};

// The list starts empty, as the hidden selection material is not offered. An empty name brings a
// message and the name dialog again, so two handlers are queued for one click. The new material
// becomes current, its front face starts at shininess 100 and its back at 0, and the preview
// sphere is linked to it. Cancelling adds nothing, and the service records no problems over the
// run.
TEST_F(MaterialPageTest, NewAsksUntilItGetsANameAndShowsTheNewMaterial)
{
    EXPECT_EQ(list()->count(), 0) << "MatSelection is never listed";
    answerName(QString());
    answerName("Gold");
    click("NewMaterialButton");
    EXPECT_EQ(dialogs.texts(),
              QStringList({"Name", "Text Field is Clear.Please, enter the name of material.",
                           "Name"}));
    EXPECT_EQ(list()->currentText(), "Gold");
    EXPECT_EQ(page()->face(0).shininess->value(), 100);
    EXPECT_EQ(page()->face(1).shininess->value(), 0);
    EXPECT_EQ(page()->preview()->PreviewSphere()->libMaterialName(), "Gold");

    answerName("Ignored", false);
    click("NewMaterialButton");
    EXPECT_EQ(list()->count(), 1);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

// Changes through the back face's controls reach only the back face; the front is copied
// beforehand and compared whole afterwards.
TEST_F(MaterialPageTest, FaceControlsWriteOnlyTheirOwnFaceAndFollowTheChosenMaterial)
{
    newMaterial("Glass");
    FaceProperties front = chosen().material.front;
    page()->face(1).alpha->setValue(0.5);
    page()->face(1).shininess->setValue(7);
    page()->face(1).polygonMode->setCurrentIndex(1);
    EXPECT_FLOAT_EQ(chosen().material.back.alpha(), 0.5f);
    EXPECT_EQ(chosen().material.back.shininess, 7);
    EXPECT_EQ(chosen().material.back.polygonMode, PolygonMode::Lines);
    EXPECT_EQ(chosen().material.front, front) << "the back face's controls touched the front";

    // Picking a diffuse colour makes the face opaque again; the spin keeps what it showed.
    pickColour("BackDiffuse", QColor(255, 0, 0));
    EXPECT_EQ(chosen().material.back.diffuse, QVector4D(1, 0, 0, 1));
    EXPECT_DOUBLE_EQ(page()->face(1).alpha->value(), 0.5);

    // Index 2 of the polygon mode list is Points and index 1 is Lines; changing the front face
    // leaves the back at Lines.
    page()->face(0).polygonMode->setCurrentIndex(2);
    front.polygonMode = PolygonMode::Points;
    EXPECT_EQ(chosen().material.front, front);
    EXPECT_EQ(chosen().material.back.polygonMode, PolygonMode::Lines);

    // Texture settings by their lists' orders.
    struct ListCase {
        const char* name;
        int index;
    };
    // Each list's index maps to the enum value checked below, for example MinFilter 5 to
    // NearestMipmapNearest and TextureWrap 2 to Vertical.
    for (const ListCase& c : {ListCase{"BlendingMode", 1}, ListCase{"MappingMode", 1},
                              ListCase{"MagFilter", 1}, ListCase{"MinFilter", 5},
                              ListCase{"TextureMode", 3}, ListCase{"TextureWrap", 2}})
        find<QComboBox>(c.name)->setCurrentIndex(c.index);
    // A reference into the chosen material, read after all six lists were set.
    const Texture& t = chosen().material.texture;
    EXPECT_EQ(chosen().material.blendingMode, BlendingMode::Additive);
    EXPECT_EQ(t.mappingMode, TextureMapping::Sphere);
    EXPECT_EQ(t.magFilter, TextureMagFilter::Nearest);
    EXPECT_EQ(t.minFilter, TextureMinFilter::NearestMipmapNearest);
    EXPECT_EQ(t.textureMode, TextureMode::Replace);
    EXPECT_EQ(t.textureWrap, TextureWrap::Vertical);
    // The placement spins write the material's textureOffset and textureScale vectors by axis, and
    // the gamma spin writes the texture's imageGamma.
    find<SpinEdit>("TextureOffsetY")->setValue(0.24);
    find<SpinEdit>("TextureScaleZ")->setValue(3);
    find<SpinEdit>("TextureGamma")->setValue(2.2);
    EXPECT_FLOAT_EQ(chosen().textureOffset.y(), 0.24f);
    EXPECT_FLOAT_EQ(chosen().textureScale.z(), 3.0f);
    EXPECT_FLOAT_EQ(t.imageGamma, 2.2f);
    // Enter widens a placement spin's range to twice its value, and never narrows it.
    auto* scaleX = find<SpinEdit>("TextureScaleX");
    // 80 is set and committed with Return, giving the range -160 to 160.
    scaleX->setValue(80);
    QTest::keyClick(scaleX, Qt::Key_Return);
    EXPECT_EQ(scaleX->maximum(), 160);
    EXPECT_EQ(scaleX->minimum(), -160);
    auto* offsetX = find<SpinEdit>("TextureOffsetX");
    // The offset spin is committed at its unchanged value, and its range stays -20 to 20.
    QTest::keyClick(offsetX, Qt::Key_Return);
    EXPECT_EQ(offsetX->minimum(), -20);
    EXPECT_EQ(offsetX->maximum(), 20);

    // Switching to a material without "No Lighting" unticks the box; nothing is written back.
    tick(find<QCheckBox>("NoLighting"));
    EXPECT_TRUE(chosen().material.noLighting);
    // A new material becomes the chosen one, so the controls show its values: lighting on and
    // Opaque blending.
    newMaterial("Plain");
    EXPECT_FALSE(find<QCheckBox>("NoLighting")->isChecked());
    EXPECT_EQ(find<QComboBox>("BlendingMode")->currentText(), "Opaque");
    // Index 0 is Glass again, and its ticked box and MinFilter choice come back from that
    // material.
    list()->setCurrentIndex(0);
    EXPECT_TRUE(find<QCheckBox>("NoLighting")->isChecked());
    EXPECT_EQ(find<QComboBox>("MinFilter")->currentText(), "NearestMipmapNearest");
    EXPECT_FALSE(doc().library().materialByName("Plain")->material.noLighting);
}

// Assign with nothing selected only shows a message. Red, made last, is the chosen material.
// Assigning it links the sphere by name, sets its tag to 1 and its tagFloat to kMaterialMarkValue,
// and the red, unlit colour shows at once though the sphere is still selected. Reselecting brings
// back the selection look, and deselecting restores the material. Unlink, pressed with nothing
// selected, still clears the sphere's link and mark.
TEST_F(MaterialPageTest, AssignedMaterialShowsOnceDeselectedAndUnlinkFreesIt)
{
    click("AssignButton");
    EXPECT_EQ(dialogs.texts(), QStringList({"Selection set is clear.Please select object."}));
    newMaterial("Gold");
    newMaterial("Red");
    pickColour("FrontDiffuse", QColor(255, 0, 0));
    tick(find<QCheckBox>("NoLighting"));
    selectSphere();
    click("AssignButton");
    EXPECT_EQ(sphere->libMaterialName(), "Red");
    EXPECT_EQ(sphere->tag(), 1);
    EXPECT_EQ(sphere->tagFloat(), kMaterialMarkValue);
    EXPECT_EQ(pixelAtCentre(), 0xff0000u) << "the assigned material shows, though selected";

    clickEmptySpace();
    selectSphere();
    EXPECT_NE(pixelAtCentre(), 0xff0000u) << "selected again: the selection look";
    clickEmptySpace();
    EXPECT_EQ(sphere->libMaterialName(), "Red");
    EXPECT_EQ(pixelAtCentre(), 0xff0000u);

    click("UnLinkButton");
    EXPECT_EQ(sphere->libMaterialName(), "");
    EXPECT_EQ(sphere->tagFloat(), 0.0f);
    EXPECT_NE(pixelAtCentre(), 0xff0000u);
}

// A is listed at index 0 and B at index 1. The cube is linked to B and the sphere to A, then the
// selection is cleared. No keeps both materials. Yes deletes the current one, A, after asking,
// leaves B current and unlinks the sphere, clearing its mark; the cube is then expected with tag
// 0.
TEST_F(MaterialPageTest, DeleteAsksAndKeepsTheOtherMarksRight)
{
    newMaterial("A");
    newMaterial("B");
    SceneObject* cube = form->AddPrimitive(kCubePrimitive);
    doc().SetSelection({cube->name()});
    list()->setCurrentIndex(1);
    click("AssignButton");
    doc().SetSelection({sphere->name()});
    list()->setCurrentIndex(0);
    click("AssignButton");
    doc().ClearSelection();

    dialogs.answer(DialogAnswer::No);
    click("DeleteMaterialButton");
    EXPECT_EQ(list()->count(), 2);
    dialogs.answer(DialogAnswer::Yes);
    click("DeleteMaterialButton");
    EXPECT_EQ(dialogs.texts().last(), "Do you really would like to delete current material ?");
    EXPECT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->currentText(), "B");
    EXPECT_EQ(sphere->libMaterialName(), "");
    EXPECT_EQ(sphere->tagFloat(), 0.0f);
    EXPECT_EQ(cube->tag(), 0);
    // Deselecting after the delete restores the cube to the material it had.
    doc().SetSelection({cube->name()});
    doc().ClearSelection();
    EXPECT_EQ(cube->libMaterialName(), "B");

    // A library changed from outside, as by opening a file, is listed at once.
    doc().library().addMaterial("Loaded");
    EXPECT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->itemText(1), "Loaded");
}

// An 8 by 4 blue PNG typed into the field and committed with Return becomes the texture image; its
// cacheKey is kept to tell whether a later load replaces it.
TEST_F(MaterialPageTest, TextureLoadsThroughTheFieldAndAFailureChangesNothing)
{
    newMaterial("Checker");
    QTemporaryDir dir;
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    const QString good = dir.filePath("blue.png");
    ASSERT_TRUE(picture.save(good));
    QLineEdit* field = find<QLineEdit>("TextureFileName");
    field->setText(good);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(chosen().material.texture.image.size(), QSize(8, 4));
    const qint64 loaded = chosen().material.texture.image.cacheKey();

    QFile bad(dir.filePath("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    const QString huge = dir.filePath("huge.png");
    ASSERT_TRUE(QImage(4097, 1, QImage::Format_RGB32).save(huge));
    // A file that is not a picture, a missing file and a 4097 by 1 picture each produce exactly
    // one message that starts with the application error text and names the file, and each leaves
    // the image as it was.
    for (const QString& name : {bad.fileName(), dir.filePath("missing.png"), huge}) {
        // Clearing the recorded texts lets each case count only its own message.
        dialogs.clear();
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(ApplicationErrorText(QString())));
        EXPECT_TRUE(dialogs.texts()[0].contains(name));
        EXPECT_EQ(chosen().material.texture.image.cacheKey(), loaded);
    }

    // Enabled, the texture colours the object (modulated by its white, unlit face).
    tick(find<QCheckBox>("NoLighting"));
    pickColour("FrontDiffuse", Qt::white);
    find<QComboBox>("TextureMode")->setCurrentText("Replace");
    tick(find<QCheckBox>("TextureEnabled"));
    EXPECT_FALSE(chosen().material.texture.disabled);
    doc().SetSelection({sphere->name()});
    click("AssignButton");
    EXPECT_EQ(pixelAtCentre(), 0x0000ffu);
}

// Under the Windows style, each of the six lists must open with an item view whose viewport is at
// least as wide as its widest entry's size hint. The style is parented to the form so it is
// deleted with it, since setStyle does not take ownership.
TEST_F(MaterialPageTest, ListsDropDownAsWideAsTheirWidestEntry)
{
    newMaterial("Wide");
    // A style that opens the list at the box's own width, as the Windows one does.
    QStyle* plain = QStyleFactory::create(QStringLiteral("Windows"));
    ASSERT_NE(plain, nullptr);
    plain->setParent(form.get());
    for (const char* name : {"MinFilter", "MagFilter", "MappingMode", "TextureMode",
                             "TextureWrap", "BlendingMode"}) {
        SCOPED_TRACE(name);
        auto* list = find<QComboBox>(QLatin1String(name));
        list->setStyle(plain);
        list->showPopup();
        QAbstractItemView* entries = list->view();
        EXPECT_TRUE(entries->isVisible());
        EXPECT_GE(entries->viewport()->width(), entries->sizeHintForColumn(0));
        list->hidePopup();
    }

    // A box narrower than its entries at the right edge of the screen: the widened list
    // opens leftwards, on the screen.
    auto* list = find<QComboBox>(QStringLiteral("TextureMode"));
    // Half the widest entry's width makes the box narrower than its entries.
    list->setFixedWidth(list->view()->sizeHintForColumn(0) / 2);
    QApplication::processEvents();
    const QRect screen = list->screen()->availableGeometry();
    const QPoint corner = list->mapToGlobal(list->rect().topRight());
    // Shifts the form by the gap between the box's top-right corner and the screen's right edge,
    // and by the gap to the screen's vertical middle, so the box ends flush with the right edge.
    form->move(form->pos() + QPoint(screen.right() - corner.x(), screen.center().y() - corner.y()));
    QApplication::processEvents();
    list->showPopup();
    // The popup's top-level window is measured, since the item view sits inside that window.
    const QRect opened = list->view()->window()->geometry();
    EXPECT_GE(list->view()->viewport()->width(), list->view()->sizeHintForColumn(0));
    EXPECT_GE(opened.left(), screen.left());
    EXPECT_LE(opened.right(), screen.right());
    list->hidePopup();
}

// The light panel starts hidden on the Edit page. ShowLightProperties fills a menu with one entry
// per light, here only Light_1. Triggering it makes that light the panel's selection and its
// carrier Light1 the primary object, and shows the panel with the light's name and no inspector.
// The swatches write colours with alpha 1, the box turns shining off, and Return commits a new
// name.
TEST_F(MaterialPageTest, LightMenuChoosesTheLightAndThePanelWritesIt)
{
    form->SidePages()->setCurrentIndex(1);
    LightPanel* panel = form->Lights();
    EXPECT_TRUE(panel->isHidden());
    click("ShowLightProperties");
    QMenu* menu = panel->LightMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Light_1");
    menu->actions()[0]->trigger();
    menu->hide();
    auto* light = qobject_cast<LightSource*>(doc().FindObjectByName("Light_1"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(panel->SelectedLight(), light);
    EXPECT_EQ(doc().Primary(), doc().FindObjectByName("Light1"));
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->nameEdit()->text(), "Light_1");
    EXPECT_EQ(form->Inspector(), nullptr) << "a light carrier gets no property grid";

    dialogs.answerColor(QColor(255, 0, 0));
    QTest::mouseClick(panel->diffuse(), Qt::LeftButton);
    dialogs.answerColor(QColor(0, 255, 0));
    QTest::mouseClick(panel->specular(), Qt::LeftButton);
    dialogs.answerColor(QColor(0, 0, 255));
    QTest::mouseClick(panel->ambient(), Qt::LeftButton);
    EXPECT_EQ(light->diffuse(), QVector4D(1, 0, 0, 1));
    EXPECT_EQ(light->specular(), QVector4D(0, 1, 0, 1));
    EXPECT_EQ(light->ambient(), QVector4D(0, 0, 1, 1));
    tick(panel->shining());
    EXPECT_FALSE(light->isShining());
    panel->nameEdit()->setText("Sun");
    QTest::keyClick(panel->nameEdit(), Qt::Key_Return);
    EXPECT_EQ(light->name(), "Sun");

    // Another primary object hides the panel again.
    doc().SetPrimary(sphere);
    form->BuildInspector();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->SelectedLight(), nullptr);
}

// The viewer starts at 4 samples. setCurrentText alone does not emit textActivated, which Qt sends
// only for a user's choice, so the test emits it. 2x, None and 4x give 2, 0 and 4 samples, each
// with no GL error.
TEST_F(MaterialPageTest, SceneOptionsOfTheCommandStrip)
{
    SceneViewer* viewer = form->Scn();
    EXPECT_EQ(viewer->antialiasing(), 4);
    auto* antialiasing = find<QComboBox>("AntialiasingList");
    for (auto [entry, samples] : {std::pair{"2x", 2}, std::pair{"None", 0}, std::pair{"4x", 4}}) {
        antialiasing->setCurrentText(entry);
        emit antialiasing->textActivated(entry);
        EXPECT_EQ(viewer->antialiasing(), samples) << entry;
        EXPECT_EQ(viewer->lastError(), "");
    }
    // Drags draw without multisampling; the frame after the release has it again.
    QTest::mousePress(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(viewer->frameSamples(), 0);
    QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(viewer->frameSamples(), 4);

    // Refresh Textures asks first; both the No and the Yes answer record the same question, and
    // the refresh leaves no GL error.
    dialogs.answer(DialogAnswer::No);
    form->actRefreshTexture->trigger();
    dialogs.answer(DialogAnswer::Yes);
    form->actRefreshTexture->trigger();
    EXPECT_EQ(dialogs.texts(),
              QStringList(2, "Are you sure to refresh scene textures?This action can take a few "
                             "seconds."));
    EXPECT_EQ(viewer->lastError(), "");

    // The chosen background colour shows at (3, 3), a corner the sphere does not cover.
    dialogs.answerColor(QColor(10, 20, 30));
    click("BackgroundColor");
    EXPECT_EQ(QColor(viewer->grabFramebuffer().pixel(3, 3)), QColor(10, 20, 30));
}

// The spin toggle starts and stops the preview's turning. From 359.5 degrees the next Spin step
// gives 0 rather than passing 360, and the step after that gives 1.
TEST_F(MaterialPageTest, PreviewSpinsWhileTheToggleIsDown)
{
    MaterialPreview* preview = page()->preview();
    EXPECT_FALSE(preview->IsSpinning());
    click("SpinButton");
    EXPECT_TRUE(preview->IsSpinning());
    preview->PreviewSphere()->setTurnAngle(359.5f);
    preview->Spin();
    EXPECT_FLOAT_EQ(preview->PreviewSphere()->turnAngle(), 0.0f);
    preview->Spin();
    EXPECT_FLOAT_EQ(preview->PreviewSphere()->turnAngle(), 1.0f);
    click("SpinButton");
    EXPECT_FALSE(preview->IsSpinning());
}

} // namespace
