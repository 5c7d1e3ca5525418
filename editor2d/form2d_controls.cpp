// The controls of the 2D project window: command pages, tool column, rulers and view,
// preview and navigation panels. Handlers of the later commands hang off the objects named
// here.
#include "editor2d/form2d.h"

#include "editor2d/preview_panel.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/navigation_bar.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/ruler.h"
#include "platform/widgets/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sets the object name from a Latin-1 C string and hands back the same pointer, so a widget can be
// created, named and stored in one expression.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Text-only button that stretches across its parent's width at a fixed height of at least 30;
// toggle decides whether it stays down when clicked.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text, bool toggle)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(text);
    button->setCheckable(toggle);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(30);
    return button;
}

// The range is set before the start value; every start value passed in this file lies inside its
// range (15 in 3..60, 100 in 1..2500, 6 in 1..100, 255 in 0..1280).
SpinEdit* MakeSpinEdit(QWidget* parent, const char* name, double min, double max, double value)
{
    auto* edit = Named(new SpinEdit(parent), name);
    edit->setRange(min, max);
    edit->setValue(value);
    return edit;
}

} // namespace

// Stacks the fixed-height command pager above a row of left column, centre and tool column; the
// row's stretch of 1 gives it all spare height, and the centre's stretch of 1 gives it all spare
// width between the two side columns.
void TForm2d::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildCommandPager());
    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    body->addWidget(BuildLeftColumn());
    body->addWidget(BuildCentre(), 1);
    body->addWidget(BuildToolColumn());
    layout->addLayout(body, 1);
}

// Builds the five ribbon pages from the table. Each page's groups are created in table order, so a
// group's index in groups matches its position in the spec. For example, on the second page
// groups[1] is "Ellipse".
QWidget* TForm2d::BuildCommandPager()
{
    toolPage_ = Named(new QTabWidget(this), "ToolPage");
    toolPage_->setFixedHeight(89);
    toolPage_->setDocumentMode(true);
    struct PageSpec {
        const char* caption;
        std::vector<const char*> groups;
    };
    const std::vector<PageSpec> pages = {
        {"Basic ", {"Global Scale", "Grid", "Units"}},
        {"Options", {"Layer", "Ellipse", "Flood Fill", "Pen Width"}},
        {"Fill and Colors", {"Fill Mode", "Gradient Fill", "Colors"}},
        {"Other", {"Rotate Layer", "Shadows"}},
        {"Polygon Options", {"Options", "Rounded Polygon", "Tension and advanced"}},
    };
    for (const PageSpec& spec : pages) {
        auto* page = new RibbonPage(toolPage_);
        std::vector<RibbonGroup*> groups;
        for (const char* title : spec.groups)
            groups.push_back(page->addGroup(QString::fromLatin1(title)));
        toolPage_->addTab(page, QString::fromLatin1(spec.caption));
        // addTab has just run, so count() is the 1-based position of the page being built. The
        // first page's groups come in the order Global Scale, Grid, Units, which is the order of
        // BuildBasicPage's parameters.
        if (toolPage_->count() == 1)
            BuildBasicPage(groups[0], groups[1], groups[2]);
        // Second page, "Options": groups[1] is its "Ellipse" group, which takes the segment count
        // (3 to 60, starting at 15).
        if (toolPage_->count() == 2) {
            // The segments of an ellipse; their maximum follows the project size.
            segmentsEdit_ = MakeSpinEdit(groups[1], "BMSpinEdit2", 3, 60, 15);
            segmentsEdit_->setUnitText(QStringLiteral("seg."));
            segmentsEdit_->setEnterRule(true);
            auto* label = new QLabel(QStringLiteral("Segments : "), groups[1]);
            groups[1]->addWidget(label);
            groups[1]->addWidget(segmentsEdit_);
        }
    }
    return toolPage_;
}

