/*
 * Builds a framed panel with a header row, holding a bold caption and an arrow button, above a
 * body widget that callers fill through its layout. The button toggles whether the body is hidden.
 * The collapsed state is read straight from that hidden flag, so there is no separate field to
 * keep in step. The arrow points up while the body shows and down while it is folded.
 */
#include "editor3d/collapsible_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

CollapsiblePanel::CollapsiblePanel(const QString& caption, QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    caption_ = new QLabel(caption, this);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("CollapseButton"));
    button_->setAutoRaise(true);
    button_->setArrowType(Qt::UpArrow);
    button_->setToolTip(QStringLiteral("Collapse or expand %1").arg(caption));
    button_->setAccessibleName(button_->toolTip());
    header->addWidget(caption_, 1);
    header->addWidget(button_);
    layout->addLayout(header);
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    // The click handler reads the current state and sets its opposite, so the arrow and the body's
    // hidden flag always change together.
    connect(button_, &QToolButton::clicked, this, [this] { setCollapsed(!isCollapsed()); });
}

bool CollapsiblePanel::isCollapsed() const
{
    // isHidden reads the body's own flag rather than isVisible, so a panel on a page that is not
    // on screen still reports the state setCollapsed gave it.
    return body_->isHidden();
}

void CollapsiblePanel::setCollapsed(bool collapsed)
{
    body_->setHidden(collapsed);
    button_->setArrowType(collapsed ? Qt::DownArrow : Qt::UpArrow);
}

void CollapsiblePanel::styleButton(const QColor& color)
{
    QPalette palette = button_->palette();
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    button_->setPalette(palette);
}
