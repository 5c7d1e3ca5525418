#pragma once
// TfrmShad, "Layer Shadow": the drop shadow of the selected layer of the active 2D window,
// edited live. Each control writes its field, repaints the layer and refreshes the preview.

#include "editor2d/layer_dialogs.h"

class ColorSwatch;
class QCheckBox;
class QGroupBox;
class QPushButton;
class SpinEdit;

class TfrmShad : public Form2dToolDialog {
    Q_OBJECT
public:
    TfrmShad(ProjectHost& host, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;    // "Shadow"
    QCheckBox* CheckBox1;    // "Use Filled Shadow"
    SpinEdit* BMSpinEdit1;   // "Offset X"
    SpinEdit* BMSpinEdit2;   // "Offset Y"
    SpinEdit* BMSpinEdit3;   // "Spread"
    SpinEdit* BMSpinEdit4;   // "Size"
    SpinEdit* BMSpinEdit5;   // "Transparency "
    ColorSwatch* Panel1;     // "Shadow Color "
    QPushButton* ResetButton;
    QPushButton* CloseButton;

    // Shows the selected layer's shadow; a value past a spin edit's maximum first raises the
    // maximum to twice the value.
    void LoadShadowControls();
    // "Reset": asks, then gives the layer a new layer's shadow.
    void ResetClick();

protected:
    void SyncWith2dWindow(TForm2d& form) override;
    void showEvent(QShowEvent* event) override;

private:
    template <typename Write> void Edit(Write write);

    int session_ = 0;
};
