// The export dialog driven by its controls, with scripted message boxes and file dialogs.
#include "export/export_dialog.h"
#include "export/export_halftone_palette.h"
#include "export/export_size_set.h"
#include "export/icon_list.h"
#include "export/icon_messages.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_composite.h"
#include "platform/imaging/bmp_codec.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/color_swatch.h"
#include "tests/export/export_test_project.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Text of the question the dialog asks when a picture comes from a tab other than ProjectPage; the
// tests compare whole strings, so it must match the dialog's text exactly, spacing included.
const QString DifferentProject =
    QStringLiteral("You are in a different project.Reset export settings?");
// Asked when saving with nothing in the resolutions list; answering Yes adds an entry for the
// current picture at the current depth before writing. The trailing blank is part of the compared
// text.
const QString EmptyListQuestion =
    QStringLiteral("The resolutions list is clear, add current resolution and continue? ");
// Shown by Remove when the list has entries but no row is selected.
const QString NoItemSelected = QStringLiteral("No item selected in the output resolutions list.");

// Solid ARGB32 picture used both as a colour picture and as an alpha map. Colours built with qRgb
// carry alpha 255, so the picture itself is opaque everywhere.
QImage Filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// A picture whose left half is black and right half (40, 80, 120).
QImage HalfBlack(int side)
{
    // For side 16, columns 0 to 7 become black and 8 to 15 stay (40, 80, 120). side / 2 rounds
    // down, so for an odd side the middle column keeps the colour.
    QImage picture = Filled(side, side, qRgb(40, 80, 120));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side / 2; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    return picture;
}

// Each test gets a new dialog and answer script. Members are built in declaration order and
// destroyed in reverse, so script and guard exist before the dialog is made and until after it is
// gone.
class ExportDialogTest : public ::testing::Test {
protected:
    template <typename T> T* child(const char* name) const
    {
        // EXPECT_NE only records a failure, so a missing widget still comes back as nullptr to the
        // caller.
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // What the 2D window hands over: a picture, its alpha map and the tab it came from.
    void handOver(int page, const QImage& picture, const QImage& alphaMap)
    {
        // The lambda captures copies of both pictures, so the producer stays usable after the
        // caller's temporaries are gone. The size goes in separately, so the dialog has it without
        // calling the producer.
        dialog.HandOver(page, picture.size(), [=] { return ExportPicture{picture, alphaMap}; });
    }
    // Shorthand for tab 0 with a HalfBlack picture. The default white map makes every pixel
    // opaque, as the "alpha maps off" case also shows with alpha 255.
    void handOver(int side, QRgb mapColour = qRgb(255, 255, 255))
    {
        handOver(0, HalfBlack(side), Filled(side, side, mapColour));
    }
    void add() { child<QToolButton>("AddButton")->click(); }
    // From the tests, index 0 writes an icon, 1 a cursor and 2 a bitmap.
    void exportTo(int index) { child<QComboBox>("ExportToList")->setCurrentIndex(index); }
    // Row -1 clears the selection, which the file-alpha test uses to reselect a row.
    void select(int row) { child<QListWidget>("ListBox1")->setCurrentRow(row); }
    QStringList lines() const
    {
        // Each row reads "WxHxBITS", for example "48x48x32".
        QStringList texts;
        auto* list = child<QListWidget>("ListBox1");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Saves through the save button under the name; returns the file read back.
    TIconCursorList& save(const QString& name, const QString& expectedFile)
    {
        // The name is queued before the click so the scripted file dialog returns it; the dialog
        // may append an extension, so expectedFile is the name actually written. The returned
        // reference is the fixture's single list, so the next save overwrites what an earlier
        // caller holds. Clearing first means a missing file yields an empty list, not the previous
        // file.
        script.answerFile(dir.filePath(name));
        child<QPushButton>("SaveButton")->click();
        EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(expectedFile))) << expectedFile.toStdString();
        saved.Clear();
        if (QFile::exists(dir.filePath(expectedFile)))
            saved.LoadFromFile(dir.filePath(expectedFile));
        return saved;
    }
    QString writeBmp(const QString& name, const QImage& picture)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes through the project's own 32-bit BMP encoder rather than Qt's writer, and returns
        // the full path for answerFile.
        file.write(encodeBmp32(picture));
        return file.fileName();
    }

    // Hands out the queued answers to message boxes and file, colour and custom dialogs, and
    // records the texts shown and any problems.
    ScriptedDialogService script;
    DialogServiceGuard guard{script};
    QTemporaryDir dir;
    TfrmExport dialog;
    TIconCursorList saved;
};

} // namespace

