// The layer list's buttons and the layer commands of the 2D window, driven through the
// buttons with scripted dialogs.
#include "app/studio/icon_import.h"
#include "editor2d/layer_clipboard.h"
#include "import/import_ico.h"
#include "editor2d/layer_dialogs.h"
#include "editor2d/preview_panel.h"
#include "editor2d/save_window.h"
#include "export/icon_list.h"
#include "layers2d/project_composite.h"
#include "layers2d/project_limits.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/name_dialog.h"
#include "tests/editor2d/layer_fixture.h"
#include "tests/export/pe_builder.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

class LayerCommandsTest : public LayerFixture {
protected:
    void SetUp() override
    {
        form = quickNew(QStringLiteral("32x32"));
        ASSERT_NE(form, nullptr);
    }
    // A picture file written by the test.
    QString pictureFile(const QString& name, QSize size, QRgb fill)
    {
        // The picture is saved under the fixture's path(). A failed save is only an EXPECT, so the
        // test goes on with a file name that may not exist.
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(fill);
        const QString file = path(name);
        EXPECT_TRUE(picture.save(file));
        return file;
    }
    void trigger(const char* action)
    {
        QAction* found = form->findChild<QAction*>(QString::fromLatin1(action));
        // ASSERT_NE in a void helper returns from the helper only, so a missing action fails the
        // test while the caller keeps running.
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    // The project window each test works on, set by SetUp. Further windows made with quickNew are
    // kept in the tests' own variables.
    TForm2d* form = nullptr;
};

// Traced with A then B added, B sits at index 1, the end that SpeedButton5 moves toward, so it
// cannot move further. SpeedButton8 moves the selected layer one place toward index 0. Both
// buttons keep the layer selected and make the list row follow it.
TEST_F(LayerCommandsTest, OrderButtonsMoveOneStepAndStopAtTheEnds)
{
    rect(form, QStringLiteral("A"));
    TLayerX* b = rect(form, QStringLiteral("B"));
    // B is on top: down leaves it there (the grid above it is no layer of the project).
    click(form, "SpeedButton5");
    EXPECT_EQ(rows(form), (QStringList{"A", "B"}));
    // A second click at the end must change neither the project order nor the selection.
    click(form, "SpeedButton5");
    EXPECT_EQ(names(form), (QStringList{"A", "B"}));
    EXPECT_EQ(form->SelectedLayer(), b);
    EXPECT_EQ(form->LayerList().list->currentRow(), 1);

    click(form, "SpeedButton8");
    EXPECT_EQ(rows(form), (QStringList{"B", "A"}));
    EXPECT_EQ(form->LayerList().list->currentRow(), 0);
    click(form, "SpeedButton8");
    EXPECT_EQ(names(form), (QStringList{"B", "A"}));
    click(form, "SpeedButton5");
    EXPECT_EQ(names(form), (QStringList{"A", "B"}));
}

TEST_F(LayerCommandsTest, DeleteAsksAndOnlyYesDeletes)
{
    rect(form, QStringLiteral("A"));
    dialogs.answer(DialogAnswer::No);
    // DeleteCommand is called directly with No queued, then the button is clicked with Yes queued.
    // Both paths must ask the same question, hence two identical texts.
    form->DeleteCommand();
    EXPECT_EQ(names(form), QStringList{"A"});
    dialogs.answer(DialogAnswer::Yes);
    click(form, "SpeedButton4");
    EXPECT_TRUE(names(form).isEmpty());
    EXPECT_TRUE(rows(form).isEmpty());
    // Deleting the only layer leaves nothing selected.
    EXPECT_EQ(form->SelectedLayer(), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList(2, "Would you like to delete selected layer ?"));
}

TEST_F(LayerCommandsTest, RenamingToNothingSaysSoAndAsksAgainWithTheOldName)
{
    TLayerX* layer = rect(form, QStringLiteral("Old"));
    QString offered;
    // The first scripted answer accepts an empty name. The command must then warn and open the
    // dialog a second time, which the second lambda answers after recording what the box held.
    dialogs.answerDialog([&](QDialog& d) {
        auto& name = static_cast<TfrmDialogName&>(d);
        EXPECT_EQ(name.Label1()->text(), QStringLiteral("Layer Name"));
        name.Edit1()->clear();
        d.accept();
    });
    dialogs.answerDialog([&](QDialog& d) {
        auto& name = static_cast<TfrmDialogName&>(d);
        offered = name.text();
        name.setText(QStringLiteral("New"));
        d.accept();
    });
    click(form, "SpeedButton2");
    // The retry must start from the layer's current name, not from the empty text.
    EXPECT_EQ(offered, QStringLiteral("Old"));
    EXPECT_TRUE(dialogs.texts().contains(
        QStringLiteral("Text Field is Clear.Please, enter the name of layer.")));
    EXPECT_EQ(layer->layername, QStringLiteral("New"));
    EXPECT_EQ(rows(form), QStringList{"New"});
    EXPECT_EQ(form->LayerList().list->currentRow(), 0);

    // Cancel changes nothing.
    dialogs.answerDialog([](QDialog& d) {
        static_cast<TfrmDialogName&>(d).setText(QStringLiteral("Other"));
        d.reject();
    });
    click(form, "SpeedButton2");
    EXPECT_EQ(layer->layername, QStringLiteral("New"));
    // allAnswered checks that every queued dialog answer was used by the rename and the cancel.
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(LayerCommandsTest, PasteCopiesIntoAnotherProjectAtTheSameSpotUntilTheSourceIsGone)
{
    TLayerX* source = rect(form, QStringLiteral("Star"));
    source->SetLocation({3, 4, 20, 25});
    source->bc = 0x0000FF;
    // SpeedButton10 copies the selected layer; SpeedButton1 pastes into the window it is clicked
    // on.
    click(form, "SpeedButton10");
    TForm2d* other = quickNew(QStringLiteral("48x48"));
    ASSERT_NE(other, form);
    click(other, "SpeedButton1");
    ASSERT_EQ(names(other), QStringList{"Star_copy"});
    TLayerX* copy = other->Project().Layers().front();
    EXPECT_EQ(copy->Location(), source->Location());
    EXPECT_EQ(copy->bc, source->bc);
    // The copy takes the target project's 48 pixel width while keeping the source's location and
    // colour.
    EXPECT_EQ(copy->fwidth2d, 48);
    EXPECT_EQ(other->SelectedLayer(), copy);
    EXPECT_EQ(rows(other), QStringList{"Star_copy"});
    // The copy paints like its source.
    const QImage there = other->RenderComposite();
    // (10, 12) lies inside the location {3, 4, 20, 25}, so both composites show the rectangle
    // there.
    EXPECT_EQ(there.pixel(10, 12), form->RenderComposite().pixel(10, 12));

    // Once the copied layer is deleted, paste does nothing.
    window.Pager()->setCurrentIndex(0);
    // Deleting the layer that was copied must empty the clipboard, so the later paste adds
    // nothing.
    form->SelectLayer(source);
    dialogs.answer(DialogAnswer::Yes);
    click(form, "SpeedButton4");
    EXPECT_TRUE(LayerClipboard().isNull());
    click(other, "SpeedButton1");
    EXPECT_EQ(names(other), QStringList{"Star_copy"});
    // Nor once the window of the copied layer is closed.
    click(other, "SpeedButton10");
    // Star_copy is copied from other, then other's page is closed while a third window exists to
    // paste into.
    TForm2d* third = quickNew(QStringLiteral("16x16"));
    window.ClosePage(window.Pager()->indexOf(other->parentWidget()));
    // Closing the page schedules deletion. Sending the DeferredDelete events now destroys the
    // window, and only then must the clipboard be empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(LayerClipboard().isNull());
    click(third, "SpeedButton1");
    EXPECT_TRUE(names(third).isEmpty());
}

TEST_F(LayerCommandsTest, FlattenSelectedBurnsOnlyTheCanvasAndThatLayerAndKeepsTheZoom)
{
    // Blue at half opacity lies over red. Rendering with Below hidden gives the pixels a flatten
    // of Upper alone must leave on the canvas.
    TLayerX* below = rect(form, QStringLiteral("Below"));
    below->bc = 0x0000FF; // red
    below->Changed();
    TLayerX* upper = rect(form, QStringLiteral("Upper"));
    upper->bc = 0xFF0000; // blue
    upper->falpha = 128;
    upper->Changed();
    // What the canvas with the upper layer alone looks like.
    below->SetVisible(false);
    const QImage expected = form->RenderComposite();
    below->SetVisible(true);
    // Zoom and image scale are read before flattening so they can be required unchanged
    // afterwards.
    const double zoom = form->Zoom();
    const double scale = form->Image321()->Scale();

    // Unchecked, the flattened layer is kept rather than removed.
    find<QCheckBox>(form, "LMDCheckBox1")->setChecked(false);
    form->SelectLayer(upper);
    dialogs.answer(DialogAnswer::Yes);
    click(form, "LMDButton8");
    // Flatten asks with Yes, No and Cancel, and the queued Yes proceeds.
    EXPECT_EQ(dialogs.shown().back().buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(form->Project().Canvas().pixel(16, 16), expected.pixel(16, 16));
    // Guards against the first check passing trivially: the expected pixel must not equal the
    // colour at the canvas corner.
    EXPECT_NE(expected.pixel(16, 16), form->Project().Canvas().pixel(0, 0));
    // The layer stays, now at the bottom; nothing is selected; the zoom is as it was.
    EXPECT_EQ(names(form), (QStringList{"Upper", "Below"}));
    // The kept layer must not stay marked as flattened.
    EXPECT_FALSE(upper->flattenlyrflag);
    EXPECT_EQ(form->SelectedLayer(), nullptr);
    EXPECT_EQ(form->Zoom(), zoom);
    EXPECT_EQ(form->Image321()->Scale(), scale);

    // Checked, the flattened layer goes; No changes nothing; without a selection it says so.
    find<QCheckBox>(form, "LMDCheckBox1")->setChecked(true);
    form->SelectLayer(below);
    dialogs.answer(DialogAnswer::No);
    // With No answered, both layers remain.
    click(form, "LMDButton8");
    EXPECT_EQ(names(form).size(), 2);
    dialogs.answer(DialogAnswer::Yes);
    click(form, "LMDButton8");
    EXPECT_EQ(names(form), QStringList{"Upper"});
    // Below was removed and nothing is selected, so this flatten must end on the no-selection
    // message.
    dialogs.answer(DialogAnswer::Yes);
    click(form, "LMDButton8");
    EXPECT_EQ(dialogs.texts().back(), QStringLiteral("No layer selected."));
}

TEST_F(LayerCommandsTest, FlattenSelectedDrawsAPictureLayerOverItsLocationAtItsOpacity)
{
    // A 4 by 2 red picture is stretched to an 8 by 4 location. With the check box in its starting
    // state, the flattened layer is removed.
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(form->AddBitmapLayer(picture, QImage(), QString()));
    TLayerX* layer = form->SelectedLayer();
    layer->SetLocation({10, 10, 18, 14}); // stretched to twice the size
    layer->falpha = 128;
    layer->Bitmap().masterAlpha = 128;
    // The render before flattening is the reference; both falpha and the bitmap's masterAlpha are
    // 128.
    const QImage expected = form->RenderComposite();
    dialogs.answer(DialogAnswer::Yes);
    click(form, "LMDButton8");
    EXPECT_TRUE(names(form).isEmpty());
    const QImage& canvas = form->Project().Canvas();
    // (10, 10) and (17, 13) are the first and last covered pixels, while (9, 10) and (18, 14) lie
    // just outside. So Right and Bottom are exclusive. The tolerance of 2 allows for rounding in
    // the half-opacity blend.
    for (QPoint p : {QPoint(10, 10), QPoint(17, 13), QPoint(9, 10), QPoint(18, 14)})
        EXPECT_NEAR(qRed(canvas.pixel(p)), qRed(expected.pixel(p)), 2) << p.x() << "," << p.y();
    EXPECT_NE(canvas.pixel(12, 12), canvas.pixel(0, 0));
}

TEST_F(LayerCommandsTest, FlattenAllGivesThePreviewPixelForPixelAndDropsHiddenLayers)
{
    // There are three layers: A at falpha 100, an ellipse from EllipseClick and a hidden
    // rectangle. The preview is converted to ARGB32 so it compares with the canvas.
    rect(form, QStringLiteral("A"))->falpha = 100;
    form->Tools().EllipseClick();
    rect(form, QStringLiteral("Hidden"))->SetVisible(false);
    form->UpdatePreview();
    const QImage before = form->FashionPanel1()->Image()->Picture().convertToFormat(
        QImage::Format_ARGB32);

    // Cancel must leave all three layers.
    dialogs.answer(DialogAnswer::Cancel);
    click(form, "LMDButton7");
    EXPECT_EQ(names(form).size(), 3);

    dialogs.answer(DialogAnswer::Yes);
    click(form, "LMDButton7");
    EXPECT_TRUE(names(form).isEmpty());
    EXPECT_TRUE(rows(form).isEmpty());
    // The canvas must equal the preview exactly, so the hidden layer paints nothing, yet it is
    // discarded with the rest.
    EXPECT_EQ(form->Project().Canvas(), before);
    // A preview recomputed from the flattened canvas must give the same picture again.
    form->UpdatePreview();
    EXPECT_EQ(form->FashionPanel1()->Image()->Picture().convertToFormat(QImage::Format_ARGB32),
              before);
}

TEST_F(LayerCommandsTest, StatusTextNamesDeleteAfterFlattenWhileTheMouseIsOverIt)
{
    // Enter and Leave are sent straight to the check box, so the status text changes without real
    // mouse movement.
    QWidget* box = find<QCheckBox>(form, "LMDCheckBox1");
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(box, &enter);
    EXPECT_EQ(statusText(), QStringLiteral("Delete layer after flatten."));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(box, &leave);
    EXPECT_EQ(statusText(), QString());
}

TEST_F(LayerCommandsTest, NewBitmapLayerFromAFileAndNothingFromABrokenOne)
{
    // A 6 by 4 green PNG written to disk is the scripted answer to the file dialog.
    const QString file = pictureFile(QStringLiteral("dot.png"), {6, 4}, qRgb(0, 200, 0));
    dialogs.answerFile(file);
    trigger("actNewBitmapLayer");
    // The file dialog is the first one shown, and only the start of its filter is checked.
    EXPECT_TRUE(dialogs.shown()[0].fileRequest.filter.startsWith(QStringLiteral(
        "All (*.pcx;*.ani;*.tga;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)")));
    // The layer is named after the file and sized to the picture, and sourcePicture keeps the
    // loaded pixels; (5, 3) is the last one.
    ASSERT_EQ(names(form), QStringList{"dot.png"});
    TLayerX* layer = form->SelectedLayer();
    EXPECT_EQ(layer->Tag, PictureLayerTag);
    EXPECT_EQ(layer->Location().Right - layer->Location().Left, 6);
    EXPECT_EQ(layer->Location().Bottom - layer->Location().Top, 4);
    EXPECT_EQ(layer->sourcePicture.pixel(5, 3), qRgb(0, 200, 0));

    QFile broken(path(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file starts with the PNG signature followed by text, so it cannot be decoded as a
    // picture.
    broken.write("\x89PNG\r\n\x1a\nnot really");
    broken.close();
    // clear() resets the record, so after the file request the message is at index 1 and must name
    // the broken file, with no layer added.
    dialogs.clear();
    dialogs.answerFile(broken.fileName());
    trigger("actNewBitmapLayer");
    EXPECT_EQ(names(form), QStringList{"dot.png"});
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(dialogs.texts()[1].contains(QStringLiteral("broken.png")));
}

TEST_F(LayerCommandsTest, PictureBrushOnlyForShapeLayers)
{
    // With nothing selected, the command stops at a message.
    trigger("actBitmapIntoLayer");
    EXPECT_EQ(dialogs.texts(), QStringList{"No Layer selected."});

    dialogs.clear();
    // A text layer is refused before any file is asked for.
    form->Tools().CreateTextLayer(QStringLiteral("Hi"), LayerFont::Default(), 1);
    trigger("actBitmapIntoLayer");
    EXPECT_EQ(dialogs.texts(), QStringList{"Please, select polygon based layers."});
    EXPECT_EQ(dialogs.shown().size(), 1u); // no file dialog

    dialogs.clear();
    TLayerX* shape = rect(form, QStringLiteral("R"));
    dialogs.answerFile(pictureFile(QStringLiteral("fill.png"), {3, 3}, qRgb(9, 8, 7)));
    trigger("actBitmapIntoLayer");
    // With a shape selected, the picture is stored as a 3 by 3 fillPicture while bitmapfill stays
    // off.
    EXPECT_EQ(shape->fillPicture.size(), QSize(3, 3));
    EXPECT_FALSE(shape->bitmapfill);
}

TEST_F(LayerCommandsTest, AddBitmapLayerNamesItAfterTheCountAndRefusesAFullProject)
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(form->AddBitmapLayer(picture, QImage(), QString()));
    TLayerX* layer = form->SelectedLayer();
    // The view counts the grid and the selection frame as layers too.
    EXPECT_TRUE(layer->layername.startsWith(QStringLiteral("bitmap")));
    // A null grey map gives no alpha map.
    EXPECT_FALSE(layer->hasalphamap);
    EXPECT_TRUE(layer->alphaMapPicture.isNull());
    // A given name is used as is, and its row comes last.
    ASSERT_TRUE(form->AddBitmapLayer(picture, QImage(), QStringLiteral("Sent")));
    EXPECT_EQ(rows(form).back(), QStringLiteral("Sent"));

    // A project at the limit takes no more.
    while (form->Project().Layers().size() < size_t(kProjectLimits.maxLayers))
        TLayerX::Create(form->View());
    // At the limit AddBitmapLayer throws ProjectLimitError, and copy then paste leaves the count
    // unchanged.
    EXPECT_THROW(form->AddBitmapLayer(picture, QImage(), QString()), ProjectLimitError);
    click(form, "SpeedButton10");
    click(form, "SpeedButton1");
    EXPECT_EQ(form->Project().Layers().size(), size_t(kProjectLimits.maxLayers));
    // Neither do the drawing tools nor a dropped picture.
    click(form, "LMDSpeedButton3");
    click(form, "LMDSpeedButton4");
    click(form, "LMDSpeedButton7");
    click(form, "LMDSpeedButton6");
    form->DropPictures({pictureFile(QStringLiteral("d.png"), {2, 2}, qRgb(1, 1, 1))}, {5, 5});
    EXPECT_EQ(form->Project().Layers().size(), size_t(kProjectLimits.maxLayers));
    EXPECT_FALSE(form->Tools().PolygonToolActive);
    EXPECT_FALSE(form->Tools().LineToolActive);
    // Exactly six messages are required, each naming the 2500 layer limit.
    ASSERT_EQ(dialogs.texts().size(), 6);
    for (const QString& text : dialogs.texts())
        EXPECT_TRUE(text.contains(QStringLiteral("at most 2500 layers"))) << text.toStdString();
}

TEST_F(LayerCommandsTest, AddBitmapLayerTakesItsAlphaFromTheGreyMap)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    // Both pixels are opaque red. Black in the grey map must give alpha 0, and grey 254 must give
    // alpha 255.
    picture.fill(qRgb(200, 0, 0));
    QImage grey(2, 1, QImage::Format_ARGB32);
    grey.setPixel(0, 0, qRgb(0, 0, 0));
    grey.setPixel(1, 0, qRgb(254, 254, 254));
    ASSERT_TRUE(form->AddBitmapLayer(picture, grey, QStringLiteral("Sent")));
    TLayerX* layer = form->SelectedLayer();
    EXPECT_TRUE(layer->hasalphamap);
    EXPECT_EQ(layer->alphaMapPicture.pixel(1, 0), qRgb(254, 254, 254));
    // The alpha goes into Bitmap().image, while sourcePicture stays opaque and alphaMapPicture
    // keeps the grey map as given.
    EXPECT_EQ(qAlpha(layer->Bitmap().image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(layer->Bitmap().image.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(layer->sourcePicture.pixel(0, 0)), 255);
}

TEST_F(LayerCommandsTest, ExtractIconMakesALayerOfTheProgramsIconOrSaysThereIsNone)
{
    // One 32-bit 6 x 6 image, as an icon file holds it, in one icon group.
    TIconCursorList list;
    QImage icon(6, 6, QImage::Format_ARGB32);
    icon.fill(qRgb(0, 0, 255));
    TIconCursorImage& image = list.Add(5, 6, 6);
    image.SetColorBitmap(icon);
    image.EditMaskBitmap([](QImage& mask) { mask.fill(0); });
    // mid(22) drops the icon file's 6-byte header and its one 16-byte directory entry, leaving the
    // image data. That data is stored as Windows resource type 3 (icon) beside a type 14 (icon
    // group) entry.
    const QByteArray program = PeFile(PeResourceSection(
        {{3, 1, list.SaveToBuffer().mid(22)}, {14, 1, PeIconGroup({{6, 32, 1, 0}})}}));
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"tool.exe", program}, {"plain.exe", PeFile({}, {false, false})}};
    // Each QFile closes when it leaves scope at the end of its iteration, so the bytes are on disk
    // before the command reads them.
    for (const auto& f : files) {
        QFile file(path(QString::fromLatin1(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
    }

    dialogs.answerFile(path(QStringLiteral("tool.exe")));
    trigger("actExtractIcon");
    EXPECT_EQ(dialogs.shown()[0].fileRequest.filter, QStringLiteral("EXE Files (*.exe)|*.exe"));
    // The layer is named after the program file and holds the 6 by 6 blue icon; unlike a picture
    // loaded from a file, it has no sourcePicture.
    ASSERT_EQ(names(form), QStringList{"tool.exe"});
    TLayerX* layer = form->SelectedLayer();
    EXPECT_EQ(layer->Bitmap().image.size(), QSize(6, 6));
    EXPECT_EQ(layer->Bitmap().image.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_TRUE(layer->sourcePicture.isNull());

    dialogs.answerFile(path(QStringLiteral("plain.exe")));
    trigger("actExtractIcon");
    // plain.exe is built with an empty resource list, so no layer is added and the message says no
    // icon was found.
    EXPECT_EQ(names(form), QStringList{"tool.exe"});
    EXPECT_TRUE(dialogs.texts().back().contains(QStringLiteral("No icon found in this file.")));
}

TEST_F(LayerCommandsTest, ImportIconShowsTheSharedImportDialog)
{
    trigger("actImportIcon");
    // The import dialog is looked up among the main window's children, not the 2D form's.
    auto* import = window.findChild<TfrmImportIco*>();
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isVisible());
}

TEST_F(LayerCommandsTest, AUserDrawsAddsAPictureRenamesFlattensSavesAndReopens)
{
    // Draw an ellipse, bring a picture in, rename the picture's layer.
    click(form, "LMDSpeedButton3");
    // LMDSpeedButton3 drew the ellipse. The picture layer added next is selected, so SpeedButton2
    // renames it.
    dialogs.answerFile(pictureFile(QStringLiteral("logo.png"), {10, 10}, qRgb(255, 255, 0)));
    trigger("actNewBitmapLayer");
    dialogs.answerDialog([](QDialog& d) {
        static_cast<TfrmDialogName&>(d).setText(QStringLiteral("Logo"));
        d.accept();
    });
    click(form, "SpeedButton2");
    ASSERT_EQ(rows(form).size(), 2);
    EXPECT_EQ(rows(form)[1], QStringLiteral("Logo"));

    // Flatten the ellipse into the canvas, keeping the picture as a layer.
    form->SelectLayer(form->Project().Layers().front());
    // The ellipse at index 0 is flattened with the check box in its starting state, which removes
    // its layer.
    dialogs.answer(DialogAnswer::Yes);
    click(form, "LMDButton8");
    EXPECT_EQ(rows(form), QStringList{"Logo"});

    // Save the picture as BMP through the Save As window.
    const QImage composite = form->RenderComposite();
    // The composite is taken before saving to compare with the written file.
    click(form, "SaveButton");
    TfrmSaveWindow* save = SharedLayerDialogs().save.built();
    ASSERT_TRUE(save->isVisible());
    const QString bmp = path(QStringLiteral("icon"));
    dialogs.answerFile(bmp);
    save->AdvGlowButton1->click();
    // A name typed without an extension gets ".BMP" appended. Both sides are compared as RGB32, so
    // alpha is ignored.
    QImage written(bmp + QStringLiteral(".BMP"));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              composite.convertToFormat(QImage::Format_RGB32));

    // Save the project and open it again.
    const QString project = path(QStringLiteral("drawn.o2d"));
    dialogs.answerFile(project);
    // Saving and opening go through main-window actions; the opened project must be a new active
    // 2D window.
    run("actSaveToFile");
    dialogs.answerFile(project);
    run("actOpen2d");
    TForm2d* reopened = active2d();
    ASSERT_NE(reopened, form);
    EXPECT_EQ(rows(reopened), QStringList{"Logo"});
    EXPECT_EQ(reopened->SelectedLayer(), reopened->Project().Layers().back());
    // The reopened project must select its last layer and render the same as the original.
    EXPECT_EQ(reopened->RenderComposite(), form->RenderComposite());
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

} // namespace
