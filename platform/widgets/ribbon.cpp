/*
 * Builds a tabbed command ribbon from plain Qt widgets: a top row holding the application button,
 * a quick-access toolbar and a tab bar, with a stack of pages below. Each tab index matches the
 * page at the same index in the stack, because addPage adds both together and the tab bar's
 * currentChanged drives the stack. Pages hold captioned groups of large tool buttons, and the
 * application button opens a popup frame with two columns of item buttons. Every generated button
 * follows its action's visibility. The ribbon's height decides whether the page stack is shown at
 * all.
 */
#include "platform/widgets/ribbon.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Pages need this much height besides the tab row; below it the ribbon shows only tabs.
constexpr int pagesThreshold = 90;

// The application button: an accent-coloured rounded label in bold, the same in every state.
// Painted here rather than by a style sheet, which costs the start a style sheet engine.
class ApplicationButton : public QToolButton {
public:
    explicit ApplicationButton(QWidget* parent) : QToolButton(parent)
    {
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }

    void setColors(const QColor& background, const QColor& text, const QColor& border)
    {
        background_ = background;
        text_ = text;
        border_ = border;
        update();
    }

    // Width is the text advance plus 16 pixels on each side plus one for the border; height is the
    // font height plus 3 on top and 3 below.
    QSize sizeHint() const override
    {
        // The text with room on either side, the border included, as the ribbon has always
        // had it.
        return {fontMetrics().horizontalAdvance(text()) + 2 * padding + 1,
                fontMetrics().height() + 2 * (2 + 1)};
    }

    // Returning the full hint keeps a layout from squeezing the label into a clipped text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(border_);
        painter.setBrush(background_);
        // Insetting by half a pixel puts the one-pixel pen on pixel centres, so the antialiased
        // border stays inside the widget instead of being cut at its edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(text_);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    static constexpr int padding = 16;
    static constexpr qreal radius = 4;
    // Until setColors is called, the button takes its colours from the palette it has at
    // construction.
    QColor background_ = palette().color(QPalette::Button);
    QColor text_ = palette().color(QPalette::ButtonText);
    QColor border_ = palette().color(QPalette::Mid);
};

// QAction::changed fires for any change to the action, so the button re-reads visibility each
// time. The button is the connection's context, so the connection ends when the button is
// destroyed.
void followVisibility(QToolButton* button, QAction* action)
{
    button->setVisible(action->isVisible());
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setVisible(action->isVisible()); });
}

} // namespace

RibbonGroup::RibbonGroup(const QString& title, QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 2, 3, 1);
    column->setSpacing(1);
    // The buttons row gets stretch 1 and the caption none, so the caption keeps its own height at
    // the bottom and the buttons take the rest.
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(2);
    column->addLayout(buttons_, 1);
    title_ = new QLabel(title, this);
    title_->setAlignment(Qt::AlignCenter);
    title_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(title_);
}

QString RibbonGroup::title() const
{
    return title_->text();
}

QToolButton* RibbonGroup::addAction(QAction* action)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    // Expanding vertically lets every large button fill the group's full height, so buttons of
    // different text lengths line up.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // InstantPopup opens the action's menu on a plain click rather than needing the arrow part.
    if (action->menu())
        button->setPopupMode(QToolButton::InstantPopup);
    followVisibility(button, action);
    buttons_->addWidget(button);
    return button;
}

void RibbonGroup::addWidget(QWidget* widget)
{
    buttons_->addWidget(widget);
}

RibbonPage::RibbonPage(QWidget* parent) : QWidget(parent)
{
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(3);
    // The trailing stretch pushes the groups to the left. addGroup inserts before it at count() -
    // 1 to keep it last.
    layout_->addStretch(1);
}

RibbonGroup* RibbonPage::addGroup(const QString& title)
{
    auto* group = new RibbonGroup(title, this);
    // With N groups the layout holds N + 1 items, so index count() - 1 places the new group after
    // the others and before the stretch.
    layout_->insertWidget(layout_->count() - 1, group);
    groups_ << group;
    return group;
}

// Qt::Popup makes the frame a top-level popup that closes when the user clicks outside it.
RibbonApplicationMenu::RibbonApplicationMenu(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("ApplicationMenu"));
    setFrameShape(QFrame::StyledPanel);
    auto* columns = new QHBoxLayout(this);
    left_ = new QVBoxLayout;
    left_->setSpacing(1);
    setMinimumWidth(360);
    columns->addLayout(left_);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    columns->addWidget(line);
    right_ = new QVBoxLayout;
    rightTitle_ = new QLabel(this);
    QFont bold = rightTitle_->font();
    bold.setBold(true);
    rightTitle_->setFont(bold);
    right_->addWidget(rightTitle_);
    right_->addStretch(1);
    columns->addLayout(right_);
    // The left column's stretch is added last, so addItem can insert buttons before it and they
    // stack from the top.
    left_->addStretch(1);
}

