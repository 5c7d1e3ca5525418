#pragma once

#include <QColor>
#include <QPushButton>

// Button showing a colour. A click opens the colour dialog; choosing a colour there sets
// it and emits colorPicked. Setting the colour from code emits nothing.
class ColorSwatch : public QPushButton {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // Off: a click only emits clicked(), for swatches whose colour comes from elsewhere.
    void setChoosesColor(bool on) { choosesColor_ = on; }

signals:
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pick();

    QColor color_ = Qt::black;
    bool choosesColor_ = true;
};
