// The icon import as a user goes in the studio: an icon file made through the icon list, the
// 2D window's "Import Icon...", the file chosen, an image picked and inserted with its alpha
// channel, and the new layer's pixels checked.
#include "app/studio/icon_import.h"
#include "export/icon_list.h"
#include "import/import_ico.h"
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "tests/editor2d/studio_fixture.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace {

class ImportIntoStudio : public StudioFixture {};

TEST_F(ImportIntoStudio, AnImageOfAnIconFileBecomesABitmapLayerWithItsTransparency)
{
    // The import dialog is fetched before the command runs, so the test can check that this same
    // instance is the one shown.
    TfrmImportIco* importDialog = ImportIconDialogOf(window);
    TIconCursorList icon;
    icon.Add(ipk8Bit, 32, 32);
    TIconCursorImage& image = icon.Add(ipk32Bit, 16, 16);
    QImage colours(16, 16, QImage::Format_ARGB32);
    QImage mask(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            colours.setPixel(x, y, qRgb(x * 16, y * 16, 200));
            // White marks the mask's transparent pixels, here the top-left corner where x + y < 8.
            mask.setPixel(x, y, x + y < 8 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    image.SetColorBitmap(colours);
    image.SetMaskBitmap(mask);
    icon.SaveToFile(path("made.ico"));

    // The new 32 x 32 2D window is where the imported layer must land.
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    ASSERT_NE(form, nullptr);
    const size_t layersBefore = form->Project().Layers().size();
    auto* command = form->findChild<QAction*>(QStringLiteral("actImportIcon"));
    ASSERT_NE(command, nullptr);
    command->trigger();
    ASSERT_TRUE(importDialog->isVisible());

    // The file answer is queued before the click that opens the file dialog.
    dialogs.answerFile(path("made.ico"));
    importDialog->findChild<QPushButton*>(QStringLiteral("LoadIconButton"))->click();
    ASSERT_EQ(importDialog->LineCount(), 2);
    EXPECT_EQ(importDialog->LineText(1), QStringLiteral("made.ico;16x16x32 bit"));
    auto* list = importDialog->findChild<QTreeWidget*>(QStringLiteral("EntryList"));
    list->setCurrentItem(list->topLevelItem(1));
    importDialog->findChild<QCheckBox*>(QStringLiteral("IncludeAlphaCheck"))->setChecked(true);
    importDialog->findChild<QPushButton*>(QStringLiteral("InsertButton"))->click();
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    EXPECT_FALSE(importDialog->isVisible());

    const std::vector<TLayerX*> layers = form->Project().Layers();
    ASSERT_EQ(layers.size(), layersBefore + 1);
    const TLayerX* layer = layers.back();
    EXPECT_TRUE(layer->layername.startsWith(QStringLiteral("bitmap")));
    EXPECT_TRUE(layer->hasalphamap);
    const QImage& picture = layer->Bitmap().image;
    ASSERT_EQ(picture.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // The transparent corner must have alpha 0; every other pixel must keep its colour, up
            // to 240 in red and green, at full opacity.
            if (x + y < 8) {
                ASSERT_EQ(qAlpha(pixel), 0) << x << ',' << y;
            } else {
                ASSERT_EQ(pixel, qRgba(x * 16, y * 16, 200, 255)) << x << ',' << y;
            }
        }
    }
}

} // namespace
