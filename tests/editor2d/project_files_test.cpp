// Opening and saving 2D projects through the main window's File commands.
#include "editor2d/layer_history.h"
#include "editor2d/preview_panel.h"
#include "layers2d/layer.h"
#include "platform/archive/zip_archive.h"
#include "platform/imaging/bmp_codec.h"
#include "tests/editor2d/studio_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

namespace {

// Each helper queues its answers on the scripted dialogs before running a command; in the replace
// test below, three queued answers are taken in the order the command shows its dialogs.
class ProjectFilesTest : public StudioFixture {
protected:
    // Saves a new project of the size, with one red pixel at (1, 2), under the name.
    void saveProject(const QString& size, const QString& fileName)
    {
        TForm2d* form = quickNew(size);
        // This red pixel at (1, 2) is read back after reopening, which shows that the bitmap
        // survives the save.
        form->View().Bitmap().setPixel(1, 2, qRgb(255, 0, 0));
        dialogs.answerFile(fileName);
        run("actSaveToFile");
        // Closing the page leaves no pages open, which OpenReadsTheFileIntoANewTab asserts before
        // it opens the file.
        window.ClosePage(window.Pager()->currentIndex());
        // Clearing the record here means a caller's later checks of dialogs.shown() count only the
        // dialogs of its own command.
        dialogs.clear();
    }
    void open(const QString& fileName)
    {
        dialogs.answerFile(fileName);
        run("actOpen2d");
    }
};

// An unnamed project's first Save acts as Save As: one SaveFile dialog with the 2D filter and an
// overwrite prompt. After that the project keeps the name and Save writes without asking.
TEST_F(ProjectFilesTest, SaveAsksForANameOnceThenWritesThere)
{
    quickNew(QStringLiteral("32x32"));
    const QString name = path(QStringLiteral("first.o2d"));
    dialogs.answerFile(name);
    run("actSaveProject");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(dialogs.shown()[0].fileRequest.filter, QStringLiteral("Orlanda 2D Project|*.o2d"));
    EXPECT_TRUE(dialogs.shown()[0].fileRequest.promptOverwrite);
    EXPECT_TRUE(QFileInfo::exists(name));
    EXPECT_EQ(statusText(), QStringLiteral("2D Scene saved -> ") + name);
    EXPECT_EQ(tabText(0), QStringLiteral("first.o2d"));

    // The file is removed first so that the existence check below passes only if the second Save
    // really wrote it again.
    QFile::remove(name);
    dialogs.clear();
    run("actSaveProject");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(QFileInfo::exists(name));
}

// The name typed, "star", gets ".o2d" only on disk. The tab, the title, ProjectFileName and the
// status message all keep the name as typed.
TEST_F(ProjectFilesTest, SaveAsAppendsTheExtensionToTheFileOnly)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    const QString star = path(QStringLiteral("star"));
    dialogs.answerFile(star);
    run("actSaveToFile");
    EXPECT_TRUE(QFileInfo::exists(star + QStringLiteral(".o2d")));
    EXPECT_FALSE(QFileInfo::exists(star));
    EXPECT_EQ(tabText(0), QStringLiteral("star"));
    EXPECT_EQ(form->title(), QStringLiteral("star"));
    EXPECT_EQ(form->ProjectFileName(), star);
    EXPECT_EQ(statusText(), QStringLiteral("2D Scene saved -> ") + star);
}

