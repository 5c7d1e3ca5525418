/*
 * Lays out the bar as a header row (the active caption and a menu button), a stack of scrolled
 * panels and a column of checkable buttons. A panel's index is its position in panels_, its page
 * in the stack and its button id. AddPanel appends to all three at once, so they stay in step.
 * SetActivePanel alone moves the stack, header and checked button together, whether it is reached
 * from a button, a menu item or a caller. The size hints widen to the widest panel plus a scroll
 * bar.
 */
#include "platform/widgets/navigation_bar.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

NavigationPanel::NavigationPanel(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(2);
    // The trailing stretch keeps sections packed at the top; AddSection inserts before it, so it
    // stays the last item.
    layout_->addStretch(1);
}

QWidget* NavigationPanel::AddSection(const QString& caption)
{
    auto* header = new QLabel(caption, this);
    header->setObjectName(QStringLiteral("SectionHeader"));
    header->setStyleSheet(QStringLiteral("QLabel#SectionHeader { font-weight: bold; "
                                         "border-bottom: 1px solid palette(mid); padding: 2px; }"));
    auto* section = new QWidget(this);
    // The accessible name is also the key that Section() matches against the caption.
    section->setAccessibleName(caption);
    auto* sectionLayout = new QVBoxLayout(section);
    sectionLayout->setContentsMargins(6, 2, 4, 4);
    sectionLayout->setSpacing(2);
    // Before the closing stretch.
    layout_->insertWidget(layout_->count() - 1, header);
    layout_->insertWidget(layout_->count() - 1, section);
    sections_ << section;
    return section;
}

QWidget* NavigationPanel::Section(const QString& caption) const
{
    // This is a linear search: with duplicate captions the first section added wins, and null
    // means no match.
    for (QWidget* section : sections_) {
        if (section->accessibleName() == caption)
            return section;
    }
    return nullptr;
}

void NavigationPanel::SetLastSectionStretches(bool stretch)
{
    if (sections_.isEmpty())
        return;
    // The spare height goes to either the last section or the closing stretch, never both; false
    // restores the original packing.
    layout_->setStretchFactor(sections_.last(), stretch ? 1 : 0);
    layout_->setStretch(layout_->count() - 1, stretch ? 0 : 1);
}

NavigationBar::NavigationBar(QWidget* parent)
    : QFrame(parent), header_(new QLabel(this)), stack_(new QStackedWidget(this)),
      buttons_(new QVBoxLayout), buttonGroup_(new QButtonGroup(this)),
      menuButton_(new QToolButton(this)), menu_(new QMenu(this))
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);

    auto* top = new QHBoxLayout;
    header_->setObjectName(QStringLiteral("NavigationHeader"));
    header_->setStyleSheet(QStringLiteral("QLabel#NavigationHeader { font-weight: bold; "
                                          "padding: 3px; }"));
    top->addWidget(header_, 1);
    menuButton_->setObjectName(QStringLiteral("NavigationMenuButton"));
    menuButton_->setArrowType(Qt::DownArrow);
    menuButton_->setAutoRaise(true);
    menuButton_->setToolTip(QStringLiteral("Panels"));
    top->addWidget(menuButton_);
    layout->addLayout(top);
    layout->addWidget(stack_, 1);
    buttons_->setSpacing(1);
    layout->addLayout(buttons_);

    buttonGroup_->setExclusive(true);
    // The id passed is the one given in AddPanel, which is the panel's index.
    connect(buttonGroup_, &QButtonGroup::idClicked, this, &NavigationBar::SetActivePanel);
    // The menu opens where the mouse is.
    connect(menuButton_, &QToolButton::clicked, this, [this] { menu_->popup(QCursor::pos()); });
}

NavigationPanel* NavigationBar::AddPanel(const QString& caption)
{
    // A panel taller than the bar scrolls, so its sections never push the window past the
    // screen; it is never narrower than its widest control (minimumSizeHint below).
    auto* scroll = new QScrollArea(stack_);
    scroll->setFrameShape(QFrame::NoFrame);
    // The panel is resized to fill the viewport and scrolls only when it is taller than its
    // minimum.
    scroll->setWidgetResizable(true);
    // There is no horizontal bar; PanelsWidth instead reserves the width of the vertical bar.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel is made without a parent; setWidget reparents it into the scroll area.
    auto* panel = new NavigationPanel(caption);
    scroll->setWidget(panel);
    stack_->addWidget(scroll);
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons_->addWidget(button);
    // The id is taken before appending, so the first panel gets 0, matching its stack and list
    // index.
    buttonGroup_->addButton(button, panels_.size());
    panels_ << panel;
    // Only the first panel activates itself; later panels leave the current one shown.
    if (panels_.size() == 1)
        SetActivePanel(0);
    return panel;
}

int NavigationBar::ActivePanelIndex() const
{
    // -1 with no panels, which makes ActivePanel() null through QList::value.
    return panels_.isEmpty() ? -1 : stack_->currentIndex();
}

void NavigationBar::SetActivePanel(int index)
{
    // Out-of-range indexes, including -1, are ignored.
    if (index < 0 || index >= panels_.size())
        return;
    // The header and button are refreshed every time, but the signal fires only on a change;
    // clicking the active button emits nothing.
    const bool changed = stack_->currentIndex() != index;
    stack_->setCurrentIndex(index);
    header_->setText(panels_[index]->Caption());
    if (QAbstractButton* button = buttonGroup_->button(index))
        button->setChecked(true);
    if (changed)
        emit ActivePanelChanged(index);
}

int NavigationBar::PanelsWidth(bool minimum) const
{
    int widest = 0;
    for (const NavigationPanel* panel : panels_) {
        const QSize hint = minimum ? panel->minimumSizeHint() : panel->sizeHint();
        widest = std::max(widest, hint.width());
    }
    // The vertical bar's width is always added, since any panel may need it. For example, a widest
    // panel of 180, a bar of 16 and margins of 2 on each side give 200.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QMargins m = contentsMargins() + layout()->contentsMargins();
    return widest + bar + m.left() + m.right();
}

QSize NavigationBar::minimumSizeHint() const
{
    // Header, buttons and a few lines of the active panel; the rest scrolls.
    const QSize frame = QFrame::minimumSizeHint();
    // The frame's own minimum already covers the header and buttons; three text lines are added so
    // the panel keeps some visible height.
    return {std::max(frame.width(), PanelsWidth(true)),
            frame.height() + 3 * fontMetrics().height()};
}

QSize NavigationBar::sizeHint() const
{
    const QSize frame = QFrame::sizeHint();
    // The height stays the frame's own, so a tall panel scrolls instead of making the bar ask for
    // its full height.
    return {std::max(frame.width(), PanelsWidth(false)), frame.height()};
}

void NavigationBar::BuildPanelMenu()
{
    // Clearing first lets the menu be rebuilt after more panels are added without duplicating
    // items.
    menu_->clear();
    for (int i = 0; i < panels_.size(); ++i) {
        QAction* item = menu_->addAction(panels_[i]->Caption());
        // i is captured by value; it stays valid because panels are only ever appended.
        connect(item, &QAction::triggered, this, [this, i] { SetActivePanel(i); });
    }
}
