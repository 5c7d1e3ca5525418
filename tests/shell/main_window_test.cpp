/*
 * Tests for the main window that hosts project pages. The fixture registers test project kinds,
 * attaches and applies a preferences dialog, then shows the window. Each test adds pages through
 * AddProjectPage and drives actions, tab buttons, keys or the ribbon's application menu. It then
 * checks the pager, the tab captions and the questions recorded by the scripted dialog service.
 * Answers must be queued on the service before the call that asks, and are used in the order
 * queued; other tests cover teardown order, theme palettes and contrast, the ribbon height, the
 * status bar and the help opener.
 */
#include "platform/system/app_folders.h"
#include "platform/system/error_hook.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/name_dialog.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/status_bar.h"
#include "shell/main_window.h"
#include "tests/shell/test_project_window.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Stands in for the new-project dialog: it counts each request to show the dialog and keeps every
// quick-new size in the order it arrives, so a test can check both the count and the sequence.
class RecordingNewProjectDialog : public NewProjectDialogHook {
public:
    void ShowNewProjectDialog() override { ++shown; }
    void QuickNew(const QuickNewSize& size) override { sizes.push_back(size); }
    int shown = 0;
    std::vector<QuickNewSize> sizes;
};

class MainWindowTest : public ::testing::Test {
protected:
    // Kinds are registered before any page can be added, and preferences are attached before being
    // loaded and applied. The window is shown last, so visibility checks on the pager and the
    // status panels read real state.
    MainWindowTest()
    {
        RegisterTestKinds(window.ProjectKinds());
        prefs = new TfrmPref(window, &window);
        window.setPreferences(prefs);
        prefs->LoadAndApplySettings();
        window.show();
    }