// The state a newly built dialog shows before any picture is handed over.
TEST_F(ExportDialogTest, StartsEmptyAndNamedAsTheStudioShowsIt)
{
    EXPECT_EQ(dialog.windowTitle(), "Orlanda 3D: Export");
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.ProjectPage, -1);
    EXPECT_EQ(dialog.DepthChoice, ExportDepth::Colors256);
    EXPECT_EQ(child<QComboBox>("ExportToList")->currentIndex(), -1);
    EXPECT_EQ(child<QPushButton>("SaveButton")->text(), "Save Icon...");
    EXPECT_EQ(child<QLabel>("DepthLabel")->text(), "-");
    EXPECT_TRUE(child<QCheckBox>("UseAlphaMapsCheck")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("EachFormatRadio")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("AutoAlphaRadio")->isChecked());
    EXPECT_EQ(child<ColorSwatch>("TransparentColor")->color(), QColor(Qt::black));
    EXPECT_EQ(child<QToolButton>("AddButton")->toolTip(), "Add current format");
    // Every button needs a visible text or an accessible name, so icon-only buttons must carry the
    // latter.
    for (QAbstractButton* widget : dialog.findChildren<QAbstractButton*>())
        EXPECT_FALSE(widget->text().isEmpty() && widget->accessibleName().isEmpty())
            << widget->objectName().toStdString();
}

