/*
 * Builds the ribbon pages of the 2D editor and the tab widget that holds them. Each page
 * constructor creates its groups with addGroup and fills them with controls from small helpers
 * that set name, range, start value or caption. It keeps pointers to the controls in public fields
 * for the window to connect. Apart from the zoom presets, which write into the zoom spin edit, no
 * control here acts on another. CommandPager adds the five pages as tabs and fixes its height from
 * the tallest page.
 */
#include "editor2d/command_pages.h"

#include "platform/widgets/color_swatch.h"
#include "platform/widgets/named.h"
#include "platform/widgets/spin_edit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

SpinEdit* Spin(QWidget* parent, const char* name, double minimum, double maximum, double start)
{
    // The range is set before the start value, and every spin gets the same minimum width of 64.
    auto* edit = Named(new SpinEdit(parent), name);
    edit->setRange(minimum, maximum);
    edit->setValue(start);
    edit->setMinimumWidth(64);
    return edit;
}

// A caption over its control, stacked in a small column of the group.
QLabel* Captioned(RibbonGroup* group, const QString& caption, QWidget* control)
{
    // The caption and control share one small widget so they stack vertically as a single item of
    // the group.
    auto* cell = new QWidget(group);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* label =
        new QLabel(QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), cell);
    // The buddy lets the label's keyboard mnemonic move focus to the control.
    label->setBuddy(control);
    // The control is moved from the group into the cell, so the control's layout follows the cell.
    control->setParent(cell);
    // simplified() turns the line break into a space, so the accessible name of "Pen\nWidth : " is
    // "Pen Width :".
    control->setAccessibleName(label->text().simplified());
    layout->addWidget(label);
    layout->addWidget(control);
    group->addWidget(cell);
    // The label is returned so a page can keep it; several callers drop it.
    return label;
}

QToolButton* Toggle(QWidget* parent, const char* name, const QString& text)
{
    auto* button = Named(new QToolButton(parent), name);
    // Text-only and checkable, so the button stays down as a toggle and shows no icon.
    button->setText(text);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

ColorSwatch* Swatch(QWidget* parent, const char* name, const QString& tip)
{
    auto* swatch = Named(new ColorSwatch(parent), name);
    // The tip text becomes the swatch's accessible name because the swatch has no caption of its
    // own.
    swatch->setAccessibleName(tip);
    return swatch;
}

} // namespace

// FillPage adds these captions to gradientType in this order, so combo index i stands for entry i.
// Inserting an entry shifts the meaning of every later index.
const GradientTypeEntry GradientTypeEntries[23] = {
    {"Radial", gsRadialC},
    {"Horizontal", gsLinearH},
    {"Vertical", gsLinearV},
    {"Diamond", gsDiamond},
    {"Butterfly", gsButterfly},
    {"radial top", gsRadialT},
    {"radial bottom", gsRadialB},
    {"radial left", gsRadialL},
    {"radial right", gsRadialR},
    {"radial top left", gsRadialTL},
    {"radial top right", gsRadialTR},
    {"radial bottom left", gsRadialBL},
    {"radial bottom right", gsRadialBR},
    {"reflected horizontal", gsReflectedH},
    {"reflected vertical", gsReflectedV},
    {"diagonal linear forward", gsDiagonalLF},
    {"diagonal linear backward", gsDiagonalLB},
    {"diagonal reflected forward", gsDiagonalRF},
    {"diagonal reflected backward", gsDiagonalRB},
    {"arrow left", gsArrowL},
    {"arrow right", gsArrowR},
    {"arrow up", gsArrowU},
    {"arrow down", gsArrowD},
};