    // The cast relies on the registered test kinds making TestProjectWindow pages; a null from
    // AddProjectPage stays null.
    TestProjectWindow* add(ProjectKind kind = ProjectKind::Project2D)
    {
        return static_cast<TestProjectWindow*>(window.AddProjectPage(kind));
    }
    // A missing action is reported with its name as a non-fatal failure, and the possibly null
    // pointer is still returned.
    QAction* action(const char* name)
    {
        QAction* found = window.Action(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    ProjectPager* pager() { return window.Pager(); }
    // Captions in tab order, so the pager can be compared before and after a call that must leave
    // it unchanged.
    QStringList tabTexts()
    {
        QStringList texts;
        for (int i = 0; i < pager()->count(); ++i)
            texts << pager()->tabText(i);
        return texts;
    }
    // Answers the name dialog with a text and OK, or with Cancel.
    void answerName(const QString& text, bool ok = true)
    {
        // Each call queues one answer for the next dialog shown. It checks the label, types the
        // text, then clicks the button found by object name, OK or Cancel.
        dialogs.answerDialog([text, ok](QDialog& dialog) {
            auto& name = static_cast<TfrmDialogName&>(dialog);
            EXPECT_EQ(name.Label1()->text(), QStringLiteral("Project Page Title"));
            name.Edit1()->setText(text);
            QTest::mouseClick(name.findChild<QPushButton*>(ok ? "OkButton" : "CancelButton"),
                              Qt::LeftButton);
        });
    }

    // Members are built in declaration order and destroyed in reverse, so the window comes after
    // the config home, the dialog service and its guard, and goes before them.
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    TForm1 window;
    TfrmPref* prefs = nullptr;
};

// The starting state, before any page: the pager is found by object name and is hidden, the ribbon
// is on page 0 titled File, and no question has been asked.
TEST_F(MainWindowTest, StartsWithTheFilePageAndAHiddenPager)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orlanda 3D ver. 2.0"));
    EXPECT_EQ(TForm1::instance(), &window);
    auto* pagerByName = window.findChild<ProjectPager*>(QStringLiteral("AdvOfficePager1"));
    ASSERT_NE(pagerByName, nullptr);
    EXPECT_TRUE(pagerByName->isHidden());
    EXPECT_NE(window.findChild<PanelStatusBar*>(QStringLiteral("LMDStatusBar1")), nullptr);
    EXPECT_NE(window.findChild<Ribbon*>(QStringLiteral("Ribbon")), nullptr);
    EXPECT_EQ(window.ActiveProject(), nullptr);
    EXPECT_EQ(window.ribbon()->currentPage(), 0);
    EXPECT_EQ(window.ribbon()->pageTitle(0), QStringLiteral("File"));
    EXPECT_TRUE(window.StatusPanels()->isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MainWindowTest, PagerShowsWhileProjectsAreOpen)
{
    TestProjectWindow* first = add();
    EXPECT_TRUE(pager()->isVisible());
    EXPECT_EQ(window.ActiveProject(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), pager()->widget(0));

    // QPointer becomes null when the window is deleted, which is how the test sees that the page
    // freed it.
    QPointer<TestProjectWindow> watched = first;
    dialogs.answer(DialogAnswer::Yes);
    window.CloseActiveProject();
    EXPECT_TRUE(pager()->isHidden());
    EXPECT_TRUE(watched.isNull()); // freed with its page
}

TEST_F(MainWindowTest, FailedSetUpLeavesNoPageOrWindowBehind)
{
    // The window's creation or the creator's set-up step fails; with no page open and with
    // one, nothing of the new project stays, and the page open before is active again.
    window.ProjectKinds().add(
        {ProjectKind::Easy2D,
         {},
         {},
         [](QSize) -> ProjectWindow* { throw UserError(QStringLiteral("No window.")); },
         {},
         {}});
    // Made a QPointer so it shows whether the window handed to the failing set-up was freed
    // afterwards.
    QPointer<ProjectWindow> made;
    int setUps = 0;
    const auto failingSetUp = [&](ProjectWindow& w) {
        made = &w;
        ++setUps;
        throw UserError(QStringLiteral("No canvas."));
    };
    // The same failures run twice, first with no page open, then with one, and the pager must keep
    // the visibility it had.
    for (bool pageOpenBefore : {false, true}) {
        SCOPED_TRACE(pageOpenBefore ? "one page open" : "no page open");
        TestProjectWindow* before = pageOpenBefore ? add() : nullptr;
        const QStringList tabsBefore = tabTexts();
        EXPECT_THROW(window.AddProjectPage(ProjectKind::Easy2D), UserError);
        EXPECT_EQ(tabTexts(), tabsBefore);
        EXPECT_THROW(window.AddProjectPage(ProjectKind::Project2D, {}, failingSetUp), UserError);
        // setUps adds up across passes, so it is 1 after the first pass and 2 after the second.
        // The Easy2D kind throws in its creator, so its set-up is never reached.
        EXPECT_EQ(setUps, pageOpenBefore ? 2 : 1);
        EXPECT_TRUE(made.isNull()); // freed
        EXPECT_EQ(tabTexts(), tabsBefore);
        EXPECT_EQ(window.ActiveProject(), before);
        EXPECT_EQ(pager()->isVisible(), pageOpenBefore);
    }
}

// A project window that asks the main window for the preferences as it goes.
class PreferencesReadingWindow : public TestProjectWindow {
public:
    // Each destruction appends one entry to readWhole, so two pages give two entries.
    PreferencesReadingWindow(TForm1& main, std::vector<bool>& readWhole)
        : TestProjectWindow(ProjectKind::Project2D), main_(main), readWhole_(readWhole)
    {
    }
    ~PreferencesReadingWindow() override
    {
        // Still a whole TForm1, its settings not yet destroyed, when the pages go.
        const bool whole = qobject_cast<TForm1*>(static_cast<QObject*>(&main_)) != nullptr;
        // The entry starts as the cast's result and is then replaced by whether the canvas colour
        // is valid. It ends up true only when both hold.
        readWhole_.push_back(whole);
        if (whole)
            readWhole_.back() = main_.EditorPreferences().canvasColor.isValid();
    }

private:
    TForm1& main_;
    std::vector<bool>& readWhole_;
};

// The block's closing brace destroys the main window with its two pages open. Each page's
// destructor must find a whole window with readable settings.
TEST(MainWindowTeardown, PagesGoWhileThePreferencesCanStillBeRead)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    std::vector<bool> readWhole;
    {
        TForm1 main; // no preferences dialog built: the window's own settings stand in
        main.ProjectKinds().add(
            {ProjectKind::Project2D,
             {},
             {},
             [&](QSize) { return new PreferencesReadingWindow(main, readWhole); },
             {},
             {}});
        // Settings are loaded before the pages exist, so their destructors read applied
        // preferences.
        main.LoadAndApplySettings();
        main.AddProjectPage(ProjectKind::Project2D);
        main.AddProjectPage(ProjectKind::Project2D);
    }
    EXPECT_EQ(readWhole, std::vector<bool>({true, true}));
}

// Captions number the pages by open count; the third page gets "project 3" and becomes current at
// index 2.
TEST_F(MainWindowTest, NewPagesAreNamedAfterTheOpenCount)
{
    add();
    add();
    TestProjectWindow* third = add(ProjectKind::Project3D);
    EXPECT_EQ(tabTexts(),
              (QStringList{"2d or 3d project 1", "2d or 3d project 2", "2d or 3d project 3"}));
    EXPECT_EQ(third->title(), QStringLiteral("2d or 3d project 3"));
    EXPECT_EQ(pager()->currentIndex(), 2);

    // A No answer keeps all three pages. The question quotes the active page's title.
    dialogs.answer(DialogAnswer::No);
    window.CloseActiveProject();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Do you really would like to close active project "
                                         "\"2d or 3d project 3\" ?")});
    EXPECT_EQ(pager()->count(), 3);
}

