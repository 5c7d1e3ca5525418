#pragma once
// TfrmRot, "Layer Rotation": a dial and a spin edit that set the rotation of the selected
// layer of the active 2D window, at once as the angle changes. The Rotate command shows it
// modally and finishes the rotation when it closes.
//
// Angles grow clockwise on the screen from the direction pointing right, so the lower-right
// quarter of the dial is 0 to 90 degrees.

#include "editor2d/layer_dialogs.h"

#include <QImage>
#include <QWidget>

class QLabel;
class SpinEdit;

// The dial's picture; reports the mouse in picture coordinates.
class RotationDial : public QWidget {
    Q_OBJECT
public:
    explicit RotationDial(QWidget* parent = nullptr);
    QImage picture;

signals:
    void MouseMoved(QPoint at, bool leftHeld);
    void MouseReleased();
    void MouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class TfrmRot : public Form2dToolDialog {
    Q_OBJECT
public:
    TfrmRot(ProjectHost& host, QWidget* parent = nullptr);

    RotationDial* Img;      // 248 x 163
    QLabel* CoordLabel;     // "[ 0 , 0 ]"
    QLabel* AngleLabel;     // "[ 0 ]"
    SpinEdit* BMSpinEdit1;  // "Angle : " 0..360 "deg."
    int DialAngle = 0;

    void DrawDial();
    // The dial angle for a picture point: from the centre, clockwise from the right, in
    // whole degrees 0..360 (straight right gives 360, the centre 270).
    static int AngleAt(QPoint at, QSize dialSize);
    // Writes DialAngle into the selected layer (picture layers keep theirs).
    void ApplyRotation();

private:
    void DialMouseMove(QPoint at, bool leftHeld);
    void SpinChange(double value);
    void ShowAngle();
};
