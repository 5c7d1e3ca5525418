// Ribbon, project pager, status bar and colour swatch.
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(Ribbon, PagesGroupsAndTheApplicationMenu)
{
    Ribbon ribbon;
    ribbon.show();
    QAction open(QStringLiteral("Open Project..."));
    open.setIconText(QStringLiteral("Open"));
    RibbonPage* file = ribbon.addPage(QStringLiteral("File"));
    ribbon.addPage(QStringLiteral("View"));
    // The tool button that addAction returns shows the action's icon text "Open", not its full
    // menu text.
    QToolButton* button = file->addGroup(QStringLiteral("Project"))->addAction(&open);
    EXPECT_EQ(button->text(), QStringLiteral("Open"));
    EXPECT_EQ(ribbon.pageCount(), 2);
    EXPECT_EQ(file->groups()[0]->title(), QStringLiteral("Project"));

    // Moving to page 1 must emit currentPageChanged exactly once.
    QSignalSpy pageChanges(&ribbon, &Ribbon::currentPageChanged);
    ribbon.setCurrentPage(1);
    EXPECT_EQ(ribbon.currentPage(), 1);
    EXPECT_EQ(pageChanges.size(), 1);

    QAction hidden(QStringLiteral("Hidden"));
    hidden.setVisible(false);
    QAction exit(QStringLiteral("Exit"));
    int exits = 0;
    QObject::connect(&exit, &QAction::triggered, [&] { ++exits; });
    ribbon.applicationMenu()->addItem(&hidden);
    ribbon.applicationMenu()->addItem(&exit);
    QTest::mouseClick(ribbon.applicationButton(), Qt::LeftButton);
    EXPECT_TRUE(ribbon.applicationMenu()->isVisible());
    // The application menu gets one QToolButton child per added action, including the invisible
    // one, whose button stays hidden.
    const QList<QToolButton*> items = ribbon.applicationMenu()->findChildren<QToolButton*>();
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items[0]->isVisible());
    // Clicking the Exit button triggers its action, which the lambda counts, and closes the menu.
    QTest::mouseClick(items[1], Qt::LeftButton);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(ribbon.applicationMenu()->isVisible()); // a chosen item closes the menu
}

TEST(Ribbon, LowHeightShowsOnlyTheTabs)
{
    Ribbon ribbon;
    ribbon.addPage(QStringLiteral("File"));
    ribbon.show();
    // With one page, the ribbon shows at 122 pixels. At 57 only the tab row fits, so the pages are
    // hidden, and going back to 122 shows them again.
    EXPECT_EQ(ribbon.height(), 122);
    ribbon.setRibbonHeight(57);
    EXPECT_EQ(ribbon.height(), 57);
    EXPECT_FALSE(ribbon.pagesVisible());
    ribbon.setRibbonHeight(122);
    EXPECT_TRUE(ribbon.pagesVisible());
}

TEST(ProjectPager, ClosesOnlyWhenTheOwnerSaysSo)
{
    ProjectPager pager;
    pager.show();
    // The QPointer lets the check after freePage see that the label was deleted.
    QPointer<QLabel> content = new QLabel(QStringLiteral("one"));
    pager.setPageContent(pager.appendPage(QStringLiteral("First")), content);
    pager.setPageContent(pager.appendPage(QStringLiteral("Second")), new QLabel);
    EXPECT_TRUE(pager.tabsClosable());
    EXPECT_TRUE(pager.isMovable());
    EXPECT_EQ(pager.pageContent(0), content.data());

    QSignalSpy requests(&pager, &QTabWidget::tabCloseRequested);
    // The close button sits on the right side of the first tab.
    QTest::mouseClick(pager.tabBar()->tabButton(0, QTabBar::RightSide), Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0][0].toInt(), 0);
    EXPECT_EQ(pager.count(), 2); // the request alone closes nothing

    // freePage removes the tab and deletes its content, which is why the guarded pointer becomes
    // null.
    pager.freePage(0);
    EXPECT_EQ(pager.count(), 1);
    EXPECT_TRUE(content.isNull());
}

