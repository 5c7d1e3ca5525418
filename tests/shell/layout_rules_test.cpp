// Pure rules of the shell: quick-new captions, taskbar placement, project page names.
#include "shell/quick_new.h"
#include "shell/settings.h"
#include "shell/taskbar_placement.h"

#include <gtest/gtest.h>

namespace {

using Choice = QuickNewSize::Choice;

TEST(QuickNew, ReadsEveryMenuCaption)
{
    // Indexes follow the menu order: the last two captions choose a custom size, the rest a fixed
    // one.
    const std::vector<QuickNewSize> expected = {
        {16, Choice::FixedSize}, {24, Choice::FixedSize},  {32, Choice::FixedSize},
        {48, Choice::FixedSize}, {64, Choice::FixedSize},  {72, Choice::FixedSize},
        {128, Choice::CustomSize}, {255, Choice::CustomSize}};
    ASSERT_EQ(QuickNewCaptions().size(), qsizetype(expected.size()));
    for (qsizetype i = 0; i < QuickNewCaptions().size(); ++i)
        EXPECT_EQ(ParseQuickNewCaption(QuickNewCaptions()[i]), expected[i])
            << QuickNewCaptions()[i].toStdString();
    // 256x256 parses, as the next test shows, but it is not on the menu.
    EXPECT_FALSE(QuickNewCaptions().contains(QStringLiteral("256x256")));
}

TEST(QuickNew, CaptionForms)
{
    struct Case {
        const char* caption;
        std::optional<QuickNewSize> expected;
    };
    const Case cases[] = {
        {"  &255x255 ", QuickNewSize{255, Choice::CustomSize}}, // trimmed, "&" dropped
        {"1&6x16", QuickNewSize{16, Choice::FixedSize}},
        {"96x96", QuickNewSize{96, Choice::Unchanged}}, // not on the page: left as it is
        {"256x256", QuickNewSize{256, Choice::Unchanged}},
        {"x16", std::nullopt},
        {"big", std::nullopt},
        {"", std::nullopt},
    };
    // A caption is trimmed and its & dropped before it is read as a size. Sizes not on the page
    // come back Unchanged, while a missing number, a word or an empty caption give nullopt.
    for (const Case& c : cases)
        EXPECT_EQ(ParseQuickNewCaption(QString::fromLatin1(c.caption)), c.expected) << c.caption;
}

TEST(TaskbarPlacement, FollowsTheTaskbarEdge)
{
    struct Case {
        const char* name;
        EdgeRect taskbar;
        QRect expected;
    };
    // current is the expected result for the centred case, so it must differ from every other
    // expected rectangle.
    const QRect current(10, 20, 932, 668);
    // EdgeRect reads as left, top, right, bottom: the bottom bar {0, 728, 1024, 768} is 40 high.
    // Each expected window fills the 1024 by 768 screen minus the bar; for example, a 60-wide left
    // bar gives x 60 and width 964.
    const Case cases[] = {
        {"left, 60 wide", {0, 0, 60, 768}, QRect(60, 0, 964, 768)},
        {"bottom, 40 high", {0, 728, 1024, 768}, QRect(0, 0, 1024, 728)},
        {"top, 30 high", {0, 0, 1024, 30}, QRect(0, 30, 1024, 738)},
        {"right, 60 wide", {964, 0, 1024, 768}, QRect(0, 0, 964, 768)},
        // A vertical bar whose left edge sits exactly in the middle leaves the window alone.
        {"centred", {512, 0, 572, 768}, current},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceBesideTaskbar(c.taskbar, 1024, 768, current), c.expected) << c.name;
}

TEST(TaskbarPlacement, TaskbarIsWhatTheAvailableAreaLeavesOut)
{
    const QRect screen(0, 0, 1024, 768);
    EXPECT_EQ(TaskbarRect(screen, QRect(60, 0, 964, 768)), (EdgeRect{0, 0, 60, 768}));
    EXPECT_EQ(TaskbarRect(screen, QRect(0, 0, 1024, 728)), (EdgeRect{0, 728, 1024, 768}));
    EXPECT_EQ(TaskbarRect(screen, QRect(0, 30, 1024, 738)), (EdgeRect{0, 0, 1024, 30}));
    EXPECT_EQ(TaskbarRect(screen, QRect(0, 0, 964, 768)), (EdgeRect{964, 0, 1024, 768}));
    // When the available area is the whole screen, there is no taskbar.
    EXPECT_EQ(TaskbarRect(screen, screen), std::nullopt);
    // A second screen to the right: coordinates are the screen's own.
    EXPECT_EQ(TaskbarRect(QRect(1024, 0, 800, 600), QRect(1024, 0, 800, 560)),
              (EdgeRect{0, 560, 800, 600}));
}

TEST(ProjectPageName, ReplacesTheFirstNumMarkInAnyCase)
{
    struct Case {
        const char* format;
        int openPages;
        const char* expected;
    };
    const Case cases[] = {
        {"2d or 3d project [num]", 2, "2d or 3d project 3"},
        {"Icon [NUM] test", 1, "Icon 2 test"},
        {"[Num]-[num]", 0, "1-[num]"},
        {"Plain name", 5, "Plain name"},
        {"", 0, ""},
    };
    // The first [num], in any letter case, becomes openPages + 1 (two open pages give 3); later
    // marks stay as written.
    for (const Case& c : cases)
        EXPECT_EQ(ProjectPageName(QString::fromLatin1(c.format), c.openPages),
                  QString::fromLatin1(c.expected))
            << c.format;
}

} // namespace

TEST(WindowPlacement, RememberedRectangleFitsOnAScreenThatExists)
{
    // A primary screen of 1024 by 728 at the origin, and a second one of 800 by 600 to its right,
    // whose right edge is at 1824.
    const QList<QRect> screens = {QRect(0, 0, 1024, 728), QRect(1024, 0, 800, 600)};
    struct Case {
        const char* name;
        // qint64 fields let the cases pass values at and beyond the int range.
        qint64 left, top, width, height;
        QRect expected;
    };
    // A window mostly on one screen is shifted inside it: 1500 + 400 passes 1824, so left becomes
    // 1824 - 400 = 1424. A window that is too large is cut to the primary screen. One near no
    // screen goes to the primary, here at x 1024 - 500 = 524 and y 0. Width and height below 1
    // become 1.
    const Case cases[] = {
        {"fits", 10, 20, 932, 668, QRect(10, 20, 932, 668)},
        {"mostly on the second screen", 1500, 100, 400, 300, QRect(1424, 100, 400, 300)},
        {"larger than the screen", 0, 0, 2147483647, 2147483647, QRect(0, 0, 1024, 728)},
        {"far away: the primary screen", 2147483647, -2147483647 - 1LL, 500, 400,
         QRect(524, 0, 500, 400)},
        {"off the left edge", -300, 100, 500, 400, QRect(0, 100, 500, 400)},
        {"no size", 10, 20, 0, -5, QRect(10, 20, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitOnScreens(c.left, c.top, c.width, c.height, screens), c.expected) << c.name;
}
