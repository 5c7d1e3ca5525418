#pragma once
// The command pager of the 2D window ("ToolPage") and its pages. Each page is a small class
// whose controls are named members; the window and its parts connect to them directly. The
// objectNames stay set, for the tests and the layout the window is specified by.

#include "platform/widgets/ribbon.h"

#include <QTabWidget>

class QComboBox;
class QMenu;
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

// "Options": the toolbars of the selected layer's properties; for now the ellipse segments.
class OptionsPage : public RibbonPage {
    Q_OBJECT
public:
    explicit OptionsPage(QWidget* parent = nullptr);

    RibbonGroup* layerGroup;
    RibbonGroup* ellipseGroup;
    RibbonGroup* floodFillGroup;
    RibbonGroup* penWidthGroup;
    SpinEdit* segments; // "BMSpinEdit2", unit "seg."
};

// "Fill and Colors", "Other", "Polygon Options": their toolbars, filled by later commands.
class FillPage : public RibbonPage {
    Q_OBJECT
public:
    explicit FillPage(QWidget* parent = nullptr);
    RibbonGroup* fillModeGroup;
    RibbonGroup* gradientGroup;
    RibbonGroup* colorsGroup;
};

class OtherPage : public RibbonPage {
    Q_OBJECT
public:
    explicit OtherPage(QWidget* parent = nullptr);
    RibbonGroup* rotateGroup;
    RibbonGroup* shadowsGroup;
};

class PolygonPage : public RibbonPage {
    Q_OBJECT
public:
    explicit PolygonPage(QWidget* parent = nullptr);
    RibbonGroup* optionsGroup;
    RibbonGroup* roundedGroup;
    RibbonGroup* tensionGroup;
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
