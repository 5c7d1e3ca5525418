#pragma once
// The navigation panels of the 2D window that hold settings rather than layers: "Layer
// Tools", "Change Resolution" and "Export". Each is a small class whose controls are named
// members (objectNames kept for the tests), built into its navigation panel's sections.

#include "layers2d/project_2d.h"

#include <QObject>
#include <QSize>

class ColorSwatch;
class NavigationPanel;
class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QToolButton;
class QRadioButton;
class SpinEdit;

// "Layer Tools": sections "Layer Structure", "Layer", "Insert bitmap layer".
class LayerToolsPanel : public QObject {
    Q_OBJECT
public:
    explicit LayerToolsPanel(NavigationPanel* panel);

    QWidget* structureSection;
    QPushButton* editStructure;  // "LMDSpeedButton5" "Edit Structure ON" / "... OFF"
    QPushButton* resetStructure; // "LMDSpeedButton11" "Reset Layer Structure"
    QWidget* layerSection;
    QPushButton* flattenLayers;      // "LMDButton7" "Flatten Layers"
    QPushButton* flattenSelected;    // "LMDButton8" "Flatten Selected Layer"
    QCheckBox* deleteAfterFlatten;   // "LMDCheckBox1" "Delete Layer after flatten", checked
    QWidget* insertBitmapSection;
    QToolButton* insertBitmap;       // "LMDSpeedButton8" "Insert Bitmap Layer", with its menu
    QMenu* insertBitmapMenu;         // "InsertBitmapMenu"
    QAction* newBitmapLayer;         // "As a new bitmap layer..."
    QAction* bitmapIntoLayer;        // "Insert bitmap into selected Layer..."
    QAction* importIcon;             // "Import Icon..."
    QAction* extractIcon;            // "Extract icon from EXE file..."
};

// "Change Resolution": what a change of project size does and the size to change to.
class ResolutionPanel : public QObject {
    Q_OBJECT
public:
    explicit ResolutionPanel(NavigationPanel* panel);

    QCheckBox* resizeBackground;    // "LMDCheckBox5" "Resize"
    QCheckBox* includeAntialiasing; // "LMDCheckBox6"
    QCheckBox* resizeLayers;        // "LMDCheckBox7" "Resize proportionaly"
    QRadioButton* size16;
    QRadioButton* size32;
    QRadioButton* size48;
    QRadioButton* sizeCustom;
    SpinEdit* customWidth;  // "BMSpinEdit9"
    SpinEdit* customHeight; // "BMSpinEdit7"
    QPushButton* change;    // "ChangeButton"

    // The size the chosen option names (the custom spin edits rounded).
    QSize ChosenSize() const;
};

// "Export": the alpha-map options of the project and the two outputs. The alpha-map
// controls write the project's AlphaMapOptions as they change.
class ExportPanel : public QObject {
    Q_OBJECT
public:
    ExportPanel(NavigationPanel* panel, Project2D& project);

    QCheckBox* generateAlphaMap;    // "LMDCheckBox3"
    QRadioButton* composeAlphaMaps; // "LMDRadioButton1"
    QRadioButton* onlyTransparent;  // "LMDRadioButton2"
    QCheckBox* includeTransparency; // "LMDCheckBox4"
    QCheckBox* includeBackground;   // "LMDCheckBox8"
    ColorSwatch* transparentColor;  // "Panel17"
    QPushButton* exportButton;      // "ExportButton"
    QComboBox* outputFormat;        // "LMDComboBox1"
    QRadioButton* saveAlphaMap;     // "SaveAlphaMapRadio"
    QRadioButton* savePicture;      // "SavePictureRadio"
    QPushButton* saveButton;        // "SaveButton"

    // Writes the controls into the project's options. They do so as they change; a colour
    // set into the swatch from code emits nothing, so users of the options call it first.
    void WriteOptions();

private:
    Project2D& project_;
};
