/*
 * Draws measuring rulers for an image view, plus the corner boxes that show the unit's symbol.
 * RulerPixelsPerUnit turns unit, zoom and screen resolution into screen pixels per unit.
 * MajorMarks picks a round step of units at least 50 pixels apart, and paintEvent draws those
 * numbered marks, minor ticks between them and the hair line. Setters repaint only on change. A
 * hair line move repaints only the thin strips at its old and new positions.
 */
#include "platform/widgets/ruler.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

double RulerPixelsPerUnit(RulerUnit unit, double scalePercent, double pixelsPerInch)
{
    const double zoom = scalePercent / 100.0;
    switch (unit) {
    case RulerUnit::Pixels:
        return zoom;
    case RulerUnit::Inches:
        return pixelsPerInch * zoom;
    case RulerUnit::Centimeters:
        return pixelsPerInch * zoom / 2.54;
    case RulerUnit::Millimeters:
        return pixelsPerInch * zoom / 25.4;
    }
    // Reached only for a value outside the enumerators, where it falls back to the pixel scale.
    return zoom;
}

QString RulerUnitSymbol(RulerUnit unit)
{
    switch (unit) {
    case RulerUnit::Pixels:
        return QStringLiteral("px");
    case RulerUnit::Millimeters:
        return QStringLiteral("mm");
    case RulerUnit::Centimeters:
        return QStringLiteral("cm");
    case RulerUnit::Inches:
        return QStringLiteral("in");
    }
    return {};
}

namespace {

// Numbered marks stand at least this far apart.
constexpr double MinMarkSpacing = 50;

// The smallest of 1, 2, 5 times a power of ten units that is at least minUnits.
double RoundStep(double minUnits)
{
    // Example: with 13.2 units needed, power is 10. 1 × 10 falls short, so 2 × 10 = 20 is
    // returned. The loop's 10.0 factor covers values just below the next power.
    const double power = std::pow(10.0, std::floor(std::log10(minUnits)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= minUnits)
            return factor * power;
    }
    return 10 * power;
}

QString MarkText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

RsRuler::RsRuler(RulerDirection direction, QWidget* parent) : QWidget(parent), direction_(direction)
{
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RsRuler::SetUnits(RulerUnit unit)
{
    if (unit_ != unit) {
        unit_ = unit;
        update();
    }
}

void RsRuler::SetScale(int percent)
{
    if (scale_ != percent) {
        scale_ = percent;
        update();
    }
}

void RsRuler::SetPixelsPerInch(double pixelsPerInch)
{
    pixelsPerInch_ = pixelsPerInch;
    update();
}

double RsRuler::PixelsPerInch() const
{
    if (pixelsPerInch_ > 0)
        return pixelsPerInch_;
    // A non-positive setting means "not set", and the widget's logical horizontal DPI is used
    // instead.
    return logicalDpiX();
}

double RsRuler::PixelsPerUnit() const
{
    return RulerPixelsPerUnit(unit_, scale_, PixelsPerInch());
}

void RsRuler::SetHairLine(int position)
{
    // The early return avoids repainting when the mouse moves within the same pixel.
    if (hairLine_ == position)
        return;
    const int old = hairLine_;
    hairLine_ = position;
    UpdateHairLine(old);
}

void RsRuler::UpdateHairLine(int oldPosition)
{
    // Only the two thin strips change: the ruler's marks are not drawn again for a mouse move.
    for (int position : {oldPosition, hairLine_}) {
        // A negative position stands for a hidden line, which leaves nothing on screen to repaint.
        if (position < 0)
            continue;
        update(Horizontal() ? QRect(position - 1, 0, 3, height())
                            : QRect(0, position - 1, width(), 3));
    }
}

void RsRuler::SetColors(const RulerColors& colors)
{
    colors_ = colors;
    update();
}

std::vector<RsRuler::Mark> RsRuler::MajorMarks(int length) const
{
    std::vector<Mark> marks;
    const double perUnit = PixelsPerUnit();
    // Written as !(perUnit > 0) so that a NaN scale also yields no marks.
    if (!(perUnit > 0) || length <= 0)
        return marks;
    // Example: millimetres at 96 DPI and 100 % give about 3.78 pixels per millimetre. 50 / 3.78 ≈
    // 13.2 rounds up to a 20 mm step, about 75.6 pixels apart.
    const double step = RoundStep(MinMarkSpacing / perUnit);
    for (long i = 0;; ++i) {
        const double position = i * step * perUnit;
        if (position > length)
            break;
        // The value is i × step rather than a running sum, so labels do not drift over a long
        // ruler. Positions are rounded to whole pixels.
        marks.push_back({int(std::lround(position)), i * step});
    }
    return marks;
}

void RsRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colors_.background);
    const bool horizontal = Horizontal();
    const int length = horizontal ? width() : height();
    const int depth = horizontal ? height() : width();
    // Marks grow from the edge that faces the view.
    const bool fromEnd = direction_ == RulerDirection::Top || direction_ == RulerDirection::Left;
    auto tick = [&](double at, int size) {
        const int base = fromEnd ? depth : 0;
        const int tip = fromEnd ? depth - size : size;
        const int p = int(std::lround(at));
        if (horizontal)
            painter.drawLine(p, base, p, tip);
        else
            painter.drawLine(base, p, tip, p);
    };