// An Easy2D page has an empty title, so the question quotes an empty string, and Yes closes it.
TEST_F(MainWindowTest, EasyProjectsCloseWithAnEmptyTitle)
{
    add(ProjectKind::Easy2D);
    dialogs.answer(DialogAnswer::Yes);
    window.CloseActiveProject();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "Do you really would like to close active project \"\" ?")});
    EXPECT_EQ(pager()->count(), 0);
}

// With pages open, each call asks one question however many pages there are, so two calls give two
// identical texts: the first answered No, the second Yes.
TEST_F(MainWindowTest, CloseAllAsksOnce)
{
    window.CloseAllProjects(); // nothing open: no question
    EXPECT_TRUE(dialogs.shown().empty());
    add();
    add();
    dialogs.answer(DialogAnswer::No);
    window.CloseAllProjects();
    EXPECT_EQ(pager()->count(), 2);
    dialogs.answer(DialogAnswer::Yes);
    window.CloseAllProjects();
    EXPECT_EQ(pager()->count(), 0);
    EXPECT_TRUE(pager()->isHidden());
    EXPECT_EQ(dialogs.texts(),
              QStringList(2, QStringLiteral("Do you really would like to close all projects?")));
}

// The close button of tab 1 is taken once. After No it still belongs to the second page; after Yes
// that page is freed, and the remaining captions keep their numbers 1 and 3 without renumbering.
TEST_F(MainWindowTest, TabCloseButtonClosesThatTabOnYesOnly)
{
    add();
    TestProjectWindow* second = add();
    add();
    QWidget* closeButton = pager()->tabBar()->tabButton(1, QTabBar::RightSide);
    ASSERT_NE(closeButton, nullptr);
    dialogs.answer(DialogAnswer::No);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    EXPECT_EQ(pager()->count(), 3);

    QPointer<TestProjectWindow> watched = second;
    dialogs.answer(DialogAnswer::Yes);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(tabTexts(), (QStringList{"2d or 3d project 1", "2d or 3d project 3"}));
    EXPECT_EQ(dialogs.texts(),
              QStringList(2, QStringLiteral("Are you sure to close current project ?")));
}