// Fills the first page. The zoom percentage (1 to 2500, starting at 100) goes to
// BMSpinEdit4Change. A preset menu opens from an arrow button, the grid toggle drives UpdateGrid,
// and the units combo goes to UnitsComboChange.
void TForm2d::BuildBasicPage(RibbonGroup* scale, RibbonGroup* grid, RibbonGroup* units)
{
    zoomEdit_ = MakeSpinEdit(scale, "BMSpinEdit4", 1, 2500, 100);
    zoomEdit_->setUnitText(QStringLiteral("%"));
    zoomEdit_->setSingleStep(1);
    zoomEdit_->setEnterRule(true);
    zoomEdit_->setToolTip(QStringLiteral("Set Global Scale in Percents"));
    zoomEdit_->setMinimumWidth(90);
    connect(zoomEdit_, &SpinEdit::valueChanged, this, &TForm2d::BMSpinEdit4Change);

    zoomMenu_ = Named(new QMenu(this), "ZoomMenu");
    for (const char* entry :
         {"25%", "50%", "75%", "100%", "125%", "150%", "175%", "200%", "300%", "400%", "600%"}) {
        QAction* item = zoomMenu_->addAction(QString::fromLatin1(entry));
        // Each preset hands its own text, such as "150%", to ZoomMenuClick; the item pointer is
        // captured so the text is read when the entry fires.
        connect(item, &QAction::triggered, this, [this, item] { ZoomMenuClick(item->text()); });
    }
    auto* option = Named(new QToolButton(scale), "ZoomOptionButton");
    option->setArrowType(Qt::DownArrow);
    option->setToolTip(QStringLiteral("Zoom presets"));
    connect(option, &QToolButton::clicked, this,
            [this, option] { zoomMenu_->popup(option->mapToGlobal(QPoint(0, option->height()))); });
    // The edit and its arrow share one row, so the scale group receives a single widget.
    auto* row = new QWidget(scale);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(zoomEdit_);
    rowLayout->addWidget(option);
    scale->addWidget(row);

    showGrid_ = ToolButton(grid, "LMDSpeedButton10", QStringLiteral("Show Grid"), true);
    // Checked before the toggled connection exists, so building the page does not call UpdateGrid.
    showGrid_->setChecked(true);
    connect(showGrid_, &QToolButton::toggled, this, [this] { UpdateGrid(); });
    grid->addWidget(showGrid_);

    unitsCombo_ = Named(new QComboBox(units), "UnitsCombo");
    unitsCombo_->addItems({QStringLiteral("Pixels"), QStringLiteral("Milimeters"),
                           QStringLiteral("Centimeters"), QStringLiteral("Inches")});
    // UnitsComboChange gets the index: 0 Pixels, 1 Milimeters, 2 Centimeters, 3 Inches.
    connect(unitsCombo_, &QComboBox::currentIndexChanged, this, &TForm2d::UnitsComboChange);
    units->addWidget(unitsCombo_);
}

// Fixed 73-pixel column of tool buttons. Select, Pencil, Line Tool and Polygon Tool stay down when
// clicked; Create Ellipse, Create Rect and Text do not. Only the Select button is kept in a
// member, so the others are reachable only through their object names. The trailing stretch keeps
// everything at the top.
QWidget* TForm2d::BuildToolColumn()
{
    auto* column = Named(new QWidget(this), "ToolColumn");
    column->setFixedWidth(73);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    selectTool_ = ToolButton(column, "LMDSpeedButton1", QStringLiteral("Select"), true);
    layout->addWidget(selectTool_);
    layout->addWidget(ToolButton(column, "LMDSpeedButton2", QStringLiteral("Pencil"), true));
    layout->addWidget(
        ToolButton(column, "LMDSpeedButton3", QStringLiteral("Create\nEllipse"), false));
    layout->addWidget(ToolButton(column, "LMDSpeedButton4", QStringLiteral("Create\nRect"), false));
    layout->addWidget(ToolButton(column, "LMDSpeedButton9", QStringLiteral("Text"), false));
    layout->addWidget(ToolButton(column, "LMDSpeedButton6", QStringLiteral("Line Tool"), true));
    layout->addWidget(new QLabel(QStringLiteral("Line Width"), column));
    layout->addWidget(MakeSpinEdit(column, "BMSpinEdit8", 1, 100, 6));
    layout->addWidget(ToolButton(column, "LMDSpeedButton7", QStringLiteral("Polygon\nTool"), true));
    layout->addStretch(1);
    return column;
}

