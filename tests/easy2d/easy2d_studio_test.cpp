// Easy 2D in the studio: the menu entry, icon and cursor files opened like project files, and
// the transfer dialog between 2D and Easy 2D projects in both directions.
#include "app/studio/main_window_project_host.h"
#include "app/studio/project_kind_easy2d.h"
#include "app/studio/startup.h"
#include "easy2d/send_dialog.h"
#include "editor2d/command_pages.h"
#include "editor2d/form2d.h"
#include "layers2d/project_2d.h"
#include "platform/widgets/project_pager.h"
#include "shell/main_window.h"
#include "shell/project_files.h"
#include "tests/easy2d/easy2d_fixture.h"
#include "tests/export/icon_test_support.h"
#include "tests/support/temp_config.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// Writes an icon, or a cursor when kind says so, with one 32-bit image per size, each a
// PatternPicture of that size. Tests compare what the opened project shows against the same
// picture.
void WriteIcon(const QString& file, const QList<QSize>& sizes, TIconCursorKind kind = ickIcon)
{
    TIconCursorList list;
    for (const QSize& size : sizes)
        list.Add(ipk32Bit, size.width(), size.height())
            .SetColorBitmap(PatternPicture(size.width(), size.height(), false));
    list.SetKind(kind);
    list.SaveToFile(file);
}

// Member order matters: the config home and the dialog guard are built before window, which
// StartStudio creates last, and they are destroyed after it.
class Easy2dStudio : public ::testing::Test {
protected:
    Easy2dStudio() { window->show(); }

    // Runs the menu entry and returns the page it made, or null if the active project is not an
    // Easy 2D one.
    TfrmEasy2d* newEasy()
    {
        window->Action(QStringLiteral("actAddEasy2D"))->trigger();
        return qobject_cast<TfrmEasy2d*>(window->ActiveProject());
    }
    QString path(const QString& name) const { return files.filePath(name); }

    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    QTemporaryDir files;
    std::unique_ptr<TForm1> window = StartStudio();
};

TEST_F(Easy2dStudio, TheMenuEntryMakesAnEasy2DPage)
{
    QAction* entry = window->Action(QStringLiteral("actAddEasy2D"));
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(entry->isVisible());
    // The name the next page will get, read before the page exists so its title can be compared.
    const QString name = window->ProjectPageName();
    TfrmEasy2d* easy = newEasy();
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(easy->title(), name);
    EXPECT_TRUE(easy->Panels().isEmpty());
    EXPECT_TRUE(easy->isVisible());
}

