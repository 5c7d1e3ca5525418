// The 2D window's "Export..." and the dialog's "Get current", in a main window wired as the
// studio wires it, and the whole road from a new project to an icon file other tools read.
#include "app/studio/export_hand_over.h"
#include "export/export_dialog.h"
#include "export/icon_list.h"
#include "layers2d/project_2d.h"
#include "tests/editor2d/studio_fixture.h"
#include "tests/export/export_test_project.h"
#include "tests/export/icon_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Builds on StudioFixture, whose window is wired as the studio wires it; exportDialog is taken
// from that window once, at construction, so every helper and check in a test looks at the same
// dialog.
class ExportHandOverTest : public StudioFixture {
protected:
    ExportHandOverTest() : exportDialog(ExportDialogOf(window)) {}

    // A 2D project whose black canvas holds one gradient ellipse.
    TForm2d* newProject(QSize size)
    {
        // The callback gets the new page as a ProjectWindow, takes it as a TForm2d and sets its
        // width and height fields from size.
        window.AddProjectPage(ProjectKind::Project2D, size, [size](ProjectWindow& page) {
            auto& form = static_cast<TForm2d&>(page);
            form.ProjectWidth = size.width();
            form.ProjectHeight = size.height();
        });
        // The active page is taken as the one just added; filling the canvas black before adding
        // the ellipse makes the alpha map, with black as transparent colour, clear at the corners
        // and opaque at the centre.
        TForm2d* form = active2d();
        form->Project().Canvas().fill(qRgb(0, 0, 0));
        AddGradientEllipse(form->Project());
        form->AttachLayerHandlers();
        return form;
    }
    void exportFrom(TForm2d* form)
    {
        // processEvents lets whatever the click queued run before the test looks at the dialog.
        form->findChild<QPushButton*>("ExportButton")->click();
        QCoreApplication::processEvents();
    }
    template <typename T> T* part(const char* name) const
    {
        // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
        // returns a value; a miss is reported with its object name and nullptr is returned.
        T* found = exportDialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TfrmExport* exportDialog;
};

} // namespace

TEST_F(ExportHandOverTest, ExportButtonHandsOverTheProjectAndStretchesLargeOnes)
{
    EXPECT_FALSE(exportDialog->isVisible());
    TForm2d* form = newProject(QSize(200, 200));
    // Selecting a layer beforehand shows that exporting clears the form's selection.
    form->SelectLayer(form->Project().Layers()[0]);
    exportFrom(form);
    EXPECT_TRUE(exportDialog->isVisible());
    EXPECT_EQ(exportDialog->parentWidget(), &window);
    EXPECT_EQ(form->SelectedLayer(), nullptr);
    EXPECT_EQ(exportDialog->ProjectPage, 0);
    EXPECT_EQ(part<QLabel>("StretchCaption")->text(), "[ Stretched preview ]");
    EXPECT_TRUE(part<QLabel>("FormatPreview")->hasScaledContents());
    EXPECT_TRUE(part<QLabel>("AlphaPreview")->hasScaledContents());
    EXPECT_EQ(part<QLineEdit>("CurrentResolutionEdit")->text(), "200 x 200");
    ASSERT_EQ(exportDialog->CurrentImage.size(), QSize(200, 200));
    EXPECT_EQ(exportDialog->CurrentImage.pixel(0, 0), qRgb(0, 0, 0));
    // The ellipse spans 25..175 (200 x 0.125 and 200 x 0.875), so the centre (100, 100) is white
    // in the alpha map and the black corner (0, 0) is black.
    EXPECT_EQ(exportDialog->CurrentAlphaMap.pixel(100, 100), qRgb(255, 255, 255));
    EXPECT_EQ(exportDialog->CurrentAlphaMap.pixel(0, 0), qRgb(0, 0, 0));
}

// The dialog already holds a 48 x 48 picture when a 32 x 32 project exports; answering No keeps
// that picture and page index, the resolution edit follows the new project, and the caption is
// empty for the kept picture.
TEST_F(ExportHandOverTest, NoToTheOtherProjectKeepsThePictureButShowsTheNewSize)
{
    TForm2d* first = newProject(QSize(48, 48));
    exportFrom(first);
    TForm2d* second = newProject(QSize(32, 32));
    second->SelectLayer(second->Project().Layers()[0]);
    // The answer is queued before the click so the question asked during the export finds it;
    // texts() then holds each question shown.
    dialogs.answer(DialogAnswer::No);
    exportFrom(second);
    EXPECT_EQ(second->SelectedLayer(), nullptr);
    EXPECT_EQ(dialogs.texts(),
              QStringList{"You are in a different project.Reset export settings?"});
    EXPECT_EQ(exportDialog->CurrentImage.size(), QSize(48, 48));
    EXPECT_EQ(part<QLineEdit>("CurrentResolutionEdit")->text(), "32 x 32");
    EXPECT_EQ(exportDialog->ProjectPage, 0);
    EXPECT_EQ(part<QLabel>("StretchCaption")->text(), "");
}

