// The shared layer dialogs of the 2D windows: shadow, rotation, text, transparent colour,
// Save As, and how the stay-on-top ones follow the active page.
#include "editor2d/layer_dialogs.h"
#include "editor2d/layer_property_binder.h"
#include "editor2d/preview_panel.h"
#include "editor2d/pick_color_dialog.h"
#include "editor2d/rotation_dialog.h"
#include "editor2d/save_window.h"
#include "editor2d/shadow_dialog.h"
#include "editor2d/text_dialog.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/spin_edit.h"
#include "tests/editor2d/layer_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

namespace {

// Each test gets a fresh 32 by 32 project. shared is the set of layer dialogs used by every 2D
// window; built() and get() reach its dialogs.
class LayerDialogsTest : public LayerFixture {
protected:
    void SetUp() override
    {
        form = quickNew(QStringLiteral("32x32"));
        ASSERT_NE(form, nullptr);
    }
    TForm2d* form = nullptr;
    LayerDialogs& shared = SharedLayerDialogs();
};

TEST_F(LayerDialogsTest, ShadowEditsLiveRaisesMaximaAndResets)
{
    TLayerX* layer = rect(form, QStringLiteral("R"));
    // With offx set to 40 before the dialog opens, the first spin box must reach 80 and show 40
    // without changing the layer.
    layer->shadow.offx = 40;
    form->findChild<QAction*>(QStringLiteral("actShadowProperties"))->trigger();
    TfrmShad* shadow = shared.shadow.built();
    ASSERT_TRUE(shadow->isVisible());
    EXPECT_EQ(shadow->windowTitle(), QStringLiteral("Layer Shadow"));
    EXPECT_EQ(shadow->BMSpinEdit1->maximum(), 80);
    EXPECT_EQ(shadow->BMSpinEdit1->value(), 40);
    EXPECT_EQ(layer->shadow.offx, 40);

    // Live edits repaint the preview.
    form->findChild<QAction*>(QStringLiteral("actEnableShadows"))->trigger();
    EXPECT_TRUE(layer->shadow.enabled);
    // The first offset is set before the preview is captured, so only the later edits of offy and
    // alpha must change it.
    shadow->BMSpinEdit1->setValue(3);
    const QImage before = form->FashionPanel1()->Image()->Picture();
    shadow->BMSpinEdit2->setValue(9);
    shadow->BMSpinEdit5->setValue(250);
    EXPECT_EQ(layer->shadow.offy, 9);
    EXPECT_EQ(layer->shadow.alpha, 250);
    EXPECT_NE(form->FashionPanel1()->Image()->Picture(), before);

    // With No the reset changes nothing. With Yes every setting returns to the tuple's defaults,
    // enabled stays on, and the spin boxes follow.
    dialogs.answer(DialogAnswer::No);
    shadow->ResetButton->click();
    EXPECT_EQ(layer->shadow.offy, 9);
    dialogs.answer(DialogAnswer::Yes);
    shadow->ResetButton->click();
    EXPECT_EQ(dialogs.texts(), QStringList(2, "Are you sure to reset shadow settings?"));
    const ShadowSettings& s = layer->shadow;
    EXPECT_EQ(std::tuple(s.offx, s.offy, s.steps, s.mull, s.alpha, s.filled, s.color),
              std::tuple(2, 2, 6, 0.05f, 81, true, clBlack));
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(shadow->BMSpinEdit1->value(), 2);
    EXPECT_NEAR(shadow->BMSpinEdit4->value(), 0.05, 1e-6);

    // Without a selection the group is off and the caption says so.
    form->SelectLayer(nullptr);
    // After the selection is cleared, UpdateControlStates refreshes the dialog's caption and
    // group.
    form->Properties().UpdateControlStates();
    EXPECT_EQ(shadow->windowTitle(), QStringLiteral("Layer Shadow - No layer selected"));
    EXPECT_FALSE(shadow->GroupBox1->isEnabled());
}

TEST_F(LayerDialogsTest, DialAnglesGrowClockwiseFromTheRight)
{
    // For the 248 by 163 dial, centre (124, 81), y grows downward, so below is 90 and above is
    // 270. Straight right gives 360, not 0, and the centre itself gives 270.
    const QSize dial(248, 163);
    const QPoint centre(124, 81);
    const struct {
        QPoint at;
        int angle;
    } cases[] = {{centre + QPoint(0, 40), 90},   {centre + QPoint(-40, 0), 180},
                 {centre + QPoint(0, -40), 270}, {centre + QPoint(40, 0), 360},
                 {centre, 270},                  {centre + QPoint(30, 30), 45}};
    for (const auto& c : cases)
        EXPECT_EQ(TfrmRot::AngleAt(c.at, dial), c.angle) << c.at.x() << "," << c.at.y();

    // Dragging on the dial rotates the layer at once; releasing puts the angle in the box.
    TLayerX* layer = rect(form, QStringLiteral("R"));
    TfrmRot* rotation = shared.rotation.get();
    rotation->show();
    QWidget* img = rotation->Img;
    // The press at the 90 point and a move to the 180 point with the left button held form a drag.
    // The move event is built by hand so it carries the held button.
    QTest::mousePress(img, Qt::LeftButton, {}, centre + QPoint(0, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(-40, 0)),
                     img->mapToGlobal(QPointF(centre + QPoint(-40, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(img, &move);
    // The layer turns during the drag and the label shows the angle; the spin box takes it only on
    // release.
    EXPECT_EQ(layer->frotationangle, 180);
    EXPECT_EQ(rotation->AngleLabel->text(), QStringLiteral("[ 180 °]"));
    QTest::mouseRelease(img, Qt::LeftButton, {}, centre + QPoint(-40, 0));
    EXPECT_EQ(rotation->BMSpinEdit1->value(), 180);
    rotation->hide();
}

TEST_F(LayerDialogsTest, RotateShowsTheLayersAngleAndMakesTheRotatedOutlineItsOwn)
{
    TLayerX* layer = rect(form, QStringLiteral("R"));
    // A red 16 by 16 square at (8, 8), turned 10.4 degrees, must show 10 in the dialog; int()
    // drops any fraction the spin box keeps.
    layer->SetLocation({8, 8, 24, 24});
    layer->bc = 0x0000FF;
    layer->frotationangle = 10.4f;
    const QRgb canvas = form->Project().Canvas().pixel(0, 0);
    ASSERT_NE(form->RenderComposite().pixel(10, 10), canvas);
    int shown = -1;
    dialogs.answerDialog([&](QDialog& d) {
        auto& rotation = static_cast<TfrmRot&>(d);
        shown = int(rotation.BMSpinEdit1->value());
        rotation.BMSpinEdit1->setValue(45);
        d.accept();
    });
    click(form, "LMDSpeedButton12");
    EXPECT_EQ(shown, 10);
    // The square stands on a corner now: its old corners are bare, its middle is not.
    const QImage turned = form->RenderComposite();
    // At 45 degrees, (10, 10) near an old corner shows the canvas, while the centre (16, 16) stays
    // covered.
    EXPECT_EQ(turned.pixel(10, 10), canvas);
    EXPECT_NE(turned.pixel(16, 16), canvas);
    // The rotated outline becomes the layer's own structure: structchanged is set, no structure
    // editing stays open, and the project holds just this layer.
    EXPECT_TRUE(layer->structchanged);
    EXPECT_EQ(form->SelectedLayer(), layer);
    EXPECT_EQ(form->Tools().StructureLayer, nullptr);
    EXPECT_EQ(form->Project().Layers().size(), 1u); // no control point left
    EXPECT_TRUE(find<QPushButton>(form, "LMDSpeedButton12")->isEnabled());
}

TEST_F(LayerDialogsTest, TextLayersKeepTheirOwnFonts)
{
    TfrmTextEdit* text = shared.text.get();
    QFont first(QStringLiteral("DejaVu Serif"), 14);
    QFont second(QStringLiteral("DejaVu Sans Mono"), 9);
    second.setBold(true);
    for (const QFont& font : {first, second}) {
        // font is captured by value so each queued answer has its own copy. The answer picks the
        // font through the font button, sets the text and the combo, and presses OK.
        dialogs.answerDialog([&, font](QDialog&) {
            dialogs.answerFont(font);
            text->FontButton->click();
            text->Edit1->setText(font.family());
            text->ComboBox1->setCurrentIndex(2);
            text->OkButton->click();
        });
        click(form, "LMDSpeedButton9");
    }
    std::vector<TLayerX*> layers = form->Project().Layers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->font.name, first.family());
    EXPECT_EQ(layers[0]->font.size, 14);
    EXPECT_EQ(layers[1]->font.name, second.family());
    EXPECT_EQ(layers[1]->font.style, fsBold);
    // Combo index 2 must come out as ftxt_aa_level 3.
    EXPECT_EQ(layers[1]->ftxt_aa_level, 3);
    EXPECT_EQ(layers[0]->ftext, first.family());

    // A third font chosen later changes neither; editing the first keeps its font.
    dialogs.answerFont(QFont(QStringLiteral("DejaVu Sans"), 30));
    // A font chosen with no OK afterwards must touch neither existing layer.
    text->FontButton->click();
    form->SelectLayer(layers[0]);
    click(form, "LMDSpeedButton5"); // "Edit Structure ON" on a text layer opens the dialog
    ASSERT_TRUE(text->isVisible());
    // The dialog is filled from the edited layer's text and combo index.
    EXPECT_EQ(text->Edit1->text(), first.family());
    EXPECT_EQ(text->ComboBox1->currentIndex(), 2);
    text->Edit1->setText(QStringLiteral("Changed"));
    text->OkButton->click();
    EXPECT_EQ(layers[0]->ftext, QStringLiteral("Changed"));
    EXPECT_EQ(layers[0]->font.name, first.family());
    EXPECT_EQ(layers[1]->font.name, second.family());

    // OK with a rectangle selected makes a new text layer instead.
    TLayerX* shape = rect(form, QStringLiteral("R"));
    // With the new rectangle selected, OK adds a fourth layer holding the text, and the rectangle
    // stays a rectangle.
    text->Edit1->setText(QStringLiteral("New"));
    text->OkButton->click();
    EXPECT_EQ(form->Project().Layers().size(), 4u);
    EXPECT_EQ(shape->shapetype, ShapeKind::Rectangle);
    EXPECT_EQ(form->Project().Layers().back()->ftext, QStringLiteral("New"));
}

TEST_F(LayerDialogsTest, PickTakesTheColourAsDisplayedInsideThePictureOnly)
{
    // The canvas is one colour except pixel (1, 0); Changed() lets the view pick up the new
    // content.
    form->Project().Canvas().fill(qRgb(1, 2, 3));
    form->Project().Canvas().setPixel(1, 0, qRgb(200, 100, 50));
    form->Project().Content().Changed();
    click(form, "Panel17");
    // Panel17 opens the pick window instead of a colour dialog.
    EXPECT_TRUE(dialogs.shown().empty()); // no colour dialog any more
    TfrmPickClr* pick = shared.pick.built();
    ASSERT_TRUE(pick->isVisible());
    // At 400 each picture pixel spans 4 by 4 screen pixels. Offsets 4 to 7 across and 0 to 3 down
    // from the corner therefore land on picture pixel (1, 0). ceil keeps a fractional left or top
    // edge from shifting them into pixel (0, 0).
    pick->BMSpinEdit1->setValue(400);
    ImageView* view = pick->ImgView321;
    view->RenderBuffer();
    const QRectF picture = view->GetBitmapRect();
    const QPoint corner(int(std::ceil(picture.left())), int(std::ceil(picture.top())));
    // Every screen pixel of picture pixel (1, 0) reports its colour.
    for (QPoint offset : {QPoint(4, 0), QPoint(7, 3), QPoint(5, 2)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(corner + offset),
                         view->viewport()->mapToGlobal(QPointF(corner + offset)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
        EXPECT_TRUE(pick->PickingOn);
        EXPECT_EQ(pick->PickedColor, QColor(200, 100, 50));
    }
    EXPECT_EQ(pick->RedLabel->text(), QStringLiteral("200"));
    // Beside the picture nothing can be picked.
    const QPoint outside = picture.bottomRight().toPoint() + QPoint(2, 2);
    // Two screen pixels beyond the picture's bottom right corner, picking must turn off.
    QMouseEvent away(QEvent::MouseMove, QPointF(outside),
                     view->viewport()->mapToGlobal(QPointF(outside)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &away);
    EXPECT_FALSE(pick->PickingOn);

    // Clicking picture pixel (1, 0) closes the window and sets both the swatch and the project's
    // transparent colour.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, corner + QPoint(5, 1));
    EXPECT_FALSE(pick->isVisible());
    EXPECT_EQ(find<ColorSwatch>(form, "Panel17")->color(), QColor(200, 100, 50));
    EXPECT_EQ(form->Project().alphaMap.transparentColor, RgbToColor(200, 100, 50));
}

TEST_F(LayerDialogsTest, StayOnTopDialogsTurnOffWhileAnotherKindIsActive)
{
    rect(form, QStringLiteral("R"));
    form->findChild<QAction*>(QStringLiteral("actShadowProperties"))->trigger();
    TfrmShad* shadow = shared.shadow.built();
    TfrmTextEdit* text = shared.text.get();
    text->show();
    ASSERT_TRUE(shadow->GroupBox1->isEnabled());
    // With a 3D page active there is no 2D window, so both stay-on-top dialogs must disable
    // themselves and say why in their captions.
    run("actNew3d");
    ASSERT_EQ(active2d(), nullptr);
    EXPECT_EQ(shadow->windowTitle(), QStringLiteral("Layer Shadow - Not a 2D project"));
    EXPECT_FALSE(shadow->GroupBox1->isEnabled());
    EXPECT_FALSE(text->OkButton->isEnabled());
    EXPECT_EQ(text->windowTitle(), QStringLiteral("Text Edit - Not a 2D project"));
    // Returning to the first page brings a 2D window back, and the captions and buttons recover.
    window.Pager()->setCurrentIndex(0);
    EXPECT_EQ(shadow->windowTitle(), QStringLiteral("Layer Shadow"));
    EXPECT_TRUE(text->OkButton->isEnabled());
}

TEST_F(LayerDialogsTest, SaveAsWritesJpegUnderTheNameTheRuleGives)
{
    // JPEG is chosen in the format combo, and the blue canvas is what gets written.
    find<QComboBox>(form, "LMDComboBox1")->setCurrentText(QStringLiteral("JPEG"));
    form->Project().Canvas().fill(qRgb(0, 0, 255));
    click(form, "SaveButton");
    TfrmSaveWindow* save = shared.save.built();
    EXPECT_EQ(save->AdvGlowButton1->text(), QStringLiteral("Save as JPEG"));
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"pic", "pic.JPEG"}, {"two.JPEG", "two.JPEG"}, {"low.jpeg", "low.jpeg.JPEG"}};
    for (const auto& c : cases) {
        dialogs.answerFile(path(QString::fromLatin1(c.typed)));
        save->AdvGlowButton1->click();
        QImageReader reader(path(QString::fromLatin1(c.written)));
        // QImageReader checks that the written content really is JPEG at the project's 32 by 32
        // size.
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << c.typed;
        EXPECT_EQ(reader.size(), QSize(32, 32)) << c.typed;
    }
    EXPECT_EQ(dialogs.shown().front().fileRequest.filter, QStringLiteral("JPEG (*.JPEG)|*.JPEG"));
    // Nothing is written under the typed name "low.jpeg".
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("low.jpeg"))));

    // The name with the format added is not replaced unasked.
    dialogs.clear();
    dialogs.answerFile(path(QStringLiteral("pic")));
    dialogs.answer(DialogAnswer::No);
    // "pic" now leads to the existing pic.JPEG. After a No to the replace question, its size must
    // be unchanged even though the canvas was refilled white.
    const qint64 size = QFileInfo(path(QStringLiteral("pic.JPEG"))).size();
    form->Project().Canvas().fill(qRgb(255, 255, 255));
    save->AdvGlowButton1->click();
    EXPECT_EQ(dialogs.texts().back(),
              QStringLiteral("The file \"%1\" already exists. Do you want to replace it?")
                  .arg(path(QStringLiteral("pic.JPEG"))));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("pic.JPEG"))).size(), size);
}

} // namespace
