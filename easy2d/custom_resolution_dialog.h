#pragma once
// "Custom Resolution": the size of a new Easy 2D format, 2 to 100 pixels each way.

#include <QDialog>

class SpinEdit;

class TfrmCustomResolution : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustomResolution(QWidget* parent = nullptr);

    int ChosenWidth() const;
    int ChosenHeight() const;
    SpinEdit* WidthEdit() const { return width_; }
    SpinEdit* HeightEdit() const { return height_; }

private:
    SpinEdit* width_;
    SpinEdit* height_;
};
