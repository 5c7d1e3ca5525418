/*
 * Builds the controls of three navigation panels into sections returned by
 * NavigationPanel::AddSection, adding each control to its section's layout in display order. Each
 * panel object is a QObject child of its navigation panel, and every control has a section, or a
 * row widget inside one, as its Qt parent. ResolutionPanel leaves its controls alone and reads
 * them only when ChosenSize is called. ExportPanel starts its alpha-map controls from the
 * project's AlphaMapOptions and connects them to WriteOptions, which copies all five options back
 * whenever any one of them changes.
 */
#include "editor2d/navigation_panels.h"

#include "layers2d/project_limits.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/named.h"
#include "platform/widgets/navigation_bar.h"
#include "platform/widgets/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// A custom side edit for the resolution panel: range 0 to 1280, starting at 255. ChosenSize reads
// its value only through RoundedSide.
SpinEdit* SizeEdit(QWidget* parent, const char* name)
{
    auto* edit = Named(new SpinEdit(parent), name);
    edit->setRange(0, 1280);
    edit->setValue(255);
    edit->setEnterRule(true);
    return edit;
}

} // namespace

// The three sections are made in the initializer list, which runs in declaration order:
// structureSection, then layerSection, then insertBitmapSection. That order is also the order of
// the AddSection calls, so reordering the members in the header reorders the sections in the
// panel.
LayerToolsPanel::LayerToolsPanel(NavigationPanel* panel)
    : QObject(panel), structureSection(panel->AddSection(QStringLiteral("Layer Structure"))),
      layerSection(panel->AddSection(QStringLiteral("Layer"))),
      insertBitmapSection(panel->AddSection(QStringLiteral("Insert bitmap layer")))
{
    editStructure = Named(new QPushButton(QStringLiteral("Edit Structure ON"), structureSection),
                          "LMDSpeedButton5");
    resetStructure =
        Named(new QPushButton(QStringLiteral("Reset Layer Structure"), structureSection),
              "LMDSpeedButton11");
    structureSection->layout()->addWidget(editStructure);
    structureSection->layout()->addWidget(resetStructure);

    flattenLayers =
        Named(new QPushButton(QStringLiteral("Flatten Layers"), layerSection), "LMDButton7");
    flattenSelected = Named(new QPushButton(QStringLiteral("Flatten Selected Layer"), layerSection),
                            "LMDButton8");
    deleteAfterFlatten = Named(
        new QCheckBox(QStringLiteral("Delete Layer after flatten"), layerSection), "LMDCheckBox1");
    // Starts checked.
    deleteAfterFlatten->setChecked(true);
    // The status text names the check box while the mouse is over it.
    deleteAfterFlatten->setAttribute(Qt::WA_Hover);
    // The casts give the initializer list one element type, because it mixes two QPushButtons with
    // a QCheckBox.
    for (QWidget* w : {static_cast<QWidget*>(flattenLayers), static_cast<QWidget*>(flattenSelected),
                       static_cast<QWidget*>(deleteAfterFlatten)})
        layerSection->layout()->addWidget(w);

    insertBitmap = Named(new QToolButton(insertBitmapSection), "LMDSpeedButton8");
    insertBitmap->setText(QStringLiteral("Insert Bitmap Layer"));
    insertBitmap->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // With InstantPopup the menu opens on press and the button triggers no action of its own, so
    // the four entries are reached only through the menu.
    insertBitmap->setPopupMode(QToolButton::InstantPopup);
    insertBitmap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The menu is a child of the tool button and is attached to it by setMenu once all entries are
    // added.
    insertBitmapMenu = Named(new QMenu(insertBitmap), "InsertBitmapMenu");
    newBitmapLayer = insertBitmapMenu->addAction(QStringLiteral("As a new bitmap layer..."));
    newBitmapLayer->setObjectName(QStringLiteral("actNewBitmapLayer"));
    bitmapIntoLayer =
        insertBitmapMenu->addAction(QStringLiteral("Insert bitmap into selected Layer..."));
    bitmapIntoLayer->setObjectName(QStringLiteral("actBitmapIntoLayer"));
    // The separators split the menu into three groups: the two bitmap entries, icon import, and
    // icon extraction.
    insertBitmapMenu->addSeparator();
    importIcon = insertBitmapMenu->addAction(QStringLiteral("Import Icon..."));
    importIcon->setObjectName(QStringLiteral("actImportIcon"));
    insertBitmapMenu->addSeparator();
    extractIcon = insertBitmapMenu->addAction(QStringLiteral("Extract icon from EXE file..."));
    extractIcon->setObjectName(QStringLiteral("actExtractIcon"));
    insertBitmap->setMenu(insertBitmapMenu);
    insertBitmapSection->layout()->addWidget(insertBitmap);
}