// close() returns false when the answer is No. The exit action with Yes hides the window, and
// allAnswered confirms both queued answers were used.
TEST_F(MainWindowTest, QuitAsksAndNoKeepsEverythingOpen)
{
    add();
    dialogs.answer(DialogAnswer::No);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(pager()->count(), 1);

    dialogs.answer(DialogAnswer::Yes);
    action("actExitApp")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialogs.texts(),
              QStringList(2, QStringLiteral("Are you sure to quit the application ?")));
    EXPECT_TRUE(dialogs.allAnswered());
}

// An empty name brings a warning and then the name dialog again, so two queued answers produce
// three texts. A Cancel later leaves the caption untouched.
TEST_F(MainWindowTest, EditPageTitleInsistsOnAName)
{
    window.EditPageTitle(); // no page: nothing shown
    EXPECT_TRUE(dialogs.shown().empty());

    add();
    TestProjectWindow* second = add();
    answerName(QString());
    answerName(QStringLiteral("Cursor set"));
    window.EditPageTitle();
    EXPECT_EQ(
        dialogs.texts(),
        (QStringList{"Name", "Text Field is Clear.Please, enter the name of project.", "Name"}));
    EXPECT_EQ(pager()->tabText(1), QStringLiteral("Cursor set"));
    EXPECT_EQ(pager()->tabToolTip(1), QStringLiteral("Cursor set"));
    EXPECT_EQ(second->title(), QStringLiteral("Cursor set"));

    answerName(QStringLiteral("Ignored"), false);
    window.EditPageTitle();
    EXPECT_EQ(pager()->tabText(1), QStringLiteral("Cursor set"));
    EXPECT_TRUE(dialogs.problems().isEmpty());
}

// The name dialog opens holding the current tab caption, and Return accepts it, so only the
// dialog's own title is recorded.
TEST_F(MainWindowTest, NameDialogStartsWithTheTabCaption)
{
    add();
    dialogs.answerDialog([](QDialog& dialog) {
        auto& name = static_cast<TfrmDialogName&>(dialog);
        EXPECT_EQ(name.text(), QStringLiteral("2d or 3d project 1"));
        QTest::keyClick(name.Edit1(), Qt::Key_Return); // Enter presses OK
    });
    window.EditPageTitle();
    EXPECT_EQ(dialogs.texts(), QStringList{"Name"});
}