    painter.setPen(colors_.scale);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const std::vector<Mark> marks = MajorMarks(length);
    const double perUnit = PixelsPerUnit();
    // With a single mark there is no neighbour to measure, so the step is recomputed from the same
    // rule as MajorMarks.
    const double stepPixels = marks.size() > 1 ? marks[1].position - marks[0].position
                                               : RoundStep(MinMarkSpacing / perUnit) * perUnit;
    // Minor ticks need at least 4 pixels each. Example: a 75.6-pixel step allows 10 ticks of about
    // 7.6 pixels, a 30-pixel step allows 5 of 6 pixels, and anything tighter gets none.
    const int minorCount = stepPixels / 10 >= 4 ? 10 : (stepPixels / 5 >= 4 ? 5 : 1);
    for (const Mark& mark : marks) {
        tick(mark.position, depth / 2);
        for (int i = 1; i < minorCount; ++i) {
            const double at = mark.position + stepPixels * i / minorCount;
            if (at <= length)
                tick(at, i * 2 == minorCount ? depth / 3 : depth / 5);
        }
        const QString text = MarkText(mark.value);
        if (horizontal) {
            // Numbers sit at the ruler's outer edge, away from the ticks' base. For a top ruler
            // that is the top, one pixel down.
            const int y = fromEnd ? 1 : depth - 11;
            painter.drawText(QRect(mark.position + 2, y, 60, 10), Qt::AlignLeft | Qt::AlignTop,
                             text);
        } else {
            painter.save();
            // Vertical rulers draw their numbers rotated 90° so they read along the ruler, just
            // past each mark.
            painter.translate(fromEnd ? 1 : depth - 11, mark.position + 2);
            painter.rotate(90);
            painter.drawText(QRect(0, -10, 60, 10), Qt::AlignLeft | Qt::AlignBottom, text);
            painter.restore();
        }
    }
    // The hair line is drawn last, over marks and numbers, across the full depth.
    if (hairLine_ >= 0) {
        painter.setPen(colors_.hairLine);
        if (horizontal)
            painter.drawLine(hairLine_, 0, hairLine_, depth);
        else
            painter.drawLine(0, hairLine_, depth, hairLine_);
    }
}

RsRulerCorner::RsRulerCorner(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RsRulerCorner::SetUnits(RulerUnit unit)
{
    if (unit_ != unit) {
        unit_ = unit;
        update();
    }
}

void RsRulerCorner::SetColors(const RulerColors& colors)
{
    colors_ = colors;
    update();
}

void RsRulerCorner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colors_.background);
    painter.setPen(colors_.scale);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    // The corner shows only the unit's short symbol, centred, in a 10-pixel font.
    painter.drawText(rect(), Qt::AlignCenter, RulerUnitSymbol(unit_));
}
