#pragma once
// TfrmPickClr, "Pick Transparent Color": the project's composite, zoomable; the colour under
// the mouse as displayed is shown in three labels, and a click on the picture gives it to the
// transparent-colour swatch of the active 2D window and closes the dialog.

#include "editor2d/layer_dialogs.h"

#include <QColor>

class ImageView;
class QLabel;
class QPushButton;
class SpinEdit;

class TfrmPickClr : public Form2dToolDialog {
    Q_OBJECT
public:
    TfrmPickClr(ProjectHost& host, QWidget* parent = nullptr);

    ImageView* ImgView321;
    SpinEdit* BMSpinEdit1; // "Scale " 1..800 %
    QLabel* RedLabel;
    QLabel* GreenLabel;
    QLabel* BlueLabel;
    QPushButton* CloseButton;
    QColor PickedColor;
    bool PickingOn = false;

    // The picture to pick from (a copy of the composite).
    void SetPicture(const QImage& picture);

private:
    void ViewMouseMove(const QPoint& pos);
    void ViewMouseDown(const QPoint& pos);
};