BasicPage::BasicPage(QWidget* parent) : RibbonPage(parent)
{
    RibbonGroup* scale = addGroup(QStringLiteral("Global Scale"));
    RibbonGroup* grid = addGroup(QStringLiteral("Grid"));
    RibbonGroup* unitsGroup = addGroup(QStringLiteral("Units"));

    zoom = Named(new SpinEdit(scale), "BMSpinEdit4");
    // The zoom is in percent from 1 to 2500; 100 is the starting scale.
    zoom->setRange(1, 2500);
    zoom->setValue(100);
    zoom->setUnitText(QStringLiteral("%"));
    zoom->setSingleStep(1);
    zoom->setEnterRule(true);
    zoom->setToolTip(QStringLiteral("Set Global Scale in Percents"));
    zoom->setMinimumWidth(90);

    zoomMenu = Named(new QMenu(this), "ZoomMenu");
    // Each preset action captures itself and passes its own text to PickZoomPreset when triggered.
    for (const char* entry :
         {"25%", "50%", "75%", "100%", "125%", "150%", "175%", "200%", "300%", "400%", "600%"}) {
        QAction* item = zoomMenu->addAction(QString::fromLatin1(entry));
        connect(item, &QAction::triggered, this, [this, item] { PickZoomPreset(item->text()); });
    }
    zoomOptions = Named(new QToolButton(scale), "ZoomOptionButton");
    zoomOptions->setArrowType(Qt::DownArrow);
    zoomOptions->setToolTip(QStringLiteral("Zoom presets"));
    connect(zoomOptions, &QToolButton::clicked, this, [this] {
        // mapToGlobal of (0, height) is the button's bottom-left corner, so the menu opens just
        // below the arrow.
        zoomMenu->popup(zoomOptions->mapToGlobal(QPoint(0, zoomOptions->height())));
    });
    auto* row = new QWidget(scale);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(zoom);
    rowLayout->addWidget(zoomOptions);
    scale->addWidget(row);

    showGrid = Named(new QToolButton(grid), "LMDSpeedButton10");
    showGrid->setText(QStringLiteral("Show Grid"));
    showGrid->setCheckable(true);
    // The grid starts shown.
    showGrid->setChecked(true);
    showGrid->setToolButtonStyle(Qt::ToolButtonTextOnly);
    showGrid->setMinimumHeight(30);
    grid->addWidget(showGrid);

    units = Named(new QComboBox(unitsGroup), "UnitsCombo");
    // Index 0 is Pixels; the four units keep this order in the combo.
    units->addItems({QStringLiteral("Pixels"), QStringLiteral("Milimeters"),
                     QStringLiteral("Centimeters"), QStringLiteral("Inches")});
    unitsGroup->addWidget(units);
}