// The first key press, with no project open, must do nothing. Each case then adds a page of its
// kind, which becomes active, and triggers both shortcuts once.
TEST_F(MainWindowTest, HotKeysGoToTheActiveProjectByKind)
{
    // Delete: 2D and 3D windows; Ctrl+D: 3D windows only; nothing for Easy 2D or no project.
    QTest::keyClick(&window, Qt::Key_Delete);
    struct Case {
        ProjectKind kind;
        int deletes, duplicates;
    };
    // Expected counts for each kind: 2D takes Delete only, 3D takes both, and Easy2D takes
    // neither.
    for (const Case& c : {Case{ProjectKind::Project2D, 1, 0}, Case{ProjectKind::Project3D, 1, 1},
                          Case{ProjectKind::Easy2D, 0, 0}}) {
        TestProjectWindow* project = add(c.kind);
        action("actSC_del")->trigger();
        action("actSC_dupli")->trigger();
        EXPECT_EQ(project->deletes, c.deletes);
        EXPECT_EQ(project->duplicates, c.duplicates);
    }
    EXPECT_EQ(action("actSC_del")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(action("actSC_dupli")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
}

// The quick-new menu has eight items. Item 7 gives size 255 as a custom size and item 0 gives 16
// as a fixed size, recorded in trigger order. Each item also runs actNew2d, so two triggers make
// two runs.
TEST_F(MainWindowTest, QuickNewDrivesTheNewProjectDialog)
{
    RecordingNewProjectDialog newProject;
    window.setNewProjectDialog([&newProject] { return &newProject; });
    int new2dRuns = 0;
    QObject::connect(action("actNew2d"), &QAction::triggered, [&] { ++new2dRuns; });
    const QList<QAction*> items = window.QuickNewMenu()->actions();
    ASSERT_EQ(items.size(), 8);
    items[7]->trigger(); // "255x255"
    items[0]->trigger(); // "16x16"
    ASSERT_EQ(newProject.sizes.size(), 2u);
    EXPECT_EQ(newProject.sizes[0], (QuickNewSize{255, QuickNewSize::Choice::CustomSize}));
    EXPECT_EQ(newProject.sizes[1], (QuickNewSize{16, QuickNewSize::Choice::FixedSize}));
    EXPECT_EQ(new2dRuns, 2);

    action("actNew2dDialog")->trigger();
    EXPECT_EQ(newProject.shown, 1);
}

// Checks the application menu's captions, the right-hand list and the New submenu, then runs two
// of the items and the 3D project action.
TEST_F(MainWindowTest, ApplicationMenuItems)
{
    RibbonApplicationMenu* menu = window.ribbon()->applicationMenu();
    // The captions as the menu's buttons show them ("&" marks the underlined letter).
    auto shown = [menu](const QList<QAction*>& items) {
        // An action contributes one caption for each menu button whose default action it is; an
        // action with no button adds nothing.
        QStringList captions;
        for (QAction* item : items) {
            for (QToolButton* button : menu->findChildren<QToolButton*>()) {
                if (button->defaultAction() == item)
                    captions << button->text();
            }
        }
        return captions;
    };
    EXPECT_EQ(shown(menu->items().mid(0, 8)),
              (QStringList{"&New", "&Open", "&Save", "Save &As", "Close Active Project",
                           "Close All opened projects", "Preferences", "Exit"}));
    // The desktop's recent files come after the eight, which keep their places.
    EXPECT_EQ(shown(menu->items().mid(8)), QStringList{"Recent Projects"});
    EXPECT_EQ(shown(menu->rightItems()), (QStringList{"2D Projects...", "3D Projects..."}));
    QStringList newCaptions;
    for (QAction* item : menu->items()[0]->menu()->actions())
        newCaptions << item->text();
    EXPECT_EQ(newCaptions,
              (QStringList{"2D Project...", "Easy 2D Project", "3D Project", "Quick New Project"}));
    EXPECT_TRUE(action("actAddEasy2D")->isEnabled());
    EXPECT_TRUE(action("actAddEasy2D")->isVisible());
    EXPECT_EQ(menu->rightTitle(), QStringLiteral("Open document type"));
    EXPECT_EQ(menu->rightItems().size(), 2);
    EXPECT_EQ(menu->rightItems()[0]->text(), QStringLiteral("2D Projects..."));
    EXPECT_EQ(menu->rightItems()[1]->text(), QStringLiteral("3D Projects..."));

    // Item 4 runs "Close Active Project"; item 6 shows the preferences.
    add();
    // Item 4 closes the page after Yes. Item 6's dialog is rejected, and its title is the last
    // text recorded.
    dialogs.answer(DialogAnswer::Yes);
    menu->items()[4]->trigger();
    EXPECT_EQ(pager()->count(), 0);
    dialogs.answerDialog([](QDialog& dialog) { dialog.reject(); });
    menu->items()[6]->trigger();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Program Preferences"));

    // "3D Project" adds a 3D page.
    action("actNew3d")->trigger();
    ASSERT_NE(window.ActiveProject(), nullptr);
    EXPECT_EQ(window.ActiveProject()->kind(), ProjectKind::Project3D);
}

// Triggering each theme's action must set the current theme, check its item and push the theme's
// ruler background to the open project. The total count of pushes is checked after the loop.
TEST_F(MainWindowTest, ThemesRestyleOpenProjects)
{
    TestProjectWindow* project = add();
    for (const ThemeEntry& entry : ColorThemes()) {
        QAction* item = window.findChild<QAction*>(QString::fromLatin1(entry.id));
        ASSERT_NE(item, nullptr) << entry.id;
        EXPECT_EQ(item->text(), entry.caption);
        item->trigger();
        EXPECT_EQ(window.CurrentTheme(), entry.theme);
        EXPECT_TRUE(item->isChecked());
        EXPECT_EQ(project->rulerColors.last(), ThemeColorsFor(entry.theme).rulerBackground);
    }
    EXPECT_EQ(project->rulerColors.size(), 9);
}

// Labels carrying their own style sheets must still take the theme's text and button colours after
// ApplyTheme, checked for every theme.
TEST_F(MainWindowTest, StyledTextInProjectsFollowsTheTheme)
{
    // Headings and captions styled by a style sheet, as the editors' panels have them.
    TestProjectWindow* project = add();
    auto* heading = new QLabel(QStringLiteral("Export"), project);
    heading->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    auto* caption = new QLabel(QStringLiteral("Preview (32x32)"), project);
    caption->setStyleSheet(QStringLiteral("QLabel { background: palette(button); }"));
    heading->show();
    caption->show();
    for (const ThemeEntry& entry : ColorThemes()) {
        SCOPED_TRACE(entry.id);
        window.ApplyTheme(entry.theme);
        const QPalette theme = ThemePalette(entry.theme);
        for (QLabel* label : {heading, caption}) {
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      theme.color(QPalette::WindowText));
            EXPECT_EQ(label->palette().color(QPalette::Button), theme.color(QPalette::Button));
        }
    }
}

// ContrastRatio is first checked on pairs with known results: black on white gives 21 and a colour
// against itself gives 1.
TEST(Themes, EveryThemeKeepsTextReadable)
{
    // The measure itself, on pairs whose ratios are known.
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21);
    EXPECT_DOUBLE_EQ(ContrastRatio(QColor("#3c3c3c"), QColor("#3c3c3c")), 1);
    EXPECT_NEAR(ContrastRatio(QColor("#777777"), Qt::white), 4.48, 0.01);

    for (const ThemeEntry& entry : ColorThemes()) {
        SCOPED_TRACE(entry.id);
        const QPalette p = ThemePalette(entry.theme);
        const ThemeColors c = ThemeColorsFor(entry.theme);
        // Text and surface pairs for each theme; every pair needs a ratio of at least 4.5, and the
        // message names the pair and both colours.
        const struct {
            const char* what;
            QColor text, surface;
        } pairs[] = {
            {"window text", p.color(QPalette::WindowText), p.color(QPalette::Window)},
            {"edit text", p.color(QPalette::Text), p.color(QPalette::Base)},
            {"button text", p.color(QPalette::ButtonText), p.color(QPalette::Button)},
            {"selected text", p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)},
            {"tool tip", p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipBase)},
            {"placeholder", p.color(QPalette::PlaceholderText), p.color(QPalette::Base)},
            {"secondary text", p.color(QPalette::PlaceholderText), p.color(QPalette::Window)},
            {"ribbon text, top", p.color(QPalette::ButtonText), c.ribbonTop},
            {"ribbon text, bottom", p.color(QPalette::ButtonText), c.ribbonBottom},
            {"ribbon group title", p.color(QPalette::PlaceholderText), c.ribbonBottom},
            {"application button", c.accentText, c.accent},
            {"ruler scale", c.rulerForeground, c.rulerBackground},
            {"status panel", p.color(QPalette::WindowText), c.panel},
        };
        for (const auto& pair : pairs)
            EXPECT_GE(ContrastRatio(pair.text, pair.surface), 4.5)
                << pair.what << ": " << pair.text.name().toStdString() << " on "
                << pair.surface.name().toStdString();
    }
}

