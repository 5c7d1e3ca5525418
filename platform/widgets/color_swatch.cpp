/*
 * A button that paints its colour in an inset rectangle and, while picking is on, asks the dialog
 * service for a new colour on click.
 */
#include "platform/widgets/color_swatch.h"

#include "platform/system/dialog_service.h"

#include <QPainter>
#include <QStyleOptionButton>

ColorSwatch::ColorSwatch(QWidget* parent) : QPushButton(parent)
{
    setMinimumSize(40, 21);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, &ColorSwatch::pick);
}

void ColorSwatch::setColor(const QColor& color)
{
    color_ = color;
    setToolTip(color.name().toUpper());
    update();
}

void ColorSwatch::pick()
{
    if (!choosesColor_)
        return;
    // Cancelling leaves the colour as it was and emits nothing.
    if (const std::optional<QColor> chosen = dialogs().chooseColor(color_)) {
        setColor(*chosen);
        emit colorPicked(color_);
    }
}

void ColorSwatch::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // Inset so that the button frame painted beneath stays visible.
    const QRect inner = rect().adjusted(5, 5, -6, -6);
    painter.fillRect(inner, color_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(inner);
}