TEST(ProjectPager, PageListFollowsMovedTabs)
{
    ProjectPager pager;
    pager.show();
    for (const char* caption : {"A", "B", "C"})
        pager.setPageContent(pager.appendPage(QString::fromLatin1(caption)), new QLabel);
    QMenu* list = pager.pageListButton()->menu();
    // The page list is built when its menu is about to show, so emitting aboutToShow by hand fills
    // it in tab order. The current tab's item is the checked one.
    emit list->aboutToShow();
    QStringList captions;
    for (QAction* item : list->actions())
        captions << item->text();
    EXPECT_EQ(captions, (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(list->actions()[2]->isChecked() == (pager.currentIndex() == 2));

    pager.tabBar()->moveTab(2, 0); // now C, A, B
    // The list was built before the move, so its second item still names B. Triggering it must
    // select B at its new index 2, not whatever tab now sits at index 1.
    list->actions()[1]->trigger(); // "B" as listed before the move
    EXPECT_EQ(pager.tabText(pager.currentIndex()), QStringLiteral("B"));
}

TEST(ProjectPager, ManyTabsScrollRatherThanShrinkToStubs)
{
    ProjectPager pager;
    pager.resize(500, 200);
    pager.show();
    QStringList names;
    for (int i = 1; i <= 12; ++i) {
        names << QStringLiteral("2d or 3d project %1").arg(i);
        pager.setPageContent(pager.appendPage(names.last()), new QLabel);
    }
    // A caption changed after creation must still show in full in both the tab text and the tool
    // tip.
    names[4] = QStringLiteral("a renamed project with a long name.o2d");
    pager.setPageCaption(4, names[4]);
    QCoreApplication::processEvents();

    // The width of the twelve-character elided sample, measured in the bar's own font, sets the
    // smallest width a tab may take.
    QTabBar* bar = pager.tabBar();
    // Room for about a dozen characters, whatever the font.
    const int dozen = bar->fontMetrics().horizontalAdvance(QStringLiteral("2d or…ject 1"));
    for (int i = 0; i < pager.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pager.tabText(i), names[i]);
        EXPECT_EQ(pager.tabToolTip(i), names[i]);
        EXPECT_GE(bar->tabRect(i).width(), dozen);
    }
    int scrollButtons = 0;
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        scrollButtons += button->isVisible() ? 1 : 0;
    // Twelve long captions in 500 pixels make the bar show its two scroll buttons instead of
    // squeezing the tabs.
    EXPECT_EQ(scrollButtons, 2);
}

TEST(PanelStatusBar, SixPanelsWithClockDateAndLocks)
{
    PanelStatusBar bar;
    // Injecting the clock and the lock-key reader fixes the clock, date and lock panels to known
    // values.
    bar.setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2)); });
    bar.setLockKeyReader([] { return LockKeyState{true, false, std::nullopt}; });
    // These are the fixed panel widths in pixels, in panel order.
    const int widths[6] = {70, 500, 50, 50, 90, 50};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bar.panel(i)->width(), widths[i]) << i;
    // Time shows as zero-padded hours, minutes and seconds, and the date as month/day/year.
    EXPECT_EQ(bar.panelText(PanelStatusBar::ClockPanel), QStringLiteral("09:05:02"));
    EXPECT_EQ(bar.panelText(PanelStatusBar::DatePanel), QStringLiteral("03/07/2024"));
    // Only the caps panel is lit. Scroll reads as off, and num, whose state is std::nullopt, shows
    // the same as off.
    EXPECT_TRUE(bar.panel(PanelStatusBar::CapsPanel)->isEnabled());
    EXPECT_FALSE(bar.panel(PanelStatusBar::ScrollPanel)->isEnabled());
    EXPECT_FALSE(bar.panel(PanelStatusBar::NumPanel)->isEnabled()); // unknown shows unlit
    bar.setPanelText(PanelStatusBar::MessagePanel, QStringLiteral("<b>not markup</b>"));
    // The message panel uses plain text, so the tags are shown literally instead of making the
    // text bold.
    EXPECT_EQ(bar.panel(PanelStatusBar::MessagePanel)->textFormat(), Qt::PlainText);
}

TEST(ColorSwatch, ClickChoosesAColourThroughTheDialogService)
{
    ScriptedDialogService script;
    // While the guard lives, the colour dialog requests go to the script instead of a real dialog.
    DialogServiceGuard guard(script);
    ColorSwatch swatch;
    swatch.show();
    QSignalSpy picks(&swatch, &ColorSwatch::colorPicked);
    swatch.setColor(QColor(1, 2, 3)); // from code: no signal
    // The first click is cancelled, so the colour stays (1, 2, 3). The second click is answered,
    // so the colour changes and colorPicked fires once.
    script.cancelChoice();
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(swatch.color(), QColor(1, 2, 3));
    script.answerColor(QColor(200, 100, 50));
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(swatch.color(), QColor(200, 100, 50));
    ASSERT_EQ(picks.size(), 1);
    // Both dialog requests carried the current colour as #010203, because the cancelled pick left
    // it unchanged.
    EXPECT_EQ(script.texts(), (QStringList{"#010203", "#010203"}));
}

} // namespace