// panel6_ holds four rulers, four corners, the image view and the hint label. It gets no layout,
// and the form filters its events.
QWidget* TForm2d::BuildCentre()
{
    panel6_ = Named(new QWidget(this), "Panel6");
    panel6_->installEventFilter(this);
    // Index i pairs a direction with the names RsRuler{i+1} and RsRulerCorner{i+1}; for example,
    // rulers_[2] is the Bottom ruler named RsRuler3.
    const RulerDirection directions[4] = {RulerDirection::Top, RulerDirection::Right,
                                          RulerDirection::Bottom, RulerDirection::Left};
    for (int i = 0; i < 4; ++i) {
        rulers_[i] = new RsRuler(directions[i], panel6_);
        rulers_[i]->setObjectName(QStringLiteral("RsRuler%1").arg(i + 1));
        corners_[i] = new RsRulerCorner(panel6_);
        corners_[i]->setObjectName(QStringLiteral("RsRulerCorner%1").arg(i + 1));
    }
    image321_ = Named(new ImageView(panel6_), "Image321");
    // Only the position is passed on; the buttons, modifiers and layer of the signal are dropped.
    connect(image321_, &ImageView::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint& pos, TCustomLayer*) {
                Image321MouseMove(pos);
            });
    connect(image321_, &ImageView::MouseLeave, this, &TForm2d::Image321MouseLeave);
    // Scrolling and resizing both move the visible area, so both recompute the grid.
    connect(image321_, &ImageView::ScrollChanged, this, &TForm2d::UpdateGrid);
    connect(image321_, &ImageView::Resized, this, &TForm2d::UpdateGrid);
    // The hint line of the drawing tools, shown over the view while a tool wants it.
    displayOutText_ = Named(new QLabel(panel6_), "DisplayOutText");
    // Fixed spot of 400 by 18 at (40, 40) over the view, hidden until a tool shows it.
    displayOutText_->setGeometry(40, 40, 400, 18);
    displayOutText_->hide();
    return panel6_;
}

