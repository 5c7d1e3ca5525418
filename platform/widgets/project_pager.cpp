#include "platform/widgets/project_pager.h"

#include <QActionGroup>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

ProjectPager::ProjectPager(QWidget* parent) : QTabWidget(parent)
{
    setTabsClosable(true);
    setMovable(true);
    setDocumentMode(true);
    setElideMode(Qt::ElideRight);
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
    addTab(page, caption);
    return page;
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
