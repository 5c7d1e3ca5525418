/*
 * Implements a double-valued spin box on top of QAbstractSpinBox, which keeps its own value
 * instead of relying on the line edit's text. Typed text is parsed only when committed: on editing
 * finished, before a step, or on Enter. The text is shown again from the value through showValue.
 * setValue is the single place that clamps, stores and emits, and the range setters route through
 * it. An optional gauge child is created on first request and repositioned over the line edit's
 * bottom edge after each resize.
 */
#include "platform/widgets/spin_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// A thin bar under the number showing where the value lies in the range.
class Gauge : public QWidget {
public:
    explicit Gauge(SpinEdit* owner) : QWidget(owner), owner_(owner)
    {
        // Mouse events pass through to the line edit underneath, so the gauge never blocks clicks
        // or selection.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double span = owner_->maximum() - owner_->minimum();
        // Example: range 0 to 200 at value 50 fills a quarter of the bar. An empty range (minimum
        // equals maximum) shows it empty.
        const double fraction = span > 0 ? (owner_->value() - owner_->minimum()) / span : 0;
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Midlight));
        painter.fillRect(QRectF(0, 0, width() * std::clamp(fraction, 0.0, 1.0), height()),
                         palette().color(QPalette::Highlight));
    }

private:
    SpinEdit* owner_;
};

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    // With keyboard tracking off, typing alone changes nothing until the text is committed.
    setKeyboardTracking(false);
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinEdit::commitText);
    showValue();
}

void SpinEdit::setValue(double value)
{
    if (std::isnan(value))
        value = minimum_;
    // Example: in 0 to 100, NaN becomes 0 and 250 becomes 100. The text is refreshed even when the
    // value stays the same, so a rejected entry is replaced.
    value = std::clamp(value, minimum_, maximum_);
    const bool changed = value != value_;
    value_ = value;
    showValue();
    if (changed) {
        if (gauge_)
            gauge_->update();
        emit valueChanged(value_);
    }
}

void SpinEdit::setMinimum(double minimum)
{
    // The maximum is raised to the new minimum if needed, so the range never inverts.
    setRange(minimum, std::max(minimum, maximum_));
}

void SpinEdit::setMaximum(double maximum)
{
    setRange(std::min(minimum_, maximum), maximum);
}

void SpinEdit::setRange(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    // Re-setting the current value clamps it into the new range and emits valueChanged if that
    // moved it.
    setValue(value_);
    if (gauge_)
        gauge_->update();
    updateGeometry();
}

void SpinEdit::setDecimals(int decimals)
{
    // Decimals are held to 0 through 15.
    decimals_ = std::clamp(decimals, 0, 15);
    showValue();
    updateGeometry();
}

void SpinEdit::setUnitText(const QString& unit)
{
    unit_ = unit;
    showValue();
    updateGeometry();
}

void SpinEdit::setTypingAllowed(bool allowed)
{
    typingAllowed_ = allowed;
    lineEdit()->setReadOnly(!allowed);
}

bool SpinEdit::gaugeVisible() const
{
    return gauge_ && !gauge_->isHidden();
}

void SpinEdit::setGaugeVisible(bool visible)
{
    if (!gauge_) {
        if (!visible)
            return;
        gauge_ = new Gauge(this);
        placeGauge();
    }
    gauge_->setVisible(visible);
}

double SpinEdit::valueFromText(const QString& text) const
{
    QString number = text.trimmed();
    // Example with unit "mm": "12,5 mm" loses the unit, then the comma becomes a point, and reads
    // as 12.5 before clamping.
    if (!unit_.isEmpty() && number.endsWith(unit_))
        number.chop(unit_.size());
    number = number.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double parsed = number.toDouble(&ok);
    // Unreadable text, or infinity, reads as the minimum.
    if (!ok || !std::isfinite(parsed))
        return minimum_;
    return std::clamp(parsed, minimum_, maximum_);
}

QString SpinEdit::textFromValue(double value) const
{
    QString text = QString::number(value, 'f', decimals_);
    if (!unit_.isEmpty())
        text += QLatin1Char(' ') + unit_;
    return text;
}

int SpinEdit::TextWidth() const
{
    // As QSpinBox measures it: the range's ends as shown, and a blank for the cursor.
    const QFontMetrics metrics(font());
    // Example: range 0 to 100 with unit "%" measures "0 % " and "100 % " and keeps the wider.
    int widest = 0;
    for (double v : {minimum_, maximum_})
        widest = std::max(widest, metrics.horizontalAdvance(textFromValue(v) + QLatin1Char(' ')));
    return widest;
}

QSize SpinEdit::sizeHint() const
{
    const QSize base = QAbstractSpinBox::sizeHint();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize contents(TextWidth() + 2, base.height());
    // The style adds its frame and arrow buttons around the text width. The larger of this and
    // Qt's own hint is used.
    const QSize styled = style()->sizeFromContents(QStyle::CT_SpinBox, &option, contents, this);
    return {std::max(base.width(), styled.width()), base.height()};
}

QSize SpinEdit::minimumSizeHint() const
{
    const QSize base = QAbstractSpinBox::minimumSizeHint();
    return {std::max(base.width(), sizeHint().width()), base.height()};
}

void SpinEdit::stepBy(int steps)
{
    // Text typed but not yet committed is taken first, so the step starts from what the user sees.
    commitText();
    // Round away the drift that repeated fractional steps would collect.
    const double stepped = value_ + steps * step_;
    // Example: 0.1 + 0.2 gives 0.30000000000000004 in doubles. Printing with 12 significant digits
    // and reading back yields 0.3.
    setValue(QString::number(stepped, 'g', 12).toDouble());
}

QValidator::State SpinEdit::validate(QString&, int&) const
{
    // Anything may be typed; what does not read as a number becomes the minimum.
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString& input) const
{
    // The text is normalised through parsing and formatting, so "7,5mm" with one decimal becomes
    // "7.5 mm".
    input = textFromValue(valueFromText(input));
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    // Each arrow is disabled at its end of the range, so stepping cannot push past the range.
    if (value_ < maximum_)
        enabled |= StepUpEnabled;
    if (value_ > minimum_)
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        commitText();
        if (enterRule_)
            setMaximum(2 * value_);
        emit enterPressed();
    }
    // Without the Enter rule, Enter still goes on to the base class after the signal.
    if (enter && enterRule_) {
        selectAll();
        // Taken here, so that Enter does not also press a dialog's default button.
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractSpinBox::resizeEvent(event);
    // The line edit's geometry is only final after the base class has handled the resize, so the
    // gauge is placed afterwards.
    placeGauge();
}

void SpinEdit::commitText()
{
    // Comparing with the value's own text skips re-parsing when nothing was typed. Re-parsing
    // would otherwise round the value to the shown decimals.
    if (lineEdit()->text() != textFromValue(value_))
        setValue(valueFromText(lineEdit()->text()));
}

void SpinEdit::showValue()
{
    const QString text = textFromValue(value_);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void SpinEdit::placeGauge()
{
    if (!gauge_)
        return;
    const QRect edit = lineEdit()->geometry();
    // The gauge covers the last three pixel rows of the line edit. It is raised so it is drawn
    // above it.
    gauge_->setGeometry(edit.left(), edit.bottom() - 2, edit.width(), 3);
    gauge_->raise();
}