TEST_F(ProjectFilesTest, SaveAsAsksBeforeReplacingTheFileWithTheAddedExtension)
{
    const QString star = path(QStringLiteral("star"));
    // A file holding "keep" stands where the extended name will land, so any replacement shows
    // when the file is read back.
    QFile existing(star + QStringLiteral(".o2d"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();

    // No goes back to the file dialog, which offers the name again; another name is saved.
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    const QString moon = path(QStringLiteral("moon.o2d"));
    // The three answers are the name "star", No to the replace question, and then "moon.o2d" for
    // the file dialog that is shown again, so three dialogs are recorded.
    dialogs.answerFile(star);
    dialogs.answer(DialogAnswer::No);
    dialogs.answerFile(moon);
    run("actSaveToFile");
    ASSERT_EQ(dialogs.shown().size(), 3u);
    // The question names the path with the added extension, not the name as typed.
    EXPECT_EQ(
        dialogs.texts()[1],
        QStringLiteral("The file \"%1.o2d\" already exists. Do you want to replace it?").arg(star));
    EXPECT_EQ(dialogs.shown()[2].kind, ScriptedDialogService::Kind::SaveFile);
    // The file dialog that is shown again is prefilled with the name as typed, without ".o2d".
    EXPECT_EQ(dialogs.shown()[2].fileRequest.fileName, star);
    QFile kept(star + QStringLiteral(".o2d"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo::exists(moon));
    EXPECT_EQ(form->ProjectFileName(), moon);

    // No, then cancelling the file dialog, saves nothing.
    dialogs.clear();
    dialogs.answerFile(star);
    dialogs.answer(DialogAnswer::No);
    dialogs.cancelFile();
    run("actSaveToFile");
    // No dialog beyond these three is shown, and the project keeps the name "moon" from the
    // earlier save.
    EXPECT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(form->ProjectFileName(), moon);
    // kept is still open from the first part, so it is rewound to read the file from its start.
    kept.seek(0);
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));

    // Yes replaces it.
    dialogs.clear();
    dialogs.answerFile(star);
    dialogs.answer(DialogAnswer::Yes);
    run("actSaveToFile");
    EXPECT_EQ(form->ProjectFileName(), star);
    // The file is reopened so the read sees what the Yes answer wrote, which must no longer be
    // "keep".
    kept.close();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_NE(kept.readAll(), QByteArray("keep"));
}

TEST_F(ProjectFilesTest, OpenReadsTheFileIntoANewTab)
{
    // The extension in capitals is still a 2D project.
    const QString name = path(QStringLiteral("ICON.O2D"));
    saveProject(QStringLiteral("48x48"), name);
    ASSERT_TRUE(QFileInfo::exists(name));
    // saveProject closed its page, so the only project afterwards is the one this open creates.
    ASSERT_EQ(window.PageCount(), 0);
    const QString status = statusText();

    open(name);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // With no project active, filterIndex is 1, the 2D pair. The index counts filter pairs from 1,
    // as the value 2 for an active 3D project in the next test shows.
    EXPECT_EQ(dialogs.shown()[0].fileRequest.filter,
              QStringLiteral("Orlanda 2D Project|*.o2d|Orlanda 3D Project|*.o3d"));
    EXPECT_EQ(dialogs.shown()[0].fileRequest.filterIndex, 1);
    TForm2d* form = active2d();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(window.PageCount(), 1);
    EXPECT_EQ(tabText(0), QStringLiteral("ICON.O2D"));
    EXPECT_EQ(form->title(), QStringLiteral("ICON.O2D"));
    EXPECT_EQ(form->ProjectFileName(), name);
    EXPECT_EQ(form->ProjectWidth, 48);
    EXPECT_EQ(form->ProjectHeight, 48);
    EXPECT_EQ(form->FashionPanel1()->Caption(), QStringLiteral("Preview (48x48)"));
    // The picture is centred at (100, 56) and moved 10 down: for 48 x 48, left = 100 - 24 = 76 and
    // top = 56 - 24 + 10 = 42.
    EXPECT_EQ(form->FashionPanel1()->Image()->geometry(), QRect(100 - 24, 56 - 24 + 10, 48, 48));
    EXPECT_EQ(form->FashionPanel1()->Image()->Picture().pixel(1, 2), qRgb(255, 0, 0));
    // It opens through the quick-new 32 x 32 project, whose zoom it keeps.
    EXPECT_DOUBLE_EQ(form->Zoom(), 836);
    EXPECT_EQ(statusText(), status); // opening writes no status text

    // A later Save writes to the file opened, without asking.
    dialogs.clear();
    // The open stored the file name, so Save shows no dialog and writes to that file.
    run("actSaveProject");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(statusText(), QStringLiteral("2D Scene saved -> ") + name);
}

// The 2D file gets its own tab after the 3D one, and the 3D page keeps its position and title.
TEST_F(ProjectFilesTest, Opening2DBeside3DAddsASecondTab)
{
    const QString name = path(QStringLiteral("beside.o2d"));
    saveProject(QStringLiteral("32x32"), name);
    // The 3D project is a TestProjectWindow made by the 3D kind that StudioFixture registers.
    auto* scene = window.New3DProject();
    ASSERT_NE(scene, nullptr);
    const QString sceneTitle = scene->title();

    dialogs.answerFile(name);
    run("actLoadFromFile");
    // The active project is 3D, so the dialog offers 3D files first.
    EXPECT_EQ(dialogs.shown()[0].fileRequest.filterIndex, 2);
    ASSERT_EQ(window.PageCount(), 2);
    EXPECT_EQ(window.ProjectAt(0), scene);
    EXPECT_EQ(scene->title(), sceneTitle);
    EXPECT_NE(active2d(), nullptr);
    EXPECT_EQ(tabText(1), QStringLiteral("beside.o2d"));
}

// With no page open, both save commands only show "No project is active." Opening a file whose
// extension matches neither registered kind shows the file dialog and then "Invalid Extension",
// and adds no page.
TEST_F(ProjectFilesTest, CommandsWithoutAProjectOrWithAStrangeFileSaySo)
{
    run("actSaveProject");
    run("actSaveToFile");
    dialogs.answerFile(path(QStringLiteral("picture.png")));
    run("actLoadFromFile");
    EXPECT_EQ(dialogs.texts(), (QStringList{"No project is active.", "No project is active.",
                                            "Open Project", "Invalid Extension"}));
    EXPECT_EQ(window.PageCount(), 0);
}

TEST_F(ProjectFilesTest, DamagedFileIsReportedAndLeavesTheNewTab)
{
    const QString name = path(QStringLiteral("damaged.o2d"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes begin like a zip archive, but the rest is not one, so reading fails after the file
    // has been recognised.
    file.write("PK\x03\x04 not really a project");
    file.close();

    open(name);
    // There are two texts: the file dialog's, then the error report.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].startsWith(
        QStringLiteral("Aplication Orlanda 3D found an error somewhere in application.")));
    // The tab the open created stays, with no file name, so a later Save asks for one.
    EXPECT_EQ(window.PageCount(), 1);
    ASSERT_NE(active2d(), nullptr);
    EXPECT_TRUE(active2d()->ProjectFileName().isEmpty());
}

TEST_F(ProjectFilesTest, AFailedOpenShowsWhatWasReadAsTheStartOfItsHistory)
{
    // A 48 x 48 canvas and a layer read whole, then a section that does not read.
    QImage canvas(48, 48, QImage::Format_ARGB32);
    canvas.fill(qRgb(0, 0, 255));
    // Object B's seg value "many" is where reading stops, and the error message quotes it.
    const QByteArray text = "OBJECT A\r\nlayername=A\r\nEND_OBJ\r\n"
                            "OBJECT B\r\nlayername=B\r\nseg=many\r\nEND_OBJ\r\n";
    const QString name = path(QStringLiteral("half.o2d"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeZipArchive({{QStringLiteral("a.bmp"), encodeBmp32(canvas), {}},
                                {QStringLiteral("b.2d"), text, {}}}));
    file.close();

    open(name);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].contains(QStringLiteral("'many'")));
    TForm2d* form = active2d();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ProjectFileName().isEmpty()); // a later Save must not replace the file
    EXPECT_EQ(form->ProjectWidth, 48);
    EXPECT_EQ(form->ProjectHeight, 48);
    EXPECT_EQ(form->FashionPanel1()->Image()->Picture().pixel(1, 1), qRgb(0, 0, 255));
    // Only layer A, which was read whole, is in the view, and its paint handler is set.
    std::vector<TLayerX*> layers = LayersOf(form->View());
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(bool(layers[0]->OnPaint));
    QUndoStack& stack = *form->UndoStack();
    // An empty, clean stack makes the state that was read the start of the history.
    EXPECT_EQ(stack.count(), 0);
    EXPECT_TRUE(stack.isClean());

    // An edit undoes to what was read, not to the empty project the open began with.
    layers[0]->layername = QStringLiteral("A2");
    // Record pushes one command. Undoing it must bring back layer name "A" and the 48 x 48 bitmap,
    // which shows that the history starts from the state that was read.
    form->History().Record(QStringLiteral("Rename Layer"));
    ASSERT_EQ(stack.count(), 1);
    stack.undo();
    layers = LayersOf(form->View());
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->layername, QStringLiteral("A"));
    EXPECT_EQ(form->View().Bitmap().size(), QSize(48, 48));
    stack.redo();
    EXPECT_EQ(LayersOf(form->View())[0]->layername, QStringLiteral("A2"));
}