void BasicPage::PickZoomPreset(const QString& caption)
{
    QString text = caption.trimmed();
    // Only the first '%' and the first '&' are removed. "150%" becomes "150", and "&150%" also
    // becomes "150".
    for (QChar mark : {QLatin1Char('%'), QLatin1Char('&')}) {
        const qsizetype at = text.indexOf(mark);
        if (at >= 0)
            text.remove(at, 1);
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text that does not parse as a number leaves the zoom unchanged.
    if (ok)
        zoom->setValue(value);
}

OptionsPage::OptionsPage(QWidget* parent) : RibbonPage(parent)
{
    layerGroup = addGroup(QStringLiteral("Layer"));
    ellipseGroup = addGroup(QStringLiteral("Ellipse"));
    floodFillGroup = addGroup(QStringLiteral("Flood Fill"));
    penWidthGroup = addGroup(QStringLiteral("Pen Width"));

    // Layer and border opacity both run from 0 to 255 and start at 255.
    layerOpacity = Spin(layerGroup, "LayerOpacity", 0, 255, 255);
    layerOpacityLabel = Captioned(layerGroup, QStringLiteral("Layer\r\nopacity:"), layerOpacity);
    borderOpacity = Spin(layerGroup, "BMSpinEdit6", 0, 255, 255);
    borderOpacityLabel =
        Captioned(layerGroup, QStringLiteral("Border \r\nOpacity:"), borderOpacity);
    // The two check boxes share one column so they sit beside the opacity captions.
    auto* checks = new QWidget(layerGroup);
    auto* checksLayout = new QVBoxLayout(checks);
    checksLayout->setContentsMargins(0, 0, 0, 0);
    layerAntialiased =
        Named(new QCheckBox(QStringLiteral("Layer Antialiased"), checks), "LayerInterpolate");
    showEdge = Named(new QCheckBox(QStringLiteral("Show layer edge"), checks), "LMDCheckBox2");
    checksLayout->addWidget(layerAntialiased);
    checksLayout->addWidget(showEdge);
    layerGroup->addWidget(checks);

    // The segments of an ellipse; the window sets their maximum from the project size.
    segments = Spin(ellipseGroup, "BMSpinEdit2", 3, 60, 15);
    segments->setUnitText(QStringLiteral("seg."));
    segments->setEnterRule(true);
    Captioned(ellipseGroup, QStringLiteral("Segments : "), segments);

    // The swatch's accessible name matches the caption placed over it.
    fillColor = Swatch(floodFillGroup, "AdvOfficeColorSelector1", QStringLiteral("Fill Color:"));
    fillColor->setColor(Qt::white);
    fillColorLabel = Captioned(floodFillGroup, QStringLiteral("Fill Color:"), fillColor);
    // Fill is a checkable toggle next to its colour, not a plain push button.
    fillTool = Toggle(floodFillGroup, "SpeedButton3", QStringLiteral("Fill"));
    floodFillGroup->addWidget(fillTool);

    // The pen width is in whole pixels from 1 to 20.
    penWidth = Spin(penWidthGroup, "BMSpinEdit1", 1, 20, 1);
    penWidth->setUnitText(QStringLiteral("px"));
    penWidth->setEnterRule(true);
    penWidthLabel = Captioned(penWidthGroup, QStringLiteral("Pen\r\nWidth : "), penWidth);
    penWidthSelector = Named(new QComboBox(penWidthGroup), "AdvOfficePenWidthSelector1");
    // Ten point sizes plus "More Lines". Nothing here links the combo to the penWidth spin edit.
    penWidthSelector->addItems({QStringLiteral("1/4 pt"), QStringLiteral("1/2 pt"),
                                QStringLiteral("3/4 pt"), QStringLiteral("1 pt"),
                                QStringLiteral("1 1/2 pt"), QStringLiteral("2 1/4 pt"),
                                QStringLiteral("3 pt"), QStringLiteral("4 1/2 pt"),
                                QStringLiteral("6 pt"), QStringLiteral("More Lines")});
    penWidthSelector->setAccessibleName(QStringLiteral("Pen width"));
    penWidthGroup->addWidget(penWidthSelector);
}

FillPage::FillPage(QWidget* parent) : RibbonPage(parent)
{
    fillModeGroup = addGroup(QStringLiteral("Fill Mode"));
    gradientGroup = addGroup(QStringLiteral("Gradient Fill"));
    colorsGroup = addGroup(QStringLiteral("Colors"));

    outlineMode = Toggle(fillModeGroup, "SpeedButton6", QStringLiteral("Outline"));
    outlineMode->setToolTip(QStringLiteral("Draw the outline"));
    // Only Outline starts checked. Each of the three toggles is checkable on its own, and nothing
    // here makes them exclusive.
    outlineMode->setChecked(true);
    brushMode = Toggle(fillModeGroup, "SpeedButton7", QStringLiteral("Brush"));
    brushMode->setToolTip(QStringLiteral("Fill with the brush colour"));
    pictureBrush = Toggle(fillModeGroup, "SpeedButton9", QStringLiteral("Picture Brush"));
    for (QToolButton* b : {outlineMode, brushMode, pictureBrush})
        fillModeGroup->addWidget(b);

    // Two rows, so the page fits a small screen.
    auto* gradient = new QWidget(gradientGroup);
    auto* grid = new QGridLayout(gradient);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    // Intensity and offset both run from 0 to 100 and start at 0.
    gradientIntensity = Spin(gradient, "BMSpinEdit3", 0, 100, 0);
    gradientOffset = Spin(gradient, "BMSpinEdit5", 0, 100, 0);
    gradientType = Named(new QComboBox(gradient), "ComboBox1");
    for (const GradientTypeEntry& entry : GradientTypeEntries)
        gradientType->addItem(QString::fromLatin1(entry.caption));
    // The popup list is wider than the combo so long captions such as "diagonal reflected
    // backward" are not cut.
    gradientType->view()->setMinimumWidth(159);
    gradientBegin = Swatch(gradient, "Panel15", QStringLiteral("Gradient start colour"));
    gradientBegin->setColor(Qt::white);
    gradientEnd = Swatch(gradient, "Panel16", QStringLiteral("Gradient end colour"));
    gradientEnd->setColor(Qt::black);
    gradientFill = Named(new QCheckBox(QStringLiteral("Gradient Fill"), gradient), "CheckBox1");
    reverse = Named(new QCheckBox(QStringLiteral("Reverse"), gradient), "CheckBox2");
    const std::pair<QString, QWidget*> captioned[] = {
        {QStringLiteral("Gradient intensity"), gradientIntensity},
        {QStringLiteral("Gradient offset"), gradientOffset},
        {QStringLiteral("Gradient type"), gradientType}};
    // Only the first two entries use this loop, with the caption left of the control. The type
    // caption sits above its combo in column 2, so it is placed after the loop.
    for (int row = 0; row < 2; ++row) {
        auto* label = new QLabel(captioned[row].first, gradient);
        label->setBuddy(captioned[row].second);
        captioned[row].second->setAccessibleName(captioned[row].first);
        grid->addWidget(label, row, 0);
        grid->addWidget(captioned[row].second, row, 1);
    }
    auto* typeLabel = new QLabel(captioned[2].first, gradient);
    typeLabel->setBuddy(gradientType);
    gradientType->setAccessibleName(captioned[2].first);
    grid->addWidget(typeLabel, 0, 2);
    grid->addWidget(gradientType, 1, 2);
    // The two colour swatches stack in column 3: start above end.
    grid->addWidget(gradientBegin, 0, 3);
    grid->addWidget(gradientEnd, 1, 3);
    // The two check boxes stack in column 4, closing the two-row block.
    grid->addWidget(gradientFill, 0, 4);
    grid->addWidget(reverse, 1, 4);
    gradientGroup->addWidget(gradient);

    // Pen, brush and edge colours use the same swatch-under-caption form. Only the brush starts
    // with a set colour, white.
    penColor = Swatch(colorsGroup, "Panel3", QStringLiteral("Pen Color"));
    penColorLabel = Captioned(colorsGroup, QStringLiteral("Pen\r\nColor"), penColor);
    brushColor = Swatch(colorsGroup, "Panel4", QStringLiteral("Brush Color"));
    brushColor->setColor(Qt::white);
    brushColorLabel = Captioned(colorsGroup, QStringLiteral("Brush\r\nColor"), brushColor);
    edgeColor = Swatch(colorsGroup, "Panel21", QStringLiteral("Edge Color"));
    edgeColorLabel = Captioned(colorsGroup, QStringLiteral("Edge\r\nColor"), edgeColor);
}

OtherPage::OtherPage(QWidget* parent) : RibbonPage(parent)
{
    rotateGroup = addGroup(QStringLiteral("Rotate Layer"));
    shadowsGroup = addGroup(QStringLiteral("Shadows"));
    rotate = Named(new QPushButton(QStringLiteral("Rotate"), rotateGroup), "LMDSpeedButton12");
    rotateGroup->addWidget(rotate);
    shadow = Named(new QPushButton(QStringLiteral("Shadow"), shadowsGroup), "LMDSpeedButton15");
    // The menu is parented to the button. setMenu below makes pressing the button open it.
    shadowMenu = Named(new QMenu(shadow), "ShadowMenu");
    enableShadows = shadowMenu->addAction(QStringLiteral("Enable Shadows"));
    enableShadows->setObjectName(QStringLiteral("actEnableShadows"));
    // Enable Shadows is checkable, so the menu keeps its on or off state; Shadow Properties is a
    // plain action.
    enableShadows->setCheckable(true);
    shadowMenu->addSeparator();
    shadowProperties = shadowMenu->addAction(QStringLiteral("Shadow Properties..."));
    shadowProperties->setObjectName(QStringLiteral("actShadowProperties"));
    shadow->setMenu(shadowMenu);
    shadowsGroup->addWidget(shadow);
    easy2dGroup = addGroup(QStringLiteral("Easy 2D"));
    // This button is the 2D side's way into the Send dialog's mode 0.
    sendToEasy2d = Named(new QPushButton(QStringLiteral("Send to Easy 2D..."), easy2dGroup),
                         "SendToEasy2DButton");
    sendToEasy2d->setToolTip(QStringLiteral("Send the project's picture to an Easy 2D format"));
    easy2dGroup->addWidget(sendToEasy2d);
}

PolygonPage::PolygonPage(QWidget* parent) : RibbonPage(parent)
{
    optionsGroup = addGroup(QStringLiteral("Options"));
    roundedGroup = addGroup(QStringLiteral("Rounded Polygon"));
    tensionGroup = addGroup(QStringLiteral("Tension and advanced"));

    bezierType = Named(new QComboBox(optionsGroup), "BezierType");
    bezierType->addItems({QStringLiteral("Rounded Polygon"), QStringLiteral("Tension Polygon"),
                          QStringLiteral("Advanced Polygon")});
    bezierType->setAccessibleName(QStringLiteral("Polygon kind"));
    optionsGroup->addWidget(bezierType);
    // Replacing \r\n breaks the check box text onto two lines, as Captioned does for labels.
    bezierPolyCheck =
        Named(new QCheckBox(QStringLiteral("Enabled Bezier \r\nPolygons")
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                            optionsGroup),
              "BezierPolyCheck");
    optionsGroup->addWidget(bezierPolyCheck);

    // The radius runs from 0 to 40 and starts at 10.
    roundedRadius = Spin(roundedGroup, "rndPolyRadius", 0, 40, 10);
    roundedRadius->setEnterRule(true);
    Captioned(roundedGroup, QStringLiteral("Radius : "), roundedRadius);
    tension = Spin(tensionGroup, "tenPolyTen", -10, 10, 0);
    // Tension, radius and bias all run from -10 to 10 with two decimals.
    tension->setDecimals(2);
    Captioned(tensionGroup, QStringLiteral("Tension : "), tension);
    tensionRadius = Spin(tensionGroup, "tPolyRadius", -10, 10, 1);
    tensionRadius->setDecimals(2);
    Captioned(tensionGroup, QStringLiteral("Radius : "), tensionRadius);
    tensionBias = Spin(tensionGroup, "tPolyBias", -10, 10, 0);
    tensionBias->setDecimals(2);
    Captioned(tensionGroup, QStringLiteral("Bias :"), tensionBias);
}

CommandPager::CommandPager(QWidget* parent)
    : QTabWidget(parent), basic(new BasicPage(this)), options(new OptionsPage(this)),
      fill(new FillPage(this)), other(new OtherPage(this)), polygon(new PolygonPage(this))
{
    setObjectName(QStringLiteral("ToolPage"));
    // Document mode draws the tabs without a frame around the page area.
    setDocumentMode(true);
    addTab(basic, QStringLiteral("Basic "));
    addTab(options, QStringLiteral("Options"));
    addTab(fill, QStringLiteral("Fill and Colors"));
    addTab(other, QStringLiteral("Other"));
    addTab(polygon, QStringLiteral("Polygon Options"));
    // 89 pixels, or taller where the fonts here need it, so that two-line captions over
    // their controls are not cut off.
    int pageHeight = 0;
    // Every page is measured, so a page made taller later raises the whole pager.
    for (int index = 0; index < count(); ++index)
        pageHeight = std::max(pageHeight, widget(index)->sizeHint().height());
    // Example: a tab bar hint of 25 and a tallest page of 70 give 95, so the height is 95. A total
    // below 89 keeps 89.
    setFixedHeight(std::max(89, tabBar()->sizeHint().height() + pageHeight));
}
