#include "platform/widgets/project_pager.h"

#include <QActionGroup>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A tab bar whose tabs keep enough of their caption to be told apart: Qt's own minimum leaves
// two characters, which makes "2d or 3d project 1" and "... 2" look the same.
class ProjectTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize minimumTabSizeHint(int index) const override
    {
        QSize hint = QTabBar::minimumTabSizeHint(index);
        const QString text = tabText(index);
        const int full = tabSizeHint(index).width();
        const int keep = ProjectPager::MinimumVisibleCharacters;
        if (text.size() <= keep)
            return {full, hint.height()};
        // Qt measures its minimum with one character each side of "..."; widen it by what
        // the kept characters need beyond that.
        const QFontMetrics metrics = fontMetrics();
        const QString shortest = text.left(1) + QStringLiteral("...") + text.right(1);
        const QString kept = text.left(keep / 2) + QChar(0x2026) + text.right(keep - keep / 2);
        const int extra = metrics.horizontalAdvance(kept) - metrics.horizontalAdvance(shortest);
        hint.setWidth(std::min(full, hint.width() + std::max(0, extra)));
        return hint;
    }
};

} // namespace

ProjectPager::ProjectPager(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new ProjectTabBar(this));
    setTabsClosable(true);
    setMovable(true);
    setDocumentMode(true);
    setElideMode(Qt::ElideMiddle);
    setUsesScrollButtons(true);
    listButton_ = new QToolButton(this);
    listButton_->setObjectName(QStringLiteral("PageListButton"));
    listButton_->setArrowType(Qt::DownArrow);
    listButton_->setAutoRaise(true);
    listButton_->setToolTip(tr("All pages"));
    listButton_->setPopupMode(QToolButton::InstantPopup);
    listMenu_ = new QMenu(listButton_);
    listButton_->setMenu(listMenu_);
    connect(listMenu_, &QMenu::aboutToShow, this, &ProjectPager::fillPageList);
    setCornerWidget(listButton_, Qt::TopRightCorner);
}

QWidget* ProjectPager::appendPage(const QString& caption)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    setTabToolTip(addTab(page, caption), caption);
    return page;
}

void ProjectPager::setPageCaption(int index, const QString& caption)
{
    setTabText(index, caption);
    setTabToolTip(index, caption);
}

void ProjectPager::setPageContent(QWidget* page, QWidget* content)
{
    content->setParent(page);
    page->layout()->addWidget(content);
}

QWidget* ProjectPager::pageContent(int index) const
{
    QWidget* page = widget(index);
    if (!page || !page->layout() || page->layout()->count() == 0)
        return nullptr;
    return page->layout()->itemAt(0)->widget();
}

void ProjectPager::freePage(int index)
{
    QWidget* page = widget(index);
    if (!page)
        return;
    removeTab(index);
    delete page;
}

void ProjectPager::fillPageList()
{
    listMenu_->clear();
    auto* group = new QActionGroup(listMenu_);
    for (int i = 0; i < count(); ++i) {
        QAction* item = listMenu_->addAction(tabText(i));
        item->setCheckable(true);
        item->setChecked(i == currentIndex());
        group->addAction(item);
        QWidget* page = widget(i);
        // Found by page, not index: tabs may have moved since the list was filled.
        connect(item, &QAction::triggered, this, [this, page] {
            const int index = indexOf(page);
            if (index >= 0)
                setCurrentIndex(index);
        });
    }
}