TEST_F(ProjectFilesTest, FailedSaveKeepsNameAndCaptions)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    const QString caption = tabText(0);
    // The folder "missing-folder" is never created in the temporary directory, so writing there
    // fails.
    dialogs.answerFile(path(QStringLiteral("missing-folder/x.o2d")));
    run("actSaveToFile");
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].startsWith(QStringLiteral("Aplication Orlanda 3D found")));
    EXPECT_EQ(tabText(0), caption);
    // The failed save leaves the project unnamed, so a later Save still asks for a name.
    EXPECT_TRUE(form->ProjectFileName().isEmpty());
}

TEST_F(ProjectFilesTest, LayersComeBackWithTheirPaintHandlers)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    // The layer is made directly on the view and given its fields by hand, instead of through a
    // tool button.
    TLayerX* layer = TLayerX::Create(form->View());
    layer->layername = QStringLiteral("Rect Layer1");
    layer->shapetype = ShapeKind::Rectangle;
    layer->fwidth2d = layer->fheight2d = 32;
    layer->SetLocation({4, 4, 20, 20});
    layer->SetScaled(true);
    const QString name = path(QStringLiteral("layers.o2d"));
    dialogs.answerFile(name);
    run("actSaveToFile");

    open(name);
    TForm2d* opened = active2d();
    // The open must create a new form, not reuse the one that was saved.
    ASSERT_NE(opened, form);
    const std::vector<TLayerX*> layers = LayersOf(opened->View());
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->layername, QStringLiteral("Rect Layer1"));
    // The loaded layer must have its OnPaint handler set, not only its data fields.
    EXPECT_TRUE(bool(layers[0]->OnPaint));
}

} // namespace