TEST_F(ExportDialogTest, HandOverStretchesPreviewsOfLargeProjects)
{
    struct Case {
        QSize size;
        bool stretched;
    };
    // The cases put the threshold at 128: 129x16 stretches on one side alone, while 128x128 does
    // not.
    for (const Case& c : {Case{{200, 200}, true}, Case{{48, 48}, false}, Case{{129, 16}, true},
                          Case{{128, 128}, false}}) {
        dialog.HandOver(0, c.size, [&] {
            return ExportPicture{Filled(c.size.width(), c.size.height(), qRgb(1, 2, 3)),
                                 Filled(c.size.width(), c.size.height(), qRgb(255, 255, 255))};
        });
        EXPECT_EQ(child<QLabel>("StretchCaption")->text(),
                  c.stretched ? "[ Stretched preview ]" : "");
        EXPECT_EQ(child<QLabel>("FormatPreview")->hasScaledContents(), c.stretched);
        EXPECT_EQ(child<QLabel>("AlphaPreview")->hasScaledContents(), c.stretched);
        EXPECT_EQ(child<QLineEdit>("CurrentResolutionEdit")->text(),
                  QStringLiteral("%1 x %2").arg(c.size.width()).arg(c.size.height()));
        // Handing a picture over also makes the dialog visible.
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(ExportDialogTest, ProjectCheckAsksBeforeMixingProjects)
{
    // While ProjectPage is -1 no question is asked; adding the first entry ties the dialog to tab
    // 0.
    handOver(0, HalfBlack(48), Filled(48, 48, qRgb(255, 255, 255)));
    exportTo(1);
    add();
    EXPECT_EQ(dialog.ProjectPage, 0);
    EXPECT_TRUE(script.texts().isEmpty());

    // No: the picture stays the old project's, the resolution shown is the new one's.
    script.answer(DialogAnswer::No);
    // Tab 1 differs from ProjectPage 0, so the question is asked. With No, CurrentImage and
    // CurrentAlphaMap stay the 48-pixel ones, while the resolution edit already shows 32 x 32.
    handOver(1, HalfBlack(32), Filled(32, 32, qRgb(0, 0, 0)));
    EXPECT_EQ(script.texts(), QStringList{DifferentProject});
    EXPECT_EQ(dialog.CurrentImage.size(), QSize(48, 48));
    EXPECT_EQ(dialog.CurrentAlphaMap.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(child<QLineEdit>("CurrentResolutionEdit")->text(), "32 x 32");
    EXPECT_EQ(dialog.ProjectPage, 0);
    EXPECT_EQ(lines(), QStringList{"48x48x32"});
    // "Add" then follows the picture's own size.
    add();
    EXPECT_EQ(lines(), (QStringList{"48x48x32", "48x48x32"}));

    // Neither Yes nor No (the box closed otherwise): the picture is taken, nothing reset,
    // and the settings stay the first tab's.
    script.clear();
    // A Cancel answer falls between Yes and No: the 24-pixel picture replaces the current one, but
    // the list and ProjectPage are left as they were.
    script.answer(DialogAnswer::Cancel);
    handOver(1, HalfBlack(24), Filled(24, 24, qRgb(0, 0, 0)));
    EXPECT_EQ(dialog.CurrentImage.size(), QSize(24, 24));
    EXPECT_EQ(dialog.ProjectPage, 0);
    EXPECT_EQ(lines().size(), 2);

    // Yes: everything reset, the new project's picture taken.
    script.clear();
    // Yes clears the list, moves ProjectPage to 1, and sets the target back to index 0 with the
    // icon save text.
    script.answer(DialogAnswer::Yes);
    handOver(1, HalfBlack(32), Filled(32, 32, qRgb(0, 0, 0)));
    EXPECT_EQ(script.texts(), QStringList{DifferentProject});
    EXPECT_EQ(dialog.ProjectPage, 1);
    EXPECT_EQ(dialog.CurrentImage.size(), QSize(32, 32));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(child<QComboBox>("ExportToList")->currentIndex(), 0);
    EXPECT_EQ(child<QPushButton>("SaveButton")->text(), "Save Icon...");

    // The same project again asks nothing.
    script.clear();
    // ProjectPage now equals the tab, so no box is shown.
    handOver(1, HalfBlack(16), Filled(16, 16, qRgb(0, 0, 0)));
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(dialog.CurrentImage.size(), QSize(16, 16));
}

// A render hands over the same way but is taken whatever the answer; only Yes resets.
TEST_F(ExportDialogTest, ARenderIsTakenWhateverTheAnswerToTheProjectQuestion)
{
    struct Case {
        DialogAnswer answer;
        int page;
        qsizetype entries;
    };
    // Each case starts from one 48-pixel entry on tab 0. Only Yes empties the list and moves
    // ProjectPage to 1, while the picture is replaced for every answer.
    for (const Case& c : {Case{DialogAnswer::No, 0, 1}, Case{DialogAnswer::Cancel, 0, 1},
                          Case{DialogAnswer::Yes, 1, 0}}) {
        // ResetExport alone does not bring back the untied state; ProjectPage is also set to -1 so
        // the next hand-over asks nothing.
        dialog.ResetExport();
        dialog.ProjectPage = -1;
        handOver(0, HalfBlack(48), Filled(48, 48, qRgb(255, 255, 255)));
        add();
        script.clear();
        script.answer(c.answer);
        // The fourth argument is left empty, and OtherProjectNo::TakesPicture makes No still take
        // the new picture.
        dialog.HandOver(
            1, {16, 16},
            [] {
                return ExportPicture{HalfBlack(16), Filled(16, 16, qRgb(0, 0, 0))};
            },
            {}, OtherProjectNo::TakesPicture);
        EXPECT_EQ(script.texts(), QStringList{DifferentProject});
        EXPECT_EQ(dialog.CurrentImage.size(), QSize(16, 16));
        EXPECT_EQ(dialog.CurrentAlphaMap.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(dialog.ProjectPage, c.page);
        EXPECT_EQ(lines().size(), c.entries);
    }
}

TEST_F(ExportDialogTest, FreshDialogSavesAnEightBitEntryAfterYesToTheEmptyList)
{
    // DepthChoice starts at Colors256, so the entry that Yes adds is 8 bit and uses the halftone
    // palette as its colour table.
    handOver(32);
    exportTo(0);
    script.answer(DialogAnswer::Yes);
    TIconCursorList& file = save("fresh", "fresh.ico");
    EXPECT_EQ(script.texts().value(0), EmptyListQuestion);
    ASSERT_EQ(file.Count(), 1);
    EXPECT_EQ(file.Items(0).PixelKind(), ipk8Bit);
    EXPECT_EQ(file.Items(0).Width(), 32);
    EXPECT_EQ(file.Items(0).ColorBitmap().colorTable(), HalftonePalette());
    EXPECT_EQ(lines(), QStringList{"32x32x8"});
}

TEST_F(ExportDialogTest, EmptyListAnsweredNoSavesNothing)
{
    handOver(32);
    exportTo(0);
    // With No, not even the file dialog's result is used: the temporary directory stays empty.
    script.answer(DialogAnswer::No);
    child<QPushButton>("SaveButton")->click();
    EXPECT_EQ(script.texts(), QStringList{EmptyListQuestion});
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ExportDialogTest, IconNamesAndEntryOrder)
{
    for (int side : {48, 32, 16}) {
        handOver(side);
        add();
    }
    // After these hand-overs and adds DepthChoice reads Bits32, which is why each line ends in 32.
    EXPECT_EQ(dialog.DepthChoice, ExportDepth::Bits32);
    EXPECT_EQ(lines(), (QStringList{"48x48x32", "32x32x32", "16x16x32"}));
    exportTo(0);
    struct Case {
        const char* typed;
        const char* written;
    };
    // ".ico" is appended unless the name already ends in it, ignoring case. For example, "b.ICO"
    // is kept as it is, while "a.cur" becomes "a.cur.ico".
    for (const Case& c : {Case{"a", "a.ico"}, Case{"b.ICO", "b.ICO"}, Case{"a.cur", "a.cur.ico"}}) {
        TIconCursorList& file = save(c.typed, c.written);
        EXPECT_EQ(file.Kind(), ickIcon);
        ASSERT_EQ(file.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(file.Items(i).PixelKind(), ipk32Bit);
            // Entries keep list order: i = 0, 1, 2 gives widths 48, 32, 16.
            EXPECT_EQ(file.Items(i).Width(), 48 - 16 * i);
        }
    }
}

TEST_F(ExportDialogTest, CursorNamesGetCURAndHotspotsStayAtTheOrigin)
{
    for (int side : {48, 32, 16}) {
        handOver(side);
        add();
    }
    exportTo(1);
    EXPECT_EQ(child<QPushButton>("SaveButton")->text(), "Save Cursor...");
    // In cursor mode ".CUR" is appended, even to a name that already ends in ".cur".
    TIconCursorList& file = save("a.cur", "a.cur.CUR");
    EXPECT_EQ(file.Kind(), ickCursor);
    ASSERT_EQ(file.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(file.Items(i).Hotspot(), QPoint(0, 0));
}

TEST_F(ExportDialogTest, ReplacingTheAppendedNameIsAskedAndNoGoesBackToTheDialog)
{
    handOver(16);
    add();
    exportTo(0);
    save("x", "x.ico");
    script.clear();
    // The queued answers are the name "x" (already written as x.ico), No to the replace question,
    // then cancelling the file dialog that No reopens. allAnswered proves all three were used.
    script.answerFile(dir.filePath("x"));
    script.answer(DialogAnswer::No);
    script.cancelFile();
    child<QPushButton>("SaveButton")->click();
    EXPECT_EQ(script.texts().value(1),
              QStringLiteral("The file \"%1\" already exists. Do you want to replace it?")
                  .arg(dir.filePath("x.ico")));
    EXPECT_TRUE(script.allAnswered());
}

TEST_F(ExportDialogTest, GlobalAlphaOptions)
{
    // Auto alpha map: black top half, white bottom half.
    QImage map = Filled(16, 16, qRgb(255, 255, 255));
    // Rows 0 to 7 of the map are black (transparent) and rows 8 to 15 white. Crossed with
    // HalfBlack's columns, this gives four distinct quadrants.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            map.setPixel(x, y, qRgb(0, 0, 0));
    handOver(0, HalfBlack(16), map);
    add();
    exportTo(0);
    struct Case {
        const char* name;
        bool useAlphaMaps;
        bool onlyTransparent;
        QColor colour;
        int alpha[4]; // (1,1) black top, (12,1) coloured top, (1,12), (12,12)
    };
    // With OnlyTransparentRadio the map is ignored and the chosen colour alone becomes alpha 0.
    // For example, with black chosen, (1,1) and (1,12) turn transparent while (12,1) stays 255,
    // though the map is black there.
    const Case cases[] = {
        {"each format's map", true, false, Qt::black, {0, 0, 255, 255}},
        {"alpha maps off", false, false, Qt::black, {255, 255, 255, 255}},
        {"only black", true, true, Qt::black, {0, 255, 0, 255}},
        {"only (40,80,120)", true, true, QColor(40, 80, 120), {255, 0, 255, 0}},
    };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name on each pass keeps the replace question from appearing.
        const QString name = QStringLiteral("g%1").arg(++saves);
        child<QCheckBox>("UseAlphaMapsCheck")->setChecked(c.useAlphaMaps);
        child<QRadioButton>(c.onlyTransparent ? "OnlyTransparentRadio" : "EachFormatRadio")
            ->setChecked(true);
        // The colour is queued before clicking the swatch, which opens the scripted colour dialog.
        script.answerColor(c.colour);
        child<ColorSwatch>("TransparentColor")->click();
        TIconCursorList& file = save(name, name + ".ico");
        ASSERT_EQ(file.Count(), 1);
        const QImage& colour = file.Items(0).ColorBitmap();
        const QPoint at[4] = {{1, 1}, {12, 1}, {1, 12}, {12, 12}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(qAlpha(colour.pixel(at[i])), c.alpha[i]) << i;
        // Turning maps off must leave no transparent pixel anywhere, not just at the four probes.
        if (!c.useAlphaMaps) {
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ(qAlpha(colour.pixel(x, y)), 255);
        }
    }
}

TEST_F(ExportDialogTest, FileAlphaMapSmallerThanItsEntry)
{
    handOver(48);
    add();
    const QString mapFile = writeBmp("map.bmp", Filled(32, 32, qRgb(200, 100, 0)));

    // With entries but none selected: the message, no file dialog.
    child<QPushButton>("LoadAlphaButton")->click();
    EXPECT_EQ(script.texts(), QStringList{"Please, select the resolution in the resolution list to "
                                          "which you would like to load the alpha map."});

    script.clear();
    select(0);
    script.answerFile(mapFile);
    child<QPushButton>("LoadAlphaButton")->click();
    // The shown entries are the file request first, then the resolution warning.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].fileRequest.filter, "Bitmap (*.bmp)|*.BMP|All files (*.*)|*.*");
    EXPECT_EQ(script.texts()[1],
              "The loaded alpha map has a different resolution than \"48x48\". Action will be "
              "continuing, but the result might be incorrect.Please check over your alpha map and "
              "make sure that alpha map has desired resolution.");
    EXPECT_EQ(dialog.LoadedAlphaMap().size(), QSize(32, 32));

    child<QRadioButton>("FileAlphaRadio")->click();
    EXPECT_EQ(dialog.Entries().Entry(0).Tag, FileAlphaMapTag);
    exportTo(0);
    const QImage colour = save("m", "m.ico").Items(0).ColorBitmap();
    // A file map pixel becomes the mean of its channels: (200 + 100 + 0) / 3 = 100. The 32-pixel
    // map covers only the top-left corner of the 48-pixel entry; outside it, at (32,5) and (5,47),
    // alpha stays 255.
    EXPECT_EQ(qAlpha(colour.pixel(0, 0)), 100); // (200 + 100 + 0) div 3
    EXPECT_EQ(qAlpha(colour.pixel(31, 31)), 100);
    EXPECT_EQ(qAlpha(colour.pixel(32, 5)), 255);
    EXPECT_EQ(qAlpha(colour.pixel(5, 47)), 255);

    // Selecting the line shows its source again; auto brings the auto map back.
    select(-1);
    select(0);
    EXPECT_TRUE(child<QRadioButton>("FileAlphaRadio")->isChecked());
    EXPECT_EQ(child<QLabel>("DepthLabel")->text(), "32 bit");
    child<QRadioButton>("AutoAlphaRadio")->click();
    EXPECT_EQ(dialog.Entries().Entry(0).Tag, AutoAlphaMapTag);
}

TEST_F(ExportDialogTest, RadioClickWithEntriesButNoSelectionChangesNothing)
{
    handOver(16);
    add();
    // With no row selected the click neither retags the entry nor shows a message.
    child<QRadioButton>("FileAlphaRadio")->click();
    EXPECT_EQ(dialog.Entries().Entry(0).Tag, AutoAlphaMapTag);
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(ExportDialogTest, RemoveNeedsASelection)
{
    handOver(16);
    add();
    child<QPushButton>("RemoveButton")->click();
    EXPECT_EQ(script.texts(), QStringList{NoItemSelected});
    EXPECT_EQ(lines(), QStringList{"16x16x32"});

    select(0);
    child<QPushButton>("RemoveButton")->click();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(dialog.Entries().Count(), 0);
}

TEST_F(ExportDialogTest, AddMenuReachesEveryDepthAndRefusedSizesAddNothing)
{
    handOver(24);
    // The menu's actions add the current size at 8, 24 and 32 bits, in that order.
    auto* menu = child<QToolButton>("AddButton")->menu();
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        action->trigger();
    EXPECT_EQ(lines(), (QStringList{"24x24x8", "24x24x24", "24x24x32"}));

    // 257 is refused with IconMessages::InvalidSize, while 256 is accepted (see the last test), so
    // the count stays 3.
    handOver(0, Filled(257, 257, qRgb(0, 0, 0)), Filled(257, 257, qRgb(0, 0, 0)));
    script.clear();
    add();
    EXPECT_EQ(script.texts().value(0).endsWith(IconMessages::InvalidSize(257, 257)), true)
        << script.texts().join('|').toStdString();
    EXPECT_EQ(dialog.Entries().Count(), 3);
}

TEST_F(ExportDialogTest, ClearAllAsksAndResets)
{
    handOver(16);
    add();
    // Index 2 is the bitmap target, which hides the list; Clear All must show it again.
    exportTo(2);
    child<QCheckBox>("UseAlphaMapsCheck")->setChecked(false);
    script.answer(DialogAnswer::No);
    child<QPushButton>("ClearAllButton")->click();
    // No keeps the entry.
    EXPECT_EQ(script.texts(), QStringList{"Clear all current settings and formats ? "});
    EXPECT_EQ(dialog.Entries().Count(), 1);

    script.answer(DialogAnswer::Yes);
    child<QPushButton>("ClearAllButton")->click();
    EXPECT_EQ(dialog.Entries().Count(), 0);
    EXPECT_EQ(child<QComboBox>("ExportToList")->currentIndex(), 0);
    EXPECT_TRUE(child<QCheckBox>("UseAlphaMapsCheck")->isChecked());
    // Clear All restores the defaults below but keeps the picture, ProjectPage and DepthChoice.
    EXPECT_TRUE(child<QWidget>("ListBox1")->isVisibleTo(&dialog));
    // Kept: the current picture, the tab and the depth choice.
    EXPECT_EQ(dialog.CurrentImage.size(), QSize(16, 16));
    EXPECT_EQ(dialog.ProjectPage, 0);
    EXPECT_EQ(dialog.DepthChoice, ExportDepth::Bits32);
}

TEST_F(ExportDialogTest, BitmapExportHidesTheEntriesAndWritesTheCurrentPicture)
{
    handOver(20);
    exportTo(2);
    EXPECT_EQ(child<QPushButton>("SaveButton")->text(), "Save as bitmap...");
    for (const char* name : {"SelectedFormatPanel", "OutputFormatsLabel", "ListBox1", "AddButton",
                             "RemoveButton", "SaveNote"}) {
        // In bitmap mode these widgets are hidden and also disabled, so shortcuts cannot reach
        // them.
        EXPECT_FALSE(child<QWidget>(name)->isVisibleTo(&dialog)) << name;
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    }
    script.answerFile(dir.filePath("pic.bmp"));
    child<QPushButton>("SaveButton")->click();
    // ".BMP" is appended to the typed "pic.bmp".
    QFile file(dir.filePath("pic.bmp.BMP"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Offset 28 is the bit count in the BMP info header, after the 14-byte file header and the
    // 4-byte size, 4-byte width, 4-byte height and 2-byte planes fields; 32 means 32 bits per
    // pixel. Pixel (15,3) of the 20-pixel HalfBlack lies right of column 10, so it has the colour.
    EXPECT_EQ(bytes[28], 32);
    EXPECT_EQ(decodeBmp(bytes).pixel(15, 3), qRgb(40, 80, 120));
}

TEST_F(ExportDialogTest, SaveSelectedAlphaMap)
{
    handOver(0, HalfBlack(16), Filled(16, 16, qRgb(7, 7, 7)));
    // With an empty list the current alpha map is saved, and ".bmp" is appended in lower case.
    script.answerFile(dir.filePath("current"));
    child<QPushButton>("SaveAlphaMapButton")->click();
    EXPECT_EQ(QImage(dir.filePath("current.bmp")).pixel(0, 0), qRgb(7, 7, 7));

    add();
    // Each entry keeps the map it was added with, so the second entry holds the 9-grey map.
    handOver(0, HalfBlack(16), Filled(16, 16, qRgb(9, 9, 9)));
    add();
    script.clear();
    child<QPushButton>("SaveAlphaMapButton")->click();
    EXPECT_EQ(script.texts(),
              QStringList{"In the resolution list is more than one resolution.Please "
                          "determine(select) exactly which one of them you would like to export."});
    // With more than one entry a selection is required; row 1 saves the second entry's map.
    select(1);
    script.answerFile(dir.filePath("second"));
    child<QPushButton>("SaveAlphaMapButton")->click();
    EXPECT_EQ(QImage(dir.filePath("second.bmp")).pixel(3, 3), qRgb(9, 9, 9));
}

TEST_F(ExportDialogTest, AlphaMapFilesWithAnEmptyList)
{
    handOver(16);
    QImage png = Filled(16, 16, qRgb(90, 90, 90));
    ASSERT_TRUE(png.save(dir.filePath("map.png")));
    QFile damaged(dir.filePath("damaged.bmp"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Only the first 40 bytes of a valid BMP: the headers without their pixels.
    damaged.write(encodeBmp32(png).left(40));
    damaged.close();
    const QString mismatch =
        "The loaded alpha map has a different resolution than \"16x16\". Action will be "
        "continuing, but the result might be incorrect.Please check over your alpha map and "
        "make sure that alpha map has desired resolution.";
    struct Case {
        QString file;
        QSize loaded;    // the loaded alpha map afterwards
        QString message; // shown after the file dialog; empty: none
    };
    // Failures keep the last map that loaded, so the 8x4 map from the small BMP survives the
    // damaged and missing files. For the PNG case the empty expected message makes startsWith pass
    // for any text.
    const Case cases[] = {
        {dir.filePath("map.png"), {16, 16}, {}},                                // Qt's readers
        {writeBmp("small.bmp", Filled(8, 4, qRgb(1, 1, 1))), {8, 4}, mismatch}, // our codec
        {dir.filePath("damaged.bmp"), {8, 4}, "Aplication Orlanda 3D found an error"},
        {dir.filePath("absent.bmp"), {8, 4}, "Aplication Orlanda 3D found an error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        script.clear();
        script.answerFile(c.file);
        child<QPushButton>("LoadAlphaButton")->click();
        EXPECT_EQ(dialog.LoadedAlphaMap().size(), c.loaded);
        // The first text recorded is the file dialog's; a second one is the warning or the error.
        EXPECT_EQ(script.texts().size(), c.message.isEmpty() ? 1 : 2);
        EXPECT_TRUE(script.texts().value(1).startsWith(c.message));
    }
    // With the file radio checked, its click shows the loaded map (stretching by its size).
    child<QRadioButton>("FileAlphaRadio")->click();
    EXPECT_FALSE(child<QLabel>("AlphaPreview")->pixmap().isNull());
    EXPECT_EQ(child<QLabel>("AlphaPreview")->pixmap().size(), QSize(8, 4));
}

TEST_F(ExportDialogTest, SizeSetAddsOneEntryPerCheckedSizeAndRemembersTheChoice)
{
    // Points the remembered choice at a file in the temporary directory, so the defaults seen here
    // do not depend on earlier runs.
    dialog.SizeSetChoiceFile = dir.filePath("sizeset.dat");
    auto* button = child<QPushButton>("AddSizeSetButton");
    EXPECT_EQ(button->text(), "Add size set...");
    EXPECT_FALSE(button->isEnabled());
    // Without a project getter the size-set button stays disabled.
    handOver(32); // a picture that no 2D project gave
    EXPECT_FALSE(button->isEnabled());

    Project2D project;
    BuildEllipseProject(project, QSize(48, 48));
    AttachPaintHandlers(project.Content());
    const QImage before = RenderComposite(project, project.Size());
    // The fourth argument gives the dialog the project itself, which enables the button.
    dialog.HandOver(
        0, project.Size(), [&] { return MakeExportPicture(project); },
        [&]() -> const Project2D* { return &project; });
    ASSERT_TRUE(button->isEnabled());
    add(); // an entry made before stays first

    QStringList checkedAtFirst;
    script.answerDialog([&](QDialog& sizeSet) {
        const QList<QCheckBox*> boxes = sizeSet.findChildren<QCheckBox*>();
        ASSERT_EQ(boxes.size(), 10);
        for (QCheckBox* box : boxes) {
            if (box->isChecked())
                checkedAtFirst << box->text();
            box->setChecked(false);
        }
        auto* ok = sizeSet.findChild<QPushButton*>("OkButton");
        // With nothing checked, OK shows a message and the dialog stays open, so the callback can
        // go on and check boxes.
        ok->click(); // nothing checked: said so, and the dialog stays
        EXPECT_TRUE(sizeSet.isVisible());
        for (const char* name : {"Size16Check", "Size20Check", "Size32Check"})
            sizeSet.findChild<QCheckBox*>(name)->setChecked(true);
        EXPECT_EQ(sizeSet.findChild<QComboBox*>("DepthCombo")->currentText(), "32 bit");
        ok->click();
    });
    button->click();
    EXPECT_EQ(checkedAtFirst, QStringList({"16x16", "24x24", "32x32", "48x48", "256x256"}));
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    EXPECT_EQ(script.texts(), QStringList({"Add size set", "Please, check at least one size."}));
    // The new entries are appended after the one added earlier, in the order of the checked sizes.
    EXPECT_EQ(lines(), QStringList({"48x48x32", "16x16x32", "20x20x32", "32x32x32"}));
    // Each drawn at its size: the ellipse's alpha map is white in the middle, black at corners.
    for (int i = 1; i < 4; ++i) {
        const QImage& map = dialog.Entries().AutoAlphaMap(i);
        EXPECT_EQ(map.pixel(map.width() / 2, map.height() / 2), qRgb(255, 255, 255));
        EXPECT_EQ(map.pixel(0, 0), qRgb(0, 0, 0));
    }
    // Rendering at other sizes must leave the project's size and its composite unchanged.
    EXPECT_EQ(project.Size(), QSize(48, 48));
    EXPECT_EQ(RenderComposite(project, project.Size()), before);

    // The next opening shows the last choice; Cancel adds nothing.
    script.clear();
    QStringList checkedNext;
    script.answerDialog([&](QDialog& sizeSet) {
        for (QCheckBox* box : sizeSet.findChildren<QCheckBox*>()) {
            if (box->isChecked())
                checkedNext << box->text();
        }
        // The depth is changed before Cancel, but the stored choice below still reads Bits32, so
        // Cancel saves nothing.
        sizeSet.findChild<QComboBox*>("DepthCombo")->setCurrentIndex(0);
        sizeSet.findChild<QPushButton*>("CancelButton")->click();
    });
    button->click();
    EXPECT_EQ(checkedNext, QStringList({"16x16", "20x20", "32x32"}));
    EXPECT_EQ(lines().size(), 4);
    EXPECT_EQ(LoadSizeSetChoice(dialog.SizeSetChoiceFile),
              (SizeSetChoice{{16, 20, 32}, ExportDepth::Bits32}));
}

TEST_F(ExportDialogTest, A256PixelPictureBecomesAnEntryOthersRead)
{
    handOver(256);
    add();
    EXPECT_EQ(lines(), QStringList({"256x256x32"}));
    exportTo(0);
    TIconCursorList& file = save("big", "big.ico");
    ASSERT_EQ(file.Count(), 1);
    EXPECT_EQ(file.Items(0).Width(), 256);
    // The 256-pixel entry keeps HalfBlack's split at column 128, so (200,10) has the colour and
    // (10,10) is black.
    EXPECT_EQ(file.Items(0).ToImage().pixel(200, 10), qRgb(40, 80, 120));
    EXPECT_EQ(file.Items(0).ToImage().pixel(10, 10), qRgb(0, 0, 0));
}
