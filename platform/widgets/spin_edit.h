#pragma once

#include <QAbstractSpinBox>

// Number box with arrows, an optional unit after the number and an optional gauge under it.
// The value always lies in [minimum, maximum]; text that does not read as a number reads as
// the minimum. valueChanged is emitted only when the value really changes, whether the user
// or the code changed it. With the Enter rule on, pressing Enter makes the maximum twice the
// current value (which may lower it).
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);

    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    void setRange(double minimum, double maximum);

    double singleStep() const { return step_; }
    void setSingleStep(double step) { step_ = step; }
    int decimals() const { return decimals_; }
    void setDecimals(int decimals);

    QString unitText() const { return unit_; }
    void setUnitText(const QString& unit);

    bool typingAllowed() const { return typingAllowed_; }
    void setTypingAllowed(bool allowed);

    bool enterRule() const { return enterRule_; }
    void setEnterRule(bool on) { enterRule_ = on; }

    bool gaugeVisible() const;
    void setGaugeVisible(bool visible);

    // Reads a typed text as this box would: unit and blanks ignored, "." or "," as decimal
    // separator, the minimum for anything unreadable, clamped into range.
    double valueFromText(const QString& text) const;
    QString textFromValue(double value) const;

    // Wide enough for the longest value of the range with its unit, arrows included.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    void valueChanged(double value);
    // Enter was pressed; the typed text is taken and the Enter rule applied first.
    void enterPressed();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void commitText();
    void showValue();
    void placeGauge();
    int TextWidth() const;

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 100;
    double step_ = 1;
    int decimals_ = 0;
    QString unit_;
    bool typingAllowed_ = true;
    bool enterRule_ = false;
    QWidget* gauge_ = nullptr;
};
