// The studio on a small screen: the 2D window fits 1024 x 768 without growing the main
// window, and its texts show whole at this system's fonts.
#include "platform/widgets/spin_edit.h"
#include "tests/editor2d/studio_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

class StudioLayoutTest : public StudioFixture {};

const QSize SmallScreen(1024, 768);

// Every text of the window's controls that a user reads, with the space it has.
void ExpectTextsShowWhole(QWidget* area)
{
    // Only check boxes and radio buttons are compared with their size hint. Hidden buttons and
    // buttons without text are skipped.
    for (QAbstractButton* button : area->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(area) || button->text().isEmpty())
            continue;
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
    }
    for (QLabel* label : area->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(area) || label->text().isEmpty())
            continue;
        const QFontMetrics metrics(label->font());
        // Each line of a label, split at '\n', must fit the label's contents width.
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width())
                << line.toStdString();
        // With flags 0 the bounding box breaks lines only at '\n', so its height is the label's
        // whole text, which must fit the contents height.
        const QRect lines = metrics.boundingRect(QRect(0, 0, 4096, 4096), 0, label->text());
        EXPECT_LE(lines.height(), label->contentsRect().height()) << label->text().toStdString();
    }
}

TEST_F(StudioLayoutTest, NewProjectsKeepTheMainWindowWithinASmallScreen)
{
    const QSize before = window.size();
    // For each size, the quick-new project must leave the window's height unchanged and its width
    // at most the larger of its starting width and 1024.
    for (const char* size : {"16x16", "32x32", "48x48"}) {
        SCOPED_TRACE(size);
        TForm2d* form = quickNew(QString::fromLatin1(size));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(window.height(), before.height()) << "the window did not grow";
        EXPECT_LE(window.width(), std::max(before.width(), SmallScreen.width()));
        // Title bar and taskbar take their share of the screen too.
        EXPECT_LE(window.minimumSizeHint().width(), SmallScreen.width());
        // With 80 pixels held back, the minimum height may be at most 768 - 80 = 688.
        EXPECT_LE(window.minimumSizeHint().height(), SmallScreen.height() - 80);
    }
}

TEST_F(StudioLayoutTest, NavigationPanelsShowTheirTextsWhole)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    NavigationBar* bar = form->AdvNavBar1();
    for (int i = 0; i < bar->PanelCount(); ++i) {
        SCOPED_TRACE(bar->Panel(i)->Caption().toStdString());
        // Each panel is activated and events are processed, so it is laid out before it is
        // measured.
        bar->SetActivePanel(i);
        QCoreApplication::processEvents();
        ExpectTextsShowWhole(bar->Panel(i));
    }
}

TEST_F(StudioLayoutTest, CommandPagesShowTheirCaptionsWhole)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    QTabWidget* pages = form->ToolPage();
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(pages->tabText(i).toStdString());
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        ExpectTextsShowWhole(pages->widget(i));
    }
}

TEST_F(StudioLayoutTest, SpinEditsShowTheirValueWithItsUnit)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    // Page 1 is shown and events are processed, so its controls are laid out before they are
    // measured.
    form->ToolPage()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    for (const char* name : {"BMSpinEdit2", "BMSpinEdit4", "BMSpinEdit8"}) {
        SCOPED_TRACE(name);
        auto* edit = form->findChild<SpinEdit*>(name);
        ASSERT_NE(edit, nullptr);
        // The maximum value gives the longest text; the inner line edit's text, unit included,
        // must fit its width.
        edit->setValue(edit->maximum());
        auto* text = edit->findChild<QLineEdit*>();
        const QFontMetrics metrics(text->font());
        EXPECT_LE(metrics.horizontalAdvance(text->text()), text->contentsRect().width())
            << text->text().toStdString();
    }
}

TEST_F(StudioLayoutTest, NavigationEntriesStayApartAtTheSmallestWindow)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    window.resize(1, 1); // kept at its minimum size
    QCoreApplication::processEvents();
    std::vector<QRect> entries;
    for (QToolButton* button : form->AdvNavBar1()->findChildren<QToolButton*>()) {
        // Only checkable tool buttons whose parent is the bar itself count as entries, and four
        // are expected.
        if (button->isCheckable() && button->parentWidget() == form->AdvNavBar1())
            entries.push_back(button->geometry());
    }
    ASSERT_EQ(entries.size(), 4u);
    // Sorted by top edge, each entry must be at least one text line high and start below the
    // bottom of the entry above. The last one must end inside the bar.
    std::sort(entries.begin(), entries.end(),
              [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_GE(entries[i].height(), QFontMetrics(form->font()).height());
        if (i > 0) {
            EXPECT_GT(entries[i].top(), entries[i - 1].bottom());
        }
    }
    EXPECT_LE(entries.back().bottom(), form->AdvNavBar1()->height());
}

TEST_F(StudioLayoutTest, NewProjectDialogShowsBothPageNamesWhole)
{
    dialog->show();
    QCoreApplication::processEvents();
    QTabBar* tabs = dialog->PageControl()->tabBar();
    ASSERT_EQ(tabs->count(), 2);
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        // Each tab name must be narrower than its tab, and the tab must lie within the bar.
        // Together with no visible scroll arrows, this means both names show without scrolling.
        EXPECT_LT(QFontMetrics(tabs->font()).horizontalAdvance(tabs->tabText(i)),
                  tabs->tabRect(i).width());
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)));
    }
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible()) << "no scroll arrows";
}

} // namespace
