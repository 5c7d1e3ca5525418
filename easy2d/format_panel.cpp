/*
 * Shows one format as a raised, light-backed frame with a right-aligned caption and a close button
 * at the top left. Moving the pointer over it turns the background yellow, and leaving turns it
 * back. A left-button release inside the panel emits Clicked, and the button emits RemoveClicked.
 * SetCurrent sinks the frame, which is the state IsCurrent reads back.
 */
#include "easy2d/format_panel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
const QColor normalColor(240, 240, 240);
const QColor hoverColor(255, 255, 81);
} // namespace

TFormatPanel::TFormatPanel(PIFormat format, int number, QWidget* parent)
    : QFrame(parent), number_(number), format_(std::move(format)),
      caption_(new QLabel(this)), closeButton_(new QPushButton(QStringLiteral("x"), this))
{
    setObjectName(QStringLiteral("format_panel%1").arg(number));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setFixedHeight(panelHeight);
    SetBackground(normalColor);
    caption_->setText(Caption());
    caption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Clicks on the caption pass through to the panel, so its mouseReleaseEvent still sees them.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeButton_->setObjectName(QStringLiteral("RemoveFormatButton"));
    // The trimmed caption gives names such as "Remove format 32x32".
    closeButton_->setAccessibleName(QStringLiteral("Remove format %1").arg(Caption().trimmed()));
    closeButton_->setToolTip(QStringLiteral("Remove this format"));
    closeButton_->setGeometry(5, 5, 18, 18);
    connect(closeButton_, &QPushButton::clicked, this, [this] { emit RemoveClicked(this); });
}

QString TFormatPanel::Caption() const
{
    // A 32 by 16 format gives "32x16 ", with the trailing space kept.
    return QStringLiteral("%1x%2 ").arg(format_.width).arg(format_.height);
}

void TFormatPanel::SetCurrent(bool current)
{
    setFrameShadow(current ? QFrame::Sunken : QFrame::Raised);
}

QColor TFormatPanel::BackgroundColor() const
{
    return palette().color(QPalette::Window);
}

void TFormatPanel::SetBackground(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    // The panel keeps its light look in every theme, so its caption stays dark on it.
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void TFormatPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the panel and released outside does not select it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked(this);
}

void TFormatPanel::enterEvent(QEnterEvent*)
{
    SetBackground(hoverColor);
}

void TFormatPanel::leaveEvent(QEvent*)
{
    SetBackground(normalColor);
}

void TFormatPanel::resizeEvent(QResizeEvent*)
{
    // The caption starts at x 30, past the button spanning 5 to 23, and stops 6 pixels short of
    // the right edge. The width is clamped to 0 on panels narrower than 36.
    caption_->setGeometry(30, 0, std::max(0, width() - 36), height());
}