// QColor::lightness runs from 0 to 255; each text and surface pair must be at least the given
// distance apart. Each theme's window colour is checked against the earlier ones before it is
// appended, so no two themes may share it.
TEST_F(MainWindowTest, ThemesAreDistinctAndReadable)
{
    QList<QColor> windows;
    for (const ThemeEntry& entry : ColorThemes()) {
        const QPalette palette = ThemePalette(entry.theme);
        const ThemeColors colors = ThemeColorsFor(entry.theme);
        // Lightness apart far enough for text to be read on each surface.
        auto contrast = [](const QColor& a, const QColor& b) {
            return std::abs(a.lightness() - b.lightness());
        };
        EXPECT_GE(contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window)),
                  100)
            << entry.id;
        EXPECT_GE(contrast(palette.color(QPalette::Text), palette.color(QPalette::Base)), 100)
            << entry.id;
        EXPECT_GE(
            contrast(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)),
            60)
            << entry.id;
        EXPECT_GE(contrast(colors.rulerForeground, colors.rulerBackground), 100) << entry.id;
        EXPECT_GE(contrast(palette.color(QPalette::ButtonText), colors.ribbonBottom), 90)
            << entry.id;
        EXPECT_FALSE(windows.contains(palette.color(QPalette::Window))) << entry.id;
        windows << palette.color(QPalette::Window);
    }
}

