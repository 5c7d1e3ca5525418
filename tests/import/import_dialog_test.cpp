// The icon import dialog driven as a user drives it: files chosen through the scripted file
// dialog, lines clicked, check boxes toggled, "Insert" pressed into a recording project.
#include "export/icon_list.h"
#include "import/import_ico.h"
#include "platform/system/scripted_dialog_service.h"
#include "projects/project_host.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Exact texts compared against script.texts(), so the wording must match the dialog's own strings
// character for character.
const QString ReadError = QStringLiteral("Error reading an icon.");
const QString No2DProject = QStringLiteral("No 2D Project actived.");

// A project of any kind that records the pictures it is given.
class RecordingProject : public ProjectWindow {
public:
    explicit RecordingProject(ProjectKind kind) : kind_(kind) {}
    ProjectKind kind() const override { return kind_; }
    // A non-2D project refuses by returning false and records nothing; a 2D one appends to both
    // vectors together, so alphaMaps[i] belongs to pictures[i].
    bool AddBitmapLayer(const QImage& picture, const QImage& alphaMap, const QString&) override
    {
        if (kind_ != ProjectKind::Project2D)
            return false;
        pictures.push_back(picture);
        alphaMaps.push_back(alphaMap);
        return true;
    }
    std::vector<QImage> pictures;
    std::vector<QImage> alphaMaps;

private:
    ProjectKind kind_;
};

// The test chooses the active project by assigning active; AddProjectPage returns null without
// creating a page, and status text, theme colours and preferences are inert defaults.
class OneProjectHost : public ProjectHost {
public:
    ProjectWindow* AddProjectPage(ProjectKind, QSize,
                                  const std::function<void(ProjectWindow&)>&) override
    {
        return nullptr;
    }
    ProjectWindow* ActiveProject() const override { return active; }
    void ShowStatusText(const QString&) override {}
    ThemeColors CurrentThemeColors() const override { return {}; }
    ProjectPreferences Preferences() const override { return {}; }
    ProjectWindow* active = nullptr;
};