// The column's width comes from PreviewPanel::PanelWidth. The preview sits on top, and the
// navigation bar takes the remaining height with its four panels in the order added.
QWidget* TForm2d::BuildLeftColumn()
{
    auto* column = Named(new QWidget(this), "LeftColumn");
    column->setFixedWidth(PreviewPanel::PanelWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    preview_ = new PreviewPanel(column);
    // Clicking the preview image only repaints it through UpdatePreview.
    connect(preview_->Image(), &PreviewImage::Clicked, this, &TForm2d::UpdatePreview);
    layout->addWidget(preview_);
    navBar_ = Named(new NavigationBar(column), "AdvNavBar1");
    layout->addWidget(navBar_, 1);
    BuildLayerToolsPanel(navBar_->AddPanel(QStringLiteral("Layer Tools")));
    BuildLayersListPanel(navBar_->AddPanel(QStringLiteral("Layers List")));
    BuildResolutionPanel(navBar_->AddPanel(QStringLiteral("Change Resolution")));
    BuildExportPanel(navBar_->AddPanel(QStringLiteral("Export")));
    return column;
}

void TForm2d::BuildLayerToolsPanel(NavigationPanel* panel)
{
    panel->AddSection(QStringLiteral("Layer Structure"));
    panel->AddSection(QStringLiteral("Layer"));
    panel->AddSection(QStringLiteral("Insert bitmap layer"));
}

void TForm2d::BuildLayersListPanel(NavigationPanel* panel)
{
    panel->AddSection(QStringLiteral("Options"));
    // The "List" section hosts the layers list; marking the last section as stretching lets the
    // list take the panel's spare height.
    layersListSection_ = panel->AddSection(QStringLiteral("List"));
    layersList_ = Named(new QListWidget(layersListSection_), "LayersList");
    layersListSection_->layout()->addWidget(layersList_);
    panel->SetLastSectionStretches(true);
}

// The four size radio buttons share the parent resolution, so Qt makes them mutually exclusive,
// with 32x32 chosen at start. The custom width and height edits run from 0 to 1280 and start at
// 255. Change sends the choice to ChangeButtonClick.
void TForm2d::BuildResolutionPanel(NavigationPanel* panel)
{
    QWidget* resolution = panel->AddSection(QStringLiteral("Resolution"));
    QLayout* layout = resolution->layout();
    layout->addWidget(new QLabel(QStringLiteral("Background layer : "), resolution));
    resizeBackground_ = Named(new QCheckBox(QStringLiteral("Resize"), resolution), "LMDCheckBox5");
    includeAntialiasing_ =
        Named(new QCheckBox(QStringLiteral("Include antialiasing"), resolution), "LMDCheckBox6");
    layout->addWidget(resizeBackground_);
    layout->addWidget(includeAntialiasing_);
    layout->addWidget(new QLabel(QStringLiteral("Layers : "), resolution));
    resizeLayers_ =
        Named(new QCheckBox(QStringLiteral("Resize proportionaly"), resolution), "LMDCheckBox7");
    resizeLayers_->setChecked(true);
    layout->addWidget(resizeLayers_);
    size16_ = Named(new QRadioButton(QStringLiteral("16x16"), resolution), "ResolutionRadio16");
    size32_ = Named(new QRadioButton(QStringLiteral("32x32"), resolution), "ResolutionRadio32");
    size48_ = Named(new QRadioButton(QStringLiteral("48x48"), resolution), "ResolutionRadio48");
    sizeCustom_ =
        Named(new QRadioButton(QStringLiteral("Custom"), resolution), "ResolutionRadioCustom");
    size32_->setChecked(true);
    for (QRadioButton* radio : {size16_, size32_, size48_, sizeCustom_})
        layout->addWidget(radio);
    layout->addWidget(new QLabel(QStringLiteral("(Width / Height) :"), resolution));
    auto* sizes = new QWidget(resolution);
    auto* sizesLayout = new QHBoxLayout(sizes);
    sizesLayout->setContentsMargins(0, 0, 0, 0);
    customWidth_ = MakeSpinEdit(sizes, "BMSpinEdit9", 0, 1280, 255);
    customHeight_ = MakeSpinEdit(sizes, "BMSpinEdit7", 0, 1280, 255);
    for (SpinEdit* edit : {customWidth_, customHeight_}) {
        edit->setEnterRule(true);
        sizesLayout->addWidget(edit);
    }
    layout->addWidget(sizes);

    QWidget* perform = panel->AddSection(QStringLiteral("Perform"));
    auto* change = Named(new QPushButton(QStringLiteral("Change"), perform), "ChangeButton");
    connect(change, &QPushButton::clicked, this, &TForm2d::ChangeButtonClick);
    perform->layout()->addWidget(change);
}

// Only the output format combo is kept in a member; it gets no items here. The two radio buttons
// of the icon section share one parent, and Save AlphaMap and Save Picture share another, so each
// pair is mutually exclusive. Compose and Save Picture start chosen.
void TForm2d::BuildExportPanel(NavigationPanel* panel)
{
    QWidget* icon = panel->AddSection(QStringLiteral("As 32 bit. Icon:"));
    QLayout* layout = icon->layout();
    auto* alphaMap =
        Named(new QCheckBox(QStringLiteral("Generate AlphaMap"), icon), "LMDCheckBox3");
    alphaMap->setChecked(true);
    layout->addWidget(alphaMap);
    auto* compose = Named(new QRadioButton(QStringLiteral("Compose of objects alpha maps"), icon),
                          "LMDRadioButton1");
    compose->setChecked(true);
    layout->addWidget(compose);
    layout->addWidget(Named(new QRadioButton(QStringLiteral("Use only transparent\r\ncolor"), icon),
                            "LMDRadioButton2"));
    layout->addWidget(
        Named(new QCheckBox(QStringLiteral("Include objects transparency"), icon), "LMDCheckBox4"));
    auto* background =
        Named(new QCheckBox(QStringLiteral("Include background"), icon), "LMDCheckBox8");
    background->setChecked(true);
    layout->addWidget(background);
    auto* swatchRow = new QWidget(icon);
    auto* swatchLayout = new QHBoxLayout(swatchRow);
    swatchLayout->setContentsMargins(0, 0, 0, 0);
    swatchLayout->addWidget(new QLabel(QStringLiteral("Transparent Color"), swatchRow));
    auto* swatch = Named(new ColorSwatch(swatchRow), "Panel17");
    swatch->setFixedSize(24, 18);
    swatchLayout->addWidget(swatch);
    layout->addWidget(swatchRow);
    layout->addWidget(Named(new QPushButton(QStringLiteral("Export..."), icon), "ExportButton"));

    QWidget* other = panel->AddSection(QStringLiteral("As Other Format"));
    QLayout* otherLayout = other->layout();
    otherLayout->addWidget(new QLabel(QStringLiteral("Output Format: "), other));
    outputFormat_ = Named(new QComboBox(other), "LMDComboBox1");
    otherLayout->addWidget(outputFormat_);
    otherLayout->addWidget(
        Named(new QRadioButton(QStringLiteral("Save AlphaMap"), other), "SaveAlphaMapRadio"));
    auto* picture =
        Named(new QRadioButton(QStringLiteral("Save Picture"), other), "SavePictureRadio");
    picture->setChecked(true);
    otherLayout->addWidget(picture);
    otherLayout->addWidget(Named(new QPushButton(QStringLiteral("Save..."), other), "SaveButton"));
}

void TForm2d::ChangeButtonClick()
{
    int width = 32;
    int height = 32;
    if (size16_->isChecked()) {
        width = height = 16;
    } else if (size48_->isChecked()) {
        width = height = 48;
    } else if (sizeCustom_->isChecked()) {
        width = int(std::lround(customWidth_->value()));
        height = int(std::lround(customHeight_->value()));
    }
    // A failure in ChangeResolution is reported through ShowApplicationError instead of leaving
    // the slot.
    try {
        ChangeResolution(width, height);
    } catch (...) {
        ShowApplicationError(std::current_exception());
    }
}