TEST_F(ExportHandOverTest, GetCurrentNeedsAnActive2DProject)
{
    part<QPushButton>("GetCurrentButton")->click();
    EXPECT_TRUE(exportDialog->CurrentImage.isNull());
    window.AddProjectPage(ProjectKind::Project3D);
    part<QPushButton>("GetCurrentButton")->click();
    EXPECT_TRUE(exportDialog->CurrentImage.isNull());
    EXPECT_EQ(exportDialog->ProjectPage, -1);
    // The 2D page comes after the 3D one, so its index is 1.
    newProject(QSize(24, 24));
    part<QPushButton>("GetCurrentButton")->click();
    EXPECT_EQ(exportDialog->CurrentImage.size(), QSize(24, 24));
    EXPECT_EQ(exportDialog->ProjectPage, 1);
}

// New 48 x 48 project, an ellipse with a gradient, "Export...", "Add"; the resolution changed
// to 32 and 16 with "Get current" and "Add" each time; "Save Icon...". Our list, icotool and
// Pillow then read the file.
TEST_F(ExportHandOverTest, FromANewProjectToAnIconOtherToolsRead)
{
    TForm2d* form = quickNew("48x48");
    ASSERT_NE(form, nullptr);
    form->Project().Canvas().fill(qRgb(0, 0, 0));
    AddGradientEllipse(form->Project());
    form->AttachLayerHandlers();

    exportFrom(form);
    part<QToolButton>("AddButton")->click();
    for (const char* size : {"ResolutionRadio32", "ResolutionRadio16"}) {
        // Each pass switches the form's resolution, first 32 then 16, with Change, takes the
        // redrawn picture with Get current and adds it, so the list ends 48, 32, 16.
        form->findChild<QRadioButton*>(size)->setChecked(true);
        form->findChild<QPushButton*>("ChangeButton")->click();
        part<QPushButton>("GetCurrentButton")->click();
        part<QToolButton>("AddButton")->click();
    }
    // Index 0 is the choice that yields road.ico, the file read below.
    part<QComboBox>("ExportToList")->setCurrentIndex(0);
    // The chosen name has no extension; the icon saver appends .ico.
    dialogs.answerFile(path("road"));
    part<QPushButton>("SaveButton")->click();
    // problems() collects every message shown, so any save error is printed with the failure.
    ASSERT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    const QString file = path("road.ico");

    TIconCursorList list;
    list.LoadFromFile(file);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        // side is 48, 32 and 16 for i = 0, 1, 2, the order the entries were added.
        const int side = 48 - 16 * i;
        const QImage picture = list.Items(i).ToImage();
        EXPECT_EQ(list.Items(i).PixelKind(), ipk32Bit);
        ASSERT_EQ(picture.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << side;
        EXPECT_EQ(qAlpha(picture.pixel(side / 2, side / 2)), 255) << side;
        EXPECT_NE(picture.pixel(side / 2, side / 2) & 0xffffff, 0u) << side;
    }

    const QString icotool = ToolPath("icotool");
    if (icotool.isEmpty()) {
        // A missing icotool counts as a failure, not a skip, and returning leaves the Pillow check
        // undone.
        ADD_FAILURE() << "icotool (icoutils) not found; the rest is not checked";
        return;
    }
    QByteArray listed;
    ASSERT_EQ(RunProgram(icotool, {"-l", file}, &listed), 0);
    EXPECT_EQ(
        QString::fromUtf8(listed).trimmed().split('\n'),
        (QStringList{"--icon --index=1 --width=48 --height=48 --bit-depth=32 --palette-size=0",
                     "--icon --index=2 --width=32 --height=32 --bit-depth=32 --palette-size=0",
                     "--icon --index=3 --width=16 --height=16 --bit-depth=32 --palette-size=0"}));

    const QString python = PythonWithPillow();
    if (python.isEmpty()) {
        ADD_FAILURE() << "no python3 with PIL (python3-pil) found";
        return;
    }
    // Each entry's size, its corner and its centre as Pillow decodes them.
    const char* script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
for i in range(len(im.ico.entry)):
    frame = im.ico.frame(i).convert("RGBA")
    w, h = frame.size
    print(w, h, *frame.getpixel((0, 0)), *frame.getpixel((w // 2, h // 2)))
)";
    QByteArray out, err;
    ASSERT_EQ(RunProgram(python, {"-c", script, file}, &out, &err), 0) << err.toStdString();
    const QStringList rows = QString::fromUtf8(out).trimmed().split('\n');
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const int side = 48 - 16 * i;
        // The centre comes from our own reader, so for side 32 a row reads "32 32 0 0 0 0 r g b
        // 255": a transparent black corner, then that centre's red, green and blue, fully opaque.
        const QRgb centre = list.Items(i).ToImage().pixel(side / 2, side / 2);
        EXPECT_EQ(rows[i], QStringLiteral("%1 %1 0 0 0 0 %2 %3 %4 255")
                               .arg(side)
                               .arg(qRed(centre))
                               .arg(qGreen(centre))
                               .arg(qBlue(centre)));
    }
}