// Colours that differ per pixel, and a mask whose left half is opaque and right half
// transparent, except the top row, which is the other way round.
QImage Colours(int side)
{
    // Red rises by 8 per column and green by 8 per row, wrapping at 256, with blue 100 and full
    // alpha; at (3, 5) that is (24, 40, 100).
    QImage picture(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.setPixel(x, y, qRgba(x * 8 % 256, y * 8 % 256, 100, 255));
    return picture;
}
bool TransparentAt(int x, int y, int side)
{
    // The != flips the rule on row 0: at side 16, (12, 4) is transparent and (2, 4) opaque, while
    // (2, 0) is transparent and (12, 0) opaque.
    return (x >= side / 2) != (y == 0);
}
QImage HalfMask(int side)
{
    // White marks a transparent pixel and black an opaque one; the insert test expects the alpha
    // map to invert this.
    QImage mask(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            mask.setPixel(x, y, TransparentAt(x, y, side) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return mask;
}

class ImportDialogTest : public ::testing::Test {
protected:
    // Every test starts from a shown dialog, so the visibility checks after Insert and Close have
    // something to change.
    void SetUp() override { dialog.show(); }

    // Looks a widget up by object name; a missing one records a non-fatal failure naming it and
    // returns null.
    template <typename T> T* child(const char* name) const
    {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The kind is set before saving, so one list can be written as an icon or a cursor; the path
    // lies inside the temporary directory.
    QString write(const QString& name, TIconCursorList& list, TIconCursorKind kind = ickIcon)
    {
        list.SetKind(kind);
        const QString path = files.filePath(name);
        list.SaveToFile(path);
        return path;
    }
    // "Load Icon..." with the file chosen in the file dialog.
    void load(const QString& path)
    {
        // The answer is queued before the click, because the click opens the file dialog that
        // takes it.
        script.answerFile(path);
        child<QPushButton>("LoadIconButton")->click();
    }
    QStringList lines() const
    {
        QStringList result;
        for (int i = 0; i < dialog.LineCount(); ++i)
            result << dialog.LineText(i);
        return result;
    }
    void select(int line)
    {
        // Making the item current is what the dialog reacts to as a line being chosen.
        auto* list = child<QTreeWidget>("EntryList");
        list->setCurrentItem(list->topLevelItem(line));
    }
    // A 16x16 32-bit image of Colours with the HalfMask, loaded into the dialog.
    void loadMasked(int side = 16)
    {
        TIconCursorList list;
        TIconCursorImage& image = list.Add(ipk32Bit, side, side);
        image.SetColorBitmap(Colours(side));
        image.SetMaskBitmap(HalfMask(side));
        load(write("masked.ico", list));
    }

    // Members are built in declaration order: the scripted service and its guard exist before the
    // dialog is constructed, and the dialog is destroyed before them.
    ScriptedDialogService script;
    DialogServiceGuard guard{script};
    QTemporaryDir files;
    OneProjectHost host;
    TfrmImportIco dialog{host};
};

TEST_F(ImportDialogTest, ListsEveryImageWithTheFileNameAndItsFormat)
{
    TIconCursorList list;
    list.Add(ipk1Bit, 16, 16);
    list.Add(ipk4Bit, 16, 16);
    list.Add(ipk8Bit, 32, 32);
    list.Add(ipk24Bit, 24, 20);
    list.Add(ipk32Bit, 48, 48);
    load(write("five.ico", list));
    // Each line is the file name, then width x height x colours: 1, 4 and 8 bits show as 2, 16 and
    // 256 colors, 24 and 32 bits as "bit"; 24x20 shows width before height.
    EXPECT_EQ(lines(), QStringList({"five.ico;16x16x2 colors", "five.ico;16x16x16 colors",
                                    "five.ico;32x32x256 colors", "five.ico;24x20x24 bit",
                                    "five.ico;48x48x32 bit"}));
    // Loading a file leaves no line selected.
    EXPECT_EQ(dialog.SelectedLine(), -1);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    // The first request shown carries the filter as caption and pattern pairs joined by '|'.
    const FileDialogRequest& request = script.shown().at(0).fileRequest;
    EXPECT_EQ(request.filter, QStringLiteral("Icons (*.ico)|*.ico|Cursors (*.cur)|*.cur"));

    // A cursor lists like an icon; the lines of the earlier file are gone.
    TIconCursorList cursor;
    cursor.Add(ipk4Bit, 32, 32);
    load(write("arrow.cur", cursor, ickCursor));
    EXPECT_EQ(lines(), QStringList({"arrow.cur;32x32x16 colors"}));
}

TEST_F(ImportDialogTest, AnyReadErrorShowsTheMessageAndListsNothing)
{
    TIconCursorList list;
    list.Add(ipk32Bit, 16, 16);
    list.Add(ipk8Bit, 32, 32);
    const QByteArray good = list.SaveToBuffer();
    // Byte 2 of an icon file holds its type, 1 for an icon and 2 for a cursor; 7 is neither.
    QByteArray badHeader = good;
    badHeader[2] = 7;
    // The second entry runs past the end: the first one loads, the file is still refused.
    QByteArray secondTruncated = good.left(good.size() - 100);
    const QByteArray notAnIcon("just some text, not an icon at all");
    int n = 0;
    for (const QByteArray& bytes : {badHeader, secondTruncated, notAnIcon}) {
        load(write("good.ico", list)); // lines from an earlier good file are cleared too
        // The good file must be listed before the bad one, so the zero count below shows its lines
        // were cleared.
        ASSERT_EQ(dialog.LineCount(), 2);
        const QString path = files.filePath(QStringLiteral("bad%1.ico").arg(++n));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Cleared so texts() holds only what the bad load shows: the file dialog's text, then the
        // read error.
        script.clear();
        load(path);
        EXPECT_EQ(script.texts(), QStringList({"Load Icon", ReadError})) << n;
        EXPECT_EQ(dialog.LineCount(), 0) << n;
    }
    script.clear();
    // A file that does not exist gives the same message as a damaged one.
    load(files.filePath("missing.ico"));
    EXPECT_EQ(script.texts(), QStringList({"Load Icon", ReadError}));
}

TEST_F(ImportDialogTest, PreviewShowsColoursOrMaskAtTheChosenZoom)
{
    loadMasked();
    EXPECT_TRUE(dialog.PreviewPicture().isNull()); // nothing selected yet
    select(0);
    // With the mask box unchecked the preview shows the colour bitmap unchanged.
    EXPECT_EQ(dialog.PreviewPicture().pixel(3, 5), Colours(16).pixel(3, 5));
    child<QCheckBox>("DisplayMaskCheck")->setChecked(true);
    const QImage& mask = dialog.PreviewPicture();
    EXPECT_EQ(mask.pixel(2, 4), qRgb(0, 0, 0));        // opaque
    EXPECT_EQ(mask.pixel(12, 4), qRgb(255, 255, 255)); // transparent
    // The top row is inverted, so a left-half pixel there is white, that is, transparent.
    EXPECT_EQ(mask.pixel(2, 0), qRgb(255, 255, 255));

    auto* zoom = child<QSlider>("ZoomTrackBar");
    auto* label = child<QLabel>("ZoomLabel");
    // The initial text and the text set on a slider change are each compared exactly, including
    // whether a space precedes the percent sign.
    EXPECT_EQ(label->text(), QStringLiteral("100%"));
    EXPECT_EQ(zoom->minimum(), 0);
    EXPECT_EQ(zoom->maximum(), 900);
    zoom->setValue(150);
    EXPECT_EQ(label->text(), QStringLiteral("150 %"));
    // The slider value is a percentage: 150 gives a scale of 1.5.
    EXPECT_DOUBLE_EQ(dialog.PreviewScale(), 1.5);
    zoom->setValue(0); // the view keeps a scale it can draw at
    EXPECT_EQ(label->text(), QStringLiteral("0 %"));
    EXPECT_GT(dialog.PreviewScale(), 0.0);
}

TEST_F(ImportDialogTest, InsertGivesTheColoursWithOrWithoutAnAlphaMapFromTheMask)
{
    RecordingProject project(ProjectKind::Project2D);
    host.active = &project;
    loadMasked();
    child<QPushButton>("InsertButton")->click(); // no line selected: nothing
    EXPECT_TRUE(project.pictures.empty());
    EXPECT_TRUE(dialog.isVisible());

    select(0);
    child<QPushButton>("InsertButton")->click();
    ASSERT_EQ(project.pictures.size(), 1u);
    // Without the alpha box checked the project receives a null alpha map.
    EXPECT_TRUE(project.alphaMaps[0].isNull());
    // A successful insert hides the dialog.
    EXPECT_FALSE(dialog.isVisible());

    // Shown again, the dialog keeps its loaded lines and current line, so Insert works without
    // another select.
    dialog.show();
    child<QCheckBox>("IncludeAlphaCheck")->setChecked(true);
    child<QPushButton>("InsertButton")->click();
    ASSERT_EQ(project.pictures.size(), 2u);
    // The mask never changes the colours: both inserts carry Colours(16) pixel for pixel.
    for (const QImage& picture : project.pictures) {
        ASSERT_EQ(picture.size(), QSize(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(picture.pixel(x, y), Colours(16).pixel(x, y)) << x << ',' << y;
    }
    // The alpha map inverts the mask: transparent pixels become black, opaque ones white.
    const QImage& map = project.alphaMaps[1];
    ASSERT_EQ(map.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(map.pixel(x, y),
                      TransparentAt(x, y, 16) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << x << ',' << y;
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(script.problems().isEmpty());
}

TEST_F(ImportDialogTest, InsertWithoutA2DProjectSaysSoAndStaysOpen)
{
    RecordingProject scene(ProjectKind::Project3D);
    loadMasked();
    select(0);
    // Both a missing active project and a 3D one give the same message, and the dialog stays open
    // for another try.
    for (ProjectWindow* active :
         {static_cast<ProjectWindow*>(nullptr), static_cast<ProjectWindow*>(&scene)}) {
        host.active = active;
        script.clear();
        child<QPushButton>("InsertButton")->click();
        EXPECT_EQ(script.texts(), QStringList({No2DProject}));
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(ImportDialogTest, ClosingKeepsTheLinesForTheNextShowing)
{
    loadMasked();
    child<QPushButton>("CloseButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    // ShowDialog brings the dialog back without reloading, and the earlier lines are still there.
    dialog.ShowDialog();
    EXPECT_EQ(lines(), QStringList({"masked.ico;16x16x32 bit"}));
    // The dialog is not modal, so the studio behind it stays usable.
    EXPECT_FALSE(dialog.isModal());
}

// An icon whose one entry is a 256 x 256 PNG, as current icons hold them: the directory's
// size bytes 0 mean 256.
QByteArray PngIcon(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // A 6-byte header plus one 16-byte directory entry make 22 bytes; the width and height bytes
    // at 6 and 7 stay 0, which means 256.
    QByteArray file(22, '\0');
    file[2] = 1;      // icon
    file[4] = 1;      // one image
    file[6 + 4] = 1;  // planes
    file[6 + 6] = 32; // bit count
    // The PNG's length goes at entry offset 8 and its file offset, 22, at entry offset 12, so the
    // PNG starts right after the directory.
    qToLittleEndian<quint32>(quint32(png.size()), file.data() + 6 + 8);
    qToLittleEndian<quint32>(22, file.data() + 6 + 12);
    return file + png;
}

TEST_F(ImportDialogTest, APngEntryIsListedAndInsertedLikeA32BitImage)
{
    QImage picture(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            picture.setPixel(x, y, qRgba(x, y, 50, x < 128 ? 255 : 0));
    const QString path = files.filePath("modern.ico");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PngIcon(picture));
    file.close();
    load(path);
    EXPECT_EQ(lines(), QStringList({"modern.ico;256x256x32 bit"}));

    RecordingProject project(ProjectKind::Project2D);
    host.active = &project;
    select(0);
    child<QCheckBox>("IncludeAlphaCheck")->setChecked(true);
    child<QPushButton>("InsertButton")->click();
    ASSERT_EQ(project.pictures.size(), 1u);
    EXPECT_EQ(project.pictures[0].size(), QSize(256, 256));
    // The PNG's colours come through as an opaque picture.
    EXPECT_EQ(project.pictures[0].pixel(10, 20), qRgb(10, 20, 50));
    // Alpha 255 becomes a white map pixel and alpha 0 a black one.
    EXPECT_EQ(project.alphaMaps[0].pixel(10, 20), qRgb(255, 255, 255));
    EXPECT_EQ(project.alphaMaps[0].pixel(200, 20), qRgb(0, 0, 0));
}

} // namespace