ResolutionPanel::ResolutionPanel(NavigationPanel* panel) : QObject(panel)
{
    QWidget* resolution = panel->AddSection(QStringLiteral("Resolution"));
    QLayout* layout = resolution->layout();
    layout->addWidget(new QLabel(QStringLiteral("Background layer : "), resolution));
    resizeBackground = Named(new QCheckBox(QStringLiteral("Resize"), resolution), "LMDCheckBox5");
    includeAntialiasing =
        Named(new QCheckBox(QStringLiteral("Include antialiasing"), resolution), "LMDCheckBox6");
    layout->addWidget(resizeBackground);
    layout->addWidget(includeAntialiasing);
    layout->addWidget(new QLabel(QStringLiteral("Layers : "), resolution));
    resizeLayers =
        Named(new QCheckBox(QStringLiteral("Resize proportionaly"), resolution), "LMDCheckBox7");
    // Proportional layer resizing starts on.
    resizeLayers->setChecked(true);
    layout->addWidget(resizeLayers);
    // The four radios share the resolution section as parent, so Qt's auto-exclusivity makes them
    // one group, with at most one checked.
    size16 = Named(new QRadioButton(QStringLiteral("16x16"), resolution), "ResolutionRadio16");
    size32 = Named(new QRadioButton(QStringLiteral("32x32"), resolution), "ResolutionRadio32");
    size48 = Named(new QRadioButton(QStringLiteral("48x48"), resolution), "ResolutionRadio48");
    sizeCustom =
        Named(new QRadioButton(QStringLiteral("Custom"), resolution), "ResolutionRadioCustom");
    // 32x32 starts checked, which is also the fallback ChosenSize returns.
    size32->setChecked(true);
    for (QRadioButton* radio : {size16, size32, size48, sizeCustom})
        layout->addWidget(radio);
    layout->addWidget(new QLabel(QStringLiteral("(Width / Height) :"), resolution));
    // Width and height share one row widget with zero margins, so the pair lines up with the
    // section's other controls.
    auto* sizes = new QWidget(resolution);
    auto* sizesLayout = new QHBoxLayout(sizes);
    sizesLayout->setContentsMargins(0, 0, 0, 0);
    customWidth = SizeEdit(sizes, "BMSpinEdit9");
    customHeight = SizeEdit(sizes, "BMSpinEdit7");
    sizesLayout->addWidget(customWidth);
    sizesLayout->addWidget(customHeight);
    layout->addWidget(sizes);

    QWidget* perform = panel->AddSection(QStringLiteral("Perform"));
    change = Named(new QPushButton(QStringLiteral("Change"), perform), "ChangeButton");
    perform->layout()->addWidget(change);
}

// Tests the radios in turn: 16 and 48 give square sizes, Custom passes each spin edit value
// through RoundedSide, and anything else, meaning size32, gives 32x32.
QSize ResolutionPanel::ChosenSize() const
{
    if (size16->isChecked())
        return {16, 16};
    if (size48->isChecked())
        return {48, 48};
    if (sizeCustom->isChecked())
        return {RoundedSide(customWidth->value()), RoundedSide(customHeight->value())};
    return {32, 32};
}