QToolButton* RibbonApplicationMenu::makeButton(QAction* action)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // For a submenu, the popup closes once an entry of that menu is chosen rather than when the
    // button opens it. For a plain action, it closes when the action fires.
    if (QMenu* menu = action->menu()) {
        button->setPopupMode(QToolButton::InstantPopup);
        connect(menu, &QMenu::triggered, this, &QWidget::hide);
    } else {
        connect(action, &QAction::triggered, this, &QWidget::hide);
    }
    followVisibility(button, action);
    return button;
}

void RibbonApplicationMenu::addItem(QAction* action)
{
    left_->insertWidget(left_->count() - 1, makeButton(action), 0, Qt::AlignLeft);
    items_ << action;
}

void RibbonApplicationMenu::setRightTitle(const QString& title)
{
    rightTitle_->setText(title);
}

QString RibbonApplicationMenu::rightTitle() const
{
    return rightTitle_->text();
}

void RibbonApplicationMenu::addRightItem(QAction* action)
{
    // The right column holds the title label first and the stretch last, so inserting at count() -
    // 1 places each new item under the title and earlier items.
    right_->insertWidget(right_->count() - 1, makeButton(action), 0, Qt::AlignLeft);
    rightItems_ << action;
}

void RibbonApplicationMenu::popup(const QPoint& globalPos)
{
    // adjustSize first lets the popup resize to fit any items added since it was last shown.
    adjustSize();
    move(globalPos);
    show();
}

Ribbon::Ribbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ribbon"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 1, 2, 1);
    rows->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    appButton_ = new ApplicationButton(this);
    appButton_->setObjectName(QStringLiteral("ApplicationButton"));
    appButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    appButton_->setText(QStringLiteral("Orlanda"));
    appButton_->setAutoRaise(false);
    appButton_->setFixedHeight(24);
    appMenu_ = new RibbonApplicationMenu(this);
    connect(appButton_, &QToolButton::clicked, this,
            [this] { appMenu_->popup(appButton_->mapToGlobal(QPoint(0, appButton_->height()))); });
    top->addWidget(appButton_);

    quickAccess_ = new QToolBar(this);
    quickAccess_->setObjectName(QStringLiteral("QuickAccessBar"));
    quickAccess_->setIconSize(QSize(16, 16));
    quickAccess_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(quickAccess_);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("RibbonTabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    top->addWidget(tabs_, 1);
    rows->addLayout(top);

    pages_ = new QStackedWidget(this);
    rows->addWidget(pages_, 1);
    // This is the only link between tabs and pages. It relies on the tab bar and the stack holding
    // the same number of entries in the same order.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        pages_->setCurrentIndex(index);
        emit currentPageChanged(index);
    });
    // 122 is above pagesThreshold, so a new ribbon starts with its pages shown.
    setRibbonHeight(122);
}

void Ribbon::setApplicationButtonColors(const QColor& background, const QColor& text,
                                        const QColor& border)
{
    // The cast holds because the constructor always creates appButton_ as an ApplicationButton.
    static_cast<ApplicationButton*>(appButton_)->setColors(background, text, border);
}

RibbonPage* Ribbon::addPage(const QString& title)
{
    auto* page = new RibbonPage(pages_);
    // The page is added before its tab. Adding the first tab makes it current and emits
    // currentChanged, and the slot then finds the page already at that index.
    pages_->addWidget(page);
    tabs_->addTab(title);
    return page;
}

int Ribbon::pageCount() const
{
    return pages_->count();
}

RibbonPage* Ribbon::page(int index) const
{
    // QStackedWidget::widget returns null for an index out of range, so this returns null there as
    // well.
    return qobject_cast<RibbonPage*>(pages_->widget(index));
}

QString Ribbon::pageTitle(int index) const
{
    return tabs_->tabText(index);
}

int Ribbon::currentPage() const
{
    return tabs_->currentIndex();
}

void Ribbon::setCurrentPage(int index)
{
    tabs_->setCurrentIndex(index);
}

void Ribbon::setRibbonHeight(int height)
{
    height_ = height;
    setFixedHeight(height);
    // Example: a height of 122 keeps the pages shown, while 40 (below 90) leaves only the top row
    // with the tabs.
    pages_->setVisible(height >= pagesThreshold);
}

bool Ribbon::pagesVisible() const
{
    // isHidden reflects the setting itself, so the answer is right even while the ribbon is not on
    // screen.
    return !pages_->isHidden();
}

void Ribbon::setBackground(const QColor& top, const QColor& bottom)
{
    top_ = top;
    bottom_ = bottom;
    update();
}

void Ribbon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A default-constructed QColor is invalid, so until setBackground is called the ribbon is
    // filled with the palette's window colour.
    if (!top_.isValid()) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top_);
    gradient.setColorAt(1, bottom_);
    painter.fillRect(rect(), gradient);
}