TEST_F(Easy2dStudio, IconAndCursorFilesOpenAsEasy2DProjects)
{
    WriteIcon(path("two.ico"), {{16, 16}, {32, 32}});
    WriteIcon(path("ARROW.CUR"), {{32, 32}}, ickCursor);
    QFile bad(path("bad.ico"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an icon at all");
    bad.close();
    // Kept so the test can show that opening icon files leaves the open filter unchanged.
    const QString filterBefore = ProjectFileDispatch::Of(*window).OpenFilter();

    // As "orlanda3d two.ico ARROW.CUR bad.ico" hands them over.
    window->OpenFiles(CommandLineFiles(
        {QStringLiteral("orlanda3d"), path("two.ico"), path("ARROW.CUR"), path("bad.ico")}));
    // Three files give two pages: bad.ico is rejected with a single message and no page.
    ASSERT_EQ(window->PageCount(), 2); // the damaged file makes no page
    auto* icon = qobject_cast<TfrmEasy2d*>(window->ProjectAt(0));
    auto* cursor = qobject_cast<TfrmEasy2d*>(window->ProjectAt(1));
    ASSERT_TRUE(icon && cursor);
    EXPECT_EQ(icon->title(), QStringLiteral("two.ico"));
    EXPECT_EQ(window->Pager()->tabText(0), QStringLiteral("two.ico"));
    ASSERT_EQ(icon->Panels().size(), 2);
    // The first panel holds the 16 x 16 image, shown as ARGB32.
    EXPECT_EQ(icon->Panels()[0]->Format().picture,
              PatternPicture(16, 16, false).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(cursor->Panels().size(), 1);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Aplication Orlanda 3D")));

    // The open dialog's filters and the project files' kinds are as they were.
    EXPECT_EQ(ProjectFileDispatch::Of(*window).OpenFilter(), filterBefore);
    EXPECT_FALSE(filterBefore.contains(QStringLiteral("ico")));
    // Kinds are found by file extension regardless of case: x.Ico goes to Easy 2D, and x.O2D stays
    // a 2D project.
    EXPECT_EQ(window->ProjectKinds().findForFile(QStringLiteral("x.O2D"))->kind,
              ProjectKind::Project2D);
    EXPECT_EQ(window->ProjectKinds().findForFile(QStringLiteral("x.Ico"))->kind,
              ProjectKind::Easy2D);
}

TEST_F(Easy2dStudio, SendingA2DProjectFillsAnEasy2DFormatFromItsTopLeftCorner)
{
    // A 32 x 32 2D project, all green except a red bottom-right pixel, so the corners of the copy
    // can be checked.
    window->QuickNew(QStringLiteral("32x32"));
    QApplication::processEvents();
    auto* form = qobject_cast<TForm2d*>(window->ActiveProject());
    ASSERT_NE(form, nullptr);
    form->Project().Canvas().fill(0xFF00FF00);
    form->Project().Canvas().setPixel(31, 31, 0xFFFF0000);
    // Pages are 0 for the 2D project, 1 for easy with 16 x 16 and 48 x 48 formats, and 2 for other
    // with one 48 x 48 format.
    TfrmEasy2d* easy = newEasy();
    easy->AddFormat(16, 16);
    easy->AddFormat(48, 48);
    TfrmEasy2d* other = newEasy();
    other->AddFormat(48, 48);

    window->Pager()->setCurrentIndex(0);
    // Mode 0 is the 2D-to-Easy 2D direction: a tree of projects and their formats, no list, and
    // the transparency box disabled.
    form->Pages().other->sendToEasy2d->click();
    auto* dialog = window->findChild<TfrmSendDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Mode(), 0);
    EXPECT_FALSE(dialog->Transparent()->isEnabled());
    EXPECT_FALSE(dialog->List()->isVisible());
    QTreeWidget* tree = dialog->Tree();
    // One top-level item per Easy 2D project, with children named by format size in format order.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), easy->title());
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("16x16"));
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("48x48"));

    QPushButton* send = dialog->findChild<QPushButton*>(QStringLiteral("SendButton"));
    // The first click has nothing chosen and the second has a project chosen instead of a format.
    // Each shows its own message and the dialog stays open.
    send->click();
    tree->setCurrentItem(tree->topLevelItem(0));
    send->click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Please select a resolution."),
                           QStringLiteral("Please select a resolution. \"%1\" is invalid "
                                          "resolution.")
                               .arg(easy->title())}));
    EXPECT_TRUE(dialog->isVisible());

    // The 2D project that opened the dialog is sent, whichever page is active meanwhile.
    window->Pager()->setCurrentIndex(2);
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    send->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->ActiveProject(), easy);
    // The 32 x 32 picture lands at the top left of the 48 x 48 format: (31,31) is the red pixel,
    // and (32,31) and beyond keep the format's white.
    const QImage large = easy->Panels()[1]->Format().picture;
    EXPECT_EQ(large.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(large.pixel(31, 31), 0xFFFF0000u);
    EXPECT_EQ(large.pixel(32, 31), 0xFFFFFFFFu); // outside the picture: as it was
    EXPECT_EQ(large.pixel(47, 47), 0xFFFFFFFFu);
    // Cells are row-major, so cell (31,31) of a 48-wide format is index 31 * 48 + 31 = 1519, and
    // it takes the picture's colour too.
    EXPECT_EQ(easy->CurrentPanel()->Format().cells[31 * 48 + 31].color, 0xFFFF0000u);
    // The other project's format of the same size is left untouched.
    EXPECT_EQ(other->Panels()[0]->Format().picture.pixel(0, 0), 0xFFFFFFFFu);
    // A larger picture is clipped to the format.
    form->Pages().other->sendToEasy2d->click();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    send->click();
    EXPECT_EQ(easy->Panels()[0]->Format().picture.pixel(15, 15), 0xFF00FF00u);
    // Each picture received is one step; undo shows the format it went to.
    EXPECT_EQ(easy->UndoStack()->undoText(), QStringLiteral("Receive Picture"));
    // Undoing the last receive restores the white and makes its format current again; the second
    // undo reverts the 48 x 48 receive.
    easy->UndoStack()->undo();
    EXPECT_EQ(easy->Panels()[0]->Format().picture.pixel(15, 15), 0xFFFFFFFFu);
    EXPECT_EQ(easy->CurrentPanel(), easy->Panels()[0]);
    easy->UndoStack()->undo();
    EXPECT_EQ(easy->Panels()[1]->Format().picture.pixel(0, 0), 0xFFFFFFFFu);
}