// Every alpha-map control is seeded from project.alphaMap before any connect call, so filling them
// does not run WriteOptions. The connections are made only after the last control is built.
ExportPanel::ExportPanel(NavigationPanel* panel, Project2D& project)
    : QObject(panel), project_(project)
{
    const AlphaMapOptions& start = project.alphaMap;
    QWidget* icon = panel->AddSection(QStringLiteral("As 32 bit. Icon:"));
    QLayout* layout = icon->layout();
    generateAlphaMap =
        Named(new QCheckBox(QStringLiteral("Generate AlphaMap"), icon), "LMDCheckBox3");
    generateAlphaMap->setChecked(start.generate);
    layout->addWidget(generateAlphaMap);
    composeAlphaMaps = Named(
        new QRadioButton(QStringLiteral("Compose of objects alpha maps"), icon), "LMDRadioButton1");
    layout->addWidget(composeAlphaMaps);
    onlyTransparent = Named(new QRadioButton(QStringLiteral("Use only transparent\r\ncolor"), icon),
                            "LMDRadioButton2");
    layout->addWidget(onlyTransparent);
    (start.onlyTransparentColor ? onlyTransparent : composeAlphaMaps)->setChecked(true);
    includeTransparency =
        Named(new QCheckBox(QStringLiteral("Include objects transparency"), icon), "LMDCheckBox4");
    includeTransparency->setChecked(start.includeObjectTransparency);
    layout->addWidget(includeTransparency);
    includeBackground =
        Named(new QCheckBox(QStringLiteral("Include background"), icon), "LMDCheckBox8");
    includeBackground->setChecked(start.includeBackground);
    layout->addWidget(includeBackground);
    auto* swatchRow = new QWidget(icon);
    auto* swatchLayout = new QHBoxLayout(swatchRow);
    swatchLayout->setContentsMargins(0, 0, 0, 0);
    swatchLayout->addWidget(new QLabel(QStringLiteral("Transparent Color"), swatchRow));
    transparentColor = Named(new ColorSwatch(swatchRow), "Panel17");
    transparentColor->setFixedSize(24, 18);
    // The swatch shows opaque(start.transparentColor). WriteOptions later stores the swatch's
    // colour back through RgbToColor.
    transparentColor->setColor(QColor::fromRgb(opaque(start.transparentColor)));
    swatchLayout->addWidget(transparentColor);
    layout->addWidget(swatchRow);
    exportButton = Named(new QPushButton(QStringLiteral("Export..."), icon), "ExportButton");
    layout->addWidget(exportButton);

    // The output combo gets no items here. The two save radios are exclusive only with each other,
    // since their parent is this section, and they are not tied to AlphaMapOptions.
    QWidget* other = panel->AddSection(QStringLiteral("As Other Format"));
    QLayout* otherLayout = other->layout();
    otherLayout->addWidget(new QLabel(QStringLiteral("Output Format: "), other));
    outputFormat = Named(new QComboBox(other), "LMDComboBox1");
    otherLayout->addWidget(outputFormat);
    saveAlphaMap =
        Named(new QRadioButton(QStringLiteral("Save AlphaMap"), other), "SaveAlphaMapRadio");
    otherLayout->addWidget(saveAlphaMap);
    savePicture =
        Named(new QRadioButton(QStringLiteral("Save Picture"), other), "SavePictureRadio");
    // Saving the picture is the starting choice.
    savePicture->setChecked(true);
    otherLayout->addWidget(savePicture);
    saveButton = Named(new QPushButton(QStringLiteral("Save..."), other), "SaveButton");
    otherLayout->addWidget(saveButton);

    // composeAlphaMaps needs no connection of its own: checking it unchecks onlyTransparent, whose
    // toggled signal then runs WriteOptions.
    for (QCheckBox* box : {generateAlphaMap, includeTransparency, includeBackground})
        connect(box, &QCheckBox::toggled, this, &ExportPanel::WriteOptions);
    connect(onlyTransparent, &QRadioButton::toggled, this, &ExportPanel::WriteOptions);
    connect(transparentColor, &ColorSwatch::colorPicked, this, &ExportPanel::WriteOptions);
}

// Rewrites all five fields from the controls on every call, so the struct never mixes old and new
// values, whichever control triggered the call.
void ExportPanel::WriteOptions()
{
    AlphaMapOptions& o = project_.alphaMap;
    o.generate = generateAlphaMap->isChecked();
    o.onlyTransparentColor = onlyTransparent->isChecked();
    o.includeObjectTransparency = includeTransparency->isChecked();
    o.includeBackground = includeBackground->isChecked();
    o.transparentColor = RgbToColor(transparentColor->color().rgb());
}