// Toggling hides the ribbon's pages and lowers its height. Choosing another page brings back the
// pages and the full height, and two more toggles end at the full height.
TEST_F(MainWindowTest, PageToolbarToggles)
{
    Ribbon* ribbon = window.ribbon();
    EXPECT_EQ(ribbon->ribbonHeight(), 122);
    action("actTogglePageToolbar")->trigger();
    EXPECT_EQ(ribbon->ribbonHeight(), 57);
    EXPECT_FALSE(ribbon->pagesVisible());
    ribbon->setCurrentPage(1); // another page brings the full height back
    EXPECT_EQ(ribbon->ribbonHeight(), 122);
    EXPECT_TRUE(ribbon->pagesVisible());
    action("actTogglePageToolbar")->trigger();
    action("actTogglePageToolbar")->trigger();
    EXPECT_EQ(ribbon->ribbonHeight(), 122);
}

// Status text goes to the message panel, and the status bar action shows and hides the panels in
// turn.
TEST_F(MainWindowTest, StatusBarAndStatusText)
{
    window.ShowStatusText(QStringLiteral("Scene saved"));
    EXPECT_EQ(window.StatusPanels()->panelText(PanelStatusBar::MessagePanel),
              QStringLiteral("Scene saved"));
    action("actStatusBar")->trigger();
    EXPECT_FALSE(window.StatusPanels()->isVisible());
    action("actStatusBar")->trigger();
    EXPECT_TRUE(window.StatusPanels()->isVisible());
}

// Three pages leave index 2 current. Prior moves to 1, then two more priors stop at 0 with no
// wrap, and Next moves back to 1.
TEST_F(MainWindowTest, PriorAndNextProject)
{
    add();
    add();
    add();
    action("actPriorProject")->trigger();
    EXPECT_EQ(pager()->currentIndex(), 1);
    action("actPriorProject")->trigger();
    action("actPriorProject")->trigger();
    EXPECT_EQ(pager()->currentIndex(), 0);
    action("actNextProject")->trigger();
    EXPECT_EQ(pager()->currentIndex(), 1);
}

// With the folder missing, the message names the full index path and the opener is never called.
// Once an empty index exists, it is opened once as a local file URL and no new dialog appears. The
// opener is reset afterwards.
TEST_F(MainWindowTest, HelpOpensTheIndexBesideTheProgram)
{
    // The test program has no help folder of its own; one is made for the second half.
    const QString index = HelpFolder() + QStringLiteral("/index.html");
    ASSERT_FALSE(QFileInfo::exists(HelpFolder()));
    QList<QUrl> opened;
    SetDesktopOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    action("actHelp")->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The help file \"%1\" is missing.").arg(index)});

    ASSERT_TRUE(QDir().mkpath(HelpFolder()));
    QFile file(index);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    action("actHelp")->trigger();
    QDir(HelpFolder()).removeRecursively();
    SetDesktopOpener({});
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(index)});
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// A window with no kinds registered adds nothing and returns null. instance() now points at this
// bare window, the one built most recently, even though the fixture's window is still alive.
TEST_F(MainWindowTest, UnknownKindsAddNothing)
{
    TForm1 bare;
    EXPECT_EQ(bare.AddProjectPage(ProjectKind::Project3D), nullptr);
    EXPECT_EQ(bare.PageCount(), 0);
    EXPECT_EQ(TForm1::instance(), &bare);
}

} // namespace