// A 2D project that keeps what it is sent.
class ReceivingProject : public ProjectWindow {
public:
    ProjectKind kind() const override { return ProjectKind::Project2D; }
    // Records every layer it is given and reports success, so tests can read the picture, alpha
    // map and name the dialog sent.
    bool AddBitmapLayer(const QImage& picture, const QImage& alphaMap, const QString& name) override
    {
        pictures << picture;
        alphaMaps << alphaMap;
        names << name;
        return true;
    }
    QList<QImage> pictures, alphaMaps;
    QStringList names;
};

class Easy2dSending : public ::testing::Test {
protected:
    Easy2dSending()
    {
        // Registers ReceivingProject as the factory for 2D pages, with the other fields empty, and
        // then the real Easy 2D kind. window is a bare TForm1, not the full studio.
        window.ProjectKinds().add({ProjectKind::Project2D, {}, {},
                                   [](QSize) { return new ReceivingProject; }, {}, {}});
        RegisterEasy2DProjectKind(window);
        dialog = SendDialogOf(window);
        window.show();
    }
    ReceivingProject* new2d(const QString& title)
    {
        // The factory above makes every 2D page, so the cast holds. The title is set on the last
        // page, which is the one just added.
        auto* project = static_cast<ReceivingProject*>(window.AddProjectPage(ProjectKind::Project2D));
        window.SetPageTitle(window.PageCount() - 1, title);
        return project;
    }
    TfrmEasy2d* newEasy() { return qobject_cast<TfrmEasy2d*>(window.NewEasy2DProject()); }
    void chooseAndSend(const QString& caption)
    {
        // Exact caption match; when several captions are equal this picks the top list entry.
        const auto found = dialog->List()->findItems(caption, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        dialog->List()->setCurrentItem(found.first());
        dialog->findChild<QPushButton*>(QStringLiteral("SendButton"))->click();
    }

    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    TForm1 window;
    TfrmSendDialog* dialog = nullptr;
};

TEST_F(Easy2dSending, TheOpenersCurrentFormatGoesToTheFirst2DProjectOfTheChosenCaption)
{
    // Two 2D projects share the caption Same, so the test can tell which one is chosen.
    ReceivingProject* first = new2d(QStringLiteral("Same"));
    ReceivingProject* second = new2d(QStringLiteral("Same"));
    new2d(QStringLiteral("Other"));
    TfrmEasy2d* opener = newEasy();
    opener->AddFormat(32, 32);
    opener->CurrentPanel()->Format().picture.setPixel(1, 1, 0xFF123456);
    TfrmEasy2d* another = newEasy();
    another->AddFormat(16, 16);

    // The opener is made active before its send button is clicked.
    window.Pager()->setCurrentWidget(opener->parentWidget());
    opener->findChild<QPushButton*>(QStringLiteral("SendButton"))->click();
    EXPECT_TRUE(dialog->isVisible());
    // Mode 1, from Easy 2D, shows a list of 2D project captions, no tree, and an enabled
    // transparency box.
    EXPECT_EQ(dialog->Mode(), 1);
    EXPECT_TRUE(dialog->Transparent()->isEnabled());
    EXPECT_FALSE(dialog->Tree()->isVisible());
    ASSERT_EQ(dialog->List()->count(), 3);
    EXPECT_EQ(dialog->List()->item(2)->text(), QStringLiteral("Other"));

    // Clicking send with no entry chosen shows one message and leaves the dialog open.
    dialog->findChild<QPushButton*>(QStringLiteral("SendButton"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please select project.")});
    EXPECT_TRUE(dialog->isVisible());

    // Another Easy 2D page is made active before sending, to show the dialog keeps the project
    // that opened it.
    window.Pager()->setCurrentWidget(another->parentWidget());
    chooseAndSend(QStringLiteral("Same"));
    ASSERT_EQ(first->pictures.size(), 1);
    EXPECT_TRUE(second->pictures.isEmpty());
    // 32 x 32 is the opener's format, not the active project's 16 x 16.
    EXPECT_EQ(first->pictures[0].size(), QSize(32, 32)); // the opener's, not the active one's
    EXPECT_EQ(first->pictures[0].pixel(1, 1), 0xFF123456u);
    // Transparency was off, so no alpha map is sent.
    EXPECT_TRUE(first->alphaMaps[0].isNull());
    EXPECT_EQ(window.ActiveProject(), first);
    EXPECT_FALSE(dialog->isVisible());
}

// Entries that read alike still stand for their own project or format.
TEST_F(Easy2dSending, TheChosenEntryNotItsCaptionPicksTheTarget)
{
    ReceivingProject* first = new2d(QStringLiteral("Same"));
    ReceivingProject* second = new2d(QStringLiteral("Same"));
    TfrmEasy2d* opener = newEasy();
    opener->AddFormat(16, 16);
    opener->findChild<QPushButton*>(QStringLiteral("SendButton"))->click();
    ASSERT_EQ(dialog->List()->count(), 2);
    EXPECT_EQ(dialog->List()->item(1)->text(), QStringLiteral("Same"));
    // Row 1 is the second Same; the target follows the chosen row, not a search by caption.
    dialog->List()->setCurrentRow(1);
    dialog->findChild<QPushButton*>(QStringLiteral("SendButton"))->click();
    EXPECT_TRUE(first->pictures.isEmpty());
    EXPECT_EQ(second->pictures.size(), 1);
    EXPECT_EQ(window.ActiveProject(), second);

    // Two Easy 2D projects of one caption, each with two formats of one size.
    TfrmEasy2d* easy[2] = {newEasy(), newEasy()};
    // Both new pages are titled E, and each gets two 8 x 8 formats, so captions and format names
    // all read alike.
    for (TfrmEasy2d* project : easy) {
        window.SetPageTitle(window.Pager()->indexOf(project->parentWidget()), QStringLiteral("E"));
        project->AddFormat(8, 8);
        project->AddFormat(8, 8);
    }
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(0xFFFF0000);
    // Opened as if from the 2D project first, with a callback that gives the red picture to send.
    dialog->ShowFrom2D(*first, [red] { return red; });
    QTreeWidget* tree = dialog->Tree();
    // Top-level items are the opener, then easy[0] and easy[1] in page order, so topLevelItem(2)
    // child 1 is easy[1]'s second format.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* chosen = tree->topLevelItem(2)->child(1);
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("E"));
    EXPECT_EQ(chosen->text(0), QStringLiteral("8x8"));
    tree->setCurrentItem(chosen);
    dialog->findChild<QPushButton*>(QStringLiteral("SendButton"))->click();
    // Only the chosen format turns red; the three others of the same caption and size stay white.
    for (int p = 0; p < 2; ++p) {
        for (int f = 0; f < 2; ++f)
            EXPECT_EQ(easy[p]->Panels()[f]->Format().picture.pixel(0, 0),
                      p == 1 && f == 1 ? 0xFFFF0000u : 0xFFFFFFFFu)
                << p << " " << f;
    }
    EXPECT_EQ(window.ActiveProject(), easy[1]);
}

TEST_F(Easy2dSending, TransparentKeysOutOnlyPureWhite)
{
    ReceivingProject* target = new2d(QStringLiteral("Target"));
    TfrmEasy2d* opener = newEasy();
    opener->AddFormat(16, 16); // opaque white
    QImage& picture = opener->CurrentPanel()->Format().picture;
    // 254 in one channel is not pure white and must stay opaque, and so must black.
    picture.setPixel(3, 4, qRgb(254, 255, 255));
    picture.setPixel(5, 6, qRgb(0, 0, 0));
    opener->findChild<QPushButton*>(QStringLiteral("SendButton"))->click();
    dialog->Transparent()->setChecked(true);
    chooseAndSend(QStringLiteral("Target"));
    ASSERT_EQ(target->alphaMaps.size(), 1);
    const QImage mask = target->alphaMaps[0];
    // In the alpha map, black marks the keyed-out white and white marks the kept pixels. Alpha is
    // masked off before comparing.
    EXPECT_EQ(mask.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(mask.pixel(3, 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(mask.pixel(5, 6) & 0xFFFFFF, 0xFFFFFFu);
    // An empty name leaves naming the layer to the receiving 2D window.
    EXPECT_EQ(target->names[0], QString()); // the 2D window names it
    // The percentage bar is itself again.
    EXPECT_EQ(opener->ProgressBar()->maximum(), 100);
    EXPECT_EQ(opener->ProgressBar()->value(), 0);
}

TEST_F(Easy2dSending, ACaptionNoLongerOpenClosesTheDialogWithoutSending)
{
    ReceivingProject* target = new2d(QStringLiteral("Gone"));
    TfrmEasy2d* opener = newEasy();
    opener->AddFormat(16, 16);
    opener->findChild<QPushButton*>(QStringLiteral("SendButton"))->click();
    // Page 0 is renamed after the list was filled, so the list still offers Gone but no open
    // project has that caption.
    window.SetPageTitle(0, QStringLiteral("Renamed"));
    chooseAndSend(QStringLiteral("Gone"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(target->pictures.isEmpty());
    // Nothing is sent and no message is shown; the dialog only closes.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
