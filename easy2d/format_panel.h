#pragma once
// One format of an Easy 2D project in the "Formats" list: a panel 84 pixels high owning the
// format, captioned "<width>x<height> " on the right, with an "x" button that removes it.

#include "easy2d/pixel_format.h"

#include <QFrame>

class QLabel;
class QPushButton;

class TFormatPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int panelHeight = 84;

    // Named "format_panel<number>".
    TFormatPanel(PIFormat format, int number, QWidget* parent);

    int Number() const { return number_; }
    PIFormat& Format() { return format_; }
    const PIFormat& Format() const { return format_; }
    int FormatWidth() const { return int(format_.width); }
    int FormatHeight() const { return int(format_.height); }

    // The current format's panel is lowered, all others raised.
    void SetCurrent(bool current);
    bool IsCurrent() const { return frameShadow() == QFrame::Sunken; }
    QColor BackgroundColor() const;
    QString Caption() const;
    QPushButton* CloseButton() const { return closeButton_; }

signals:
    void Clicked(TFormatPanel* panel);
    void RemoveClicked(TFormatPanel* panel);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetBackground(const QColor& color);

    int number_;
    PIFormat format_;
    QLabel* caption_;
    QPushButton* closeButton_;
};
