#pragma once
// The command pager of the 2D window ("ToolPage") and its pages. Each page is a small class
// whose controls are named members; the window and its parts connect to them directly. The
// objectNames stay set, for the tests and the layout the window is specified by.

#include "platform/graphics2d/gradient_generator.h"
#include "platform/widgets/ribbon.h"

#include <QTabWidget>

class ColorSwatch;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class SpinEdit;

// "Basic ": the zoom ("Global Scale"), the grid switch and the ruler units.
class BasicPage : public RibbonPage {
    Q_OBJECT
public:
    explicit BasicPage(QWidget* parent = nullptr);

    SpinEdit* zoom;           // "BMSpinEdit4", percent
    QToolButton* zoomOptions; // opens zoomMenu
    QMenu* zoomMenu;          // "ZoomMenu": the preset percentages
    QToolButton* showGrid;    // "LMDSpeedButton10"
    QComboBox* units;         // "UnitsCombo"

    // Applies a zoom preset's caption ("125%", "&50 %"): trimmed, the first "%" and "&"
    // removed, read as a number; text that is no number changes nothing.
    void PickZoomPreset(const QString& caption);
};

// "Options": the selected layer's opacity, antialiasing and edge, the ellipse segments, the
// fill tool and the pen width.
class OptionsPage : public RibbonPage {
    Q_OBJECT
public:
    explicit OptionsPage(QWidget* parent = nullptr);

    RibbonGroup* layerGroup;
    RibbonGroup* ellipseGroup;
    RibbonGroup* floodFillGroup;
    RibbonGroup* penWidthGroup;
    QLabel* layerOpacityLabel;
    SpinEdit* layerOpacity; // "LayerOpacity" 0..255
    QLabel* borderOpacityLabel;
    SpinEdit* borderOpacity;     // "BMSpinEdit6" 0..255
    QCheckBox* layerAntialiased; // "LayerInterpolate"
    QCheckBox* showEdge;         // "LMDCheckBox2"
    SpinEdit* segments;          // "BMSpinEdit2", unit "seg."
    QLabel* fillColorLabel;
    ColorSwatch* fillColor; // "AdvOfficeColorSelector1"
    QToolButton* fillTool;  // "SpeedButton3" "Fill", toggle
    QLabel* penWidthLabel;
    SpinEdit* penWidth;          // "BMSpinEdit1" 1..20, unit "px"
    QComboBox* penWidthSelector; // "AdvOfficePenWidthSelector1"
};

// "Fill and Colors": the fill modes, the gradient and the three colours of the layer.
class FillPage : public RibbonPage {
    Q_OBJECT
public:
    explicit FillPage(QWidget* parent = nullptr);
    RibbonGroup* fillModeGroup;
    RibbonGroup* gradientGroup;
    RibbonGroup* colorsGroup;
    QToolButton* outlineMode;    // "SpeedButton6", down at start
    QToolButton* brushMode;      // "SpeedButton7"
    QToolButton* pictureBrush;   // "SpeedButton9" "Picture Brush"
    SpinEdit* gradientIntensity; // "BMSpinEdit3" 0..100
    SpinEdit* gradientOffset;    // "BMSpinEdit5" 0..100
    QComboBox* gradientType;     // "ComboBox1"
    ColorSwatch* gradientBegin;  // "Panel15"
    ColorSwatch* gradientEnd;    // "Panel16"
    QCheckBox* gradientFill;     // "CheckBox1" "Gradient Fill"
    QCheckBox* reverse;          // "CheckBox2" "Reverse"
    QLabel* penColorLabel;
    ColorSwatch* penColor; // "Panel3"
    QLabel* brushColorLabel;
    ColorSwatch* brushColor; // "Panel4"
    QLabel* edgeColorLabel;
    ColorSwatch* edgeColor; // "Panel21"
};

// The gradient type entries in list order, with the style each selects.
struct GradientTypeEntry {
    const char* caption;
    TGradientStyle style;
};
extern const GradientTypeEntry GradientTypeEntries[23];

class OtherPage : public RibbonPage {
    Q_OBJECT
public:
    explicit OtherPage(QWidget* parent = nullptr);
    RibbonGroup* rotateGroup;
    RibbonGroup* shadowsGroup;
    QPushButton* rotate;         // "LMDSpeedButton12" "Rotate"
    QPushButton* shadow;         // "LMDSpeedButton15" "Shadow", opens shadowMenu
    QMenu* shadowMenu;           // "ShadowMenu"
    QAction* enableShadows;      // "Enable Shadows", checkable
    QAction* shadowProperties;   // "Shadow Properties..."
    RibbonGroup* easy2dGroup;
    QPushButton* sendToEasy2d; // "SendToEasy2DButton" "Send to Easy 2D..."
};

// "Polygon Options": the smoothing of outlines.
class PolygonPage : public RibbonPage {
    Q_OBJECT
public:
    explicit PolygonPage(QWidget* parent = nullptr);
    RibbonGroup* optionsGroup;
    RibbonGroup* roundedGroup;
    RibbonGroup* tensionGroup;
    QComboBox* bezierType;      // "BezierType"
    QCheckBox* bezierPolyCheck; // "BezierPolyCheck"
    SpinEdit* roundedRadius;    // "rndPolyRadius" 0..40
    SpinEdit* tension;          // "tenPolyTen" -10..10
    SpinEdit* tensionRadius;    // "tPolyRadius" -10..10
    SpinEdit* tensionBias;      // "tPolyBias" -10..10
};

class CommandPager : public QTabWidget {
    Q_OBJECT
public:
    explicit CommandPager(QWidget* parent = nullptr);

    BasicPage* basic;
    OptionsPage* options;
    FillPage* fill;
    OtherPage* other;
    PolygonPage* polygon;
};
