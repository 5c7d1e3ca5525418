// The 2D project window: creation and the wiring of its parts, zoom, grid, rulers, status
// text, preview and the change of size.
#include "editor2d/form2d.h"

#include "editor2d/command_pages.h"
#include "editor2d/layer_history.h"
#include "editor2d/layer_list_panel.h"
#include "editor2d/layer_property_binder.h"
#include "editor2d/navigation_panels.h"
#include "editor2d/preview_panel.h"
#include "editor2d/selection_frame.h"
#include "editor2d/tool_controller.h"
#include "layers2d/layer.h"
#include "layers2d/layer_operations.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/checkerboard.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/grid_layer.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/navigation_bar.h"
#include "platform/widgets/ruler.h"
#include "platform/widgets/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Builds every part first, so that the creation steps below find them. A canvas side below 1 is
// raised to 1, so a request of 0 x 40 makes a 1 x 40 canvas.
TForm2d::TForm2d(ProjectHost& host, QSize canvasSize, QWidget* parent)
    : ProjectWindow(parent), host_(host), project_(std::make_unique<Project2D>())
{
    setObjectName(QStringLiteral("Form2d"));
    setWindowTitle(QStringLiteral("2D Icon or Cursor Project"));
    resize(872, 696);
    BuildLayout();

    // The creation sequence: the order matters, as each step reads what the earlier set.
    GridLayer = nullptr;
    const int width = std::max(1, canvasSize.width());
    const int height = std::max(1, canvasSize.height());
    QImage canvas(width, height, QImage::Format_ARGB32);
    // A null QImage means the picture could not be allocated; the window is then left unbuilt and
    // the caller gets the size in the message.
    if (canvas.isNull())
        throw UserError(
            QStringLiteral("Cannot create a canvas of %1 x %2 pixels.").arg(width).arg(height));
    // CanvasColor forces alpha to 255, so the starting canvas is opaque whatever the preference
    // holds. The same picture goes to the view and to the preview.
    canvas.fill(CanvasColor());
    View().SetBitmap(canvas);
    preview_->Image()->SetPicture(canvas);
    image321_->SetBackgroundPainter([this](QImage& buffer) { PaintBackground(buffer); });
    // The starting zoom shrinks as the canvas grows: 32 x 32 gives 836 percent and 256 x 256 gives
    // 388. The zoom signal is already connected in BuildLayout, so a change here reaches the view
    // and the rulers.
    pager_->basic->zoom->setValue(900 - width - height);
    LayoutRulers();
    // The segment limit is 90 percent of the mean side. For example, 32 x 32 gives 28.8 and 100 x
    // 60 gives 72.
    pager_->options->segments->setMaximum((width + height) / 2.0 * 0.9);
    // The grid is an overlay of the view, not a project layer. It starts black, and UpdateGrid
    // below gives it the preference colour when the grid switch is on.
    GridLayer = image321_->Overlays().Layers().Add<TGridLayer>();
    GridLayer->SetColor(Qt::black);
    navBar_->BuildPanelMenu();
    setProjectFileName(QString());
    navBar_->SetActivePanel(3);
    pager_->basic->units->setCurrentIndex(0);
    pager_->basic->zoom->setFixedHeight(35);
    pager_->setCurrentIndex(0);
    QComboBox* formats = export_->outputFormat;
    formats->addItems({QStringLiteral("BMP"), QStringLiteral("GIF"), QStringLiteral("TGA"),
                       QStringLiteral("JPEG")});
    // The match ignores case, so "bmp" finds "BMP" at index 0. If nothing matched, findText's -1
    // would become 0.
    formats->setCurrentIndex(
        std::max(0, formats->findText(QStringLiteral("bmp"), Qt::MatchFixedString)));
    ApplyRulerColors();
    UpdateGrid();
    InstallDesktopHandling();
    BuildLayerCommands();
    // A new project starts with nothing to undo.
    history_->Reset();
}

TForm2d::~TForm2d()
{
    // The children outlive this part of the window: a leave or resize they report while
    // being destroyed must not reach it, and the view must let go of the project first.
    disconnect(image321_, nullptr, this, nullptr);
    // With the painter and content cleared, a late repaint of the view neither paints nor reads
    // project_, which is destroyed after this body.
    image321_->SetContentPainter({});
    image321_->SetContent(nullptr);
    disconnect(project_.get(), nullptr, nullptr, nullptr);
}

void TForm2d::BuildLayout()
{
    // The order of the steps matters. The pager and the two columns must exist before history_,
    // tools_ and properties_, because those take the view, the project, the pager pages and the
    // layer tools panel by reference or pointer.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pager_ = new CommandPager(this);
    connect(pager_->basic->zoom, &SpinEdit::valueChanged, this, &TForm2d::BMSpinEdit4Change);
    connect(pager_->basic->showGrid, &QToolButton::toggled, this, [this] { UpdateGrid(); });
    connect(pager_->basic->units, &QComboBox::currentIndexChanged, this,
            &TForm2d::UnitsComboChange);
    connect(pager_->other->sendToEasy2d, &QPushButton::clicked, this,
            &TForm2d::SendToEasy2DRequested);
    layout->addWidget(pager_);

    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    QWidget* left = BuildLeftColumn();
    QWidget* centre = BuildCentre();
    history_ = new LayerHistory(*project_, this);
    // The history calls settle before it restores a step. It ends any running tool operation and
    // deselects, so that RestoredFromHistory can select afresh. tools_ is assigned below, before
    // any step can run.
    history_->settle = [this] {
        tools_->EndOperations();
        SelectLayer(nullptr);
    };
    history_->attachHandler = [this](TLayerX& layer) { AttachHandler(layer); };
    history_->restored = [this](TLayerX* touched, bool resized) {
        RestoredFromHistory(touched, resized);
    };
    tools_ = new ToolController(*image321_, *project_, this);
    tools_->History = history_;
    tools_->AttachFillTool(pager_->options->fillTool, pager_->options->fillColor);
    tools_->AttachStructureButtons(layerTools_->editStructure, layerTools_->resetStructure);
    // The control point colours are read from the host's preferences at each call, so a preference
    // change applies without rebuilding the tools.
    tools_->ControlPointColors = [this] {
        const ProjectPreferences preferences = host_.Preferences();
        return std::pair{preferences.cpBrushColor, preferences.cpBorderColor};
    };
    body->addWidget(left);
    // Only the view stretches; the left column and the tool column keep their own widths.
    body->addWidget(centre, 1);
    body->addWidget(tools_->column);
    layout->addLayout(body, 1);

    properties_ = new LayerPropertyBinder(*pager_->options, *pager_->fill, *pager_->other,
                                          *pager_->polygon, *tools_, this);
    connect(properties_, &LayerPropertyBinder::LayerEdited, this, &TForm2d::UpdatePreview);
    // Changes of one control on one layer, one after another, are one step.
    connect(properties_, &LayerPropertyBinder::StepEdited, history_, &LayerHistory::RecordEdit);
    // A selection made in the view is mirrored in the layer list row and in the property controls
    // of that layer.
    connect(tools_, &ToolController::SelectionChanged, this, [this](TLayerX* layer) {
        layerList_->SelectRowOf(layer);
        properties_->LoadLayerControls(layer);
    });
    connect(tools_, &ToolController::PreviewNeeded, this, &TForm2d::UpdatePreview);
    connect(tools_, &ToolController::ControlsToLoad, properties_,
            &LayerPropertyBinder::LoadLayerControls);
    connect(tools_, &ToolController::ControlStatesNeeded, properties_,
            &LayerPropertyBinder::UpdateControlStates);
    connect(tools_, &ToolController::CanvasPenToShow, properties_,
            &LayerPropertyBinder::ShowCanvasPen);
    connect(tools_, &ToolController::LayerListNeeded, layerList_, &LayerListPanel::Refresh);
    connect(tools_, &ToolController::DrawingToolsEnabled, this, &TForm2d::EnableLayerCommands);
    // The hint label shrinks to its text, hides for an empty text and is raised so the view never
    // covers it.
    connect(tools_, &ToolController::HintChanged, this, [this](const QString& text) {
        displayOutText_->setText(text);
        displayOutText_->adjustSize();
        displayOutText_->setVisible(!text.isEmpty());
        displayOutText_->raise();
    });
    // Qt calls slots in connection order, so the outside listeners of TextDialogRequested run
    // before ShowTextDialog.
    connect(tools_, &ToolController::TextDialogRequested, this, &TForm2d::TextDialogRequested);
    connect(tools_, &ToolController::TextDialogRequested, this, &TForm2d::ShowTextDialog);
    connect(properties_, &LayerPropertyBinder::StatesUpdated, this, &TForm2d::FollowControlStates);
    // This runs once after the StatesUpdated connection exists, so FollowControlStates sees the
    // starting states.
    properties_->UpdateControlStates();
}

void TForm2d::EnableLayerCommands(bool on)
{
    // The commands of the other parts that must wait while a drawing mode runs.
    layerList_->list->setEnabled(on);
    // The layer list, flatten, insert, paste and shadow commands are switched together; a drawing
    // mode passes false and its end passes true.
    for (QWidget* w : std::initializer_list<QWidget*>{
             layerList_->paste, layerList_->rename, layerList_->moveDown, layerList_->moveUp,
             layerList_->remove, layerTools_->flattenLayers, layerTools_->flattenSelected,
             layerTools_->deleteAfterFlatten, layerTools_->insertBitmap, pager_->other->shadow})
        w->setEnabled(on);
    export_->exportButton->setEnabled(on);
    export_->transparentColor->setEnabled(on);
    pager_->basic->zoom->setEnabled(on);
    // Besides being disabled, the zoom spin edit is greyed while a drawing mode runs and restored
    // when it ends.
    SetGreyed(pager_->basic->zoom, !on);
}

QWidget* TForm2d::BuildCentre()
{
    panel6_ = new QWidget(this);
    panel6_->setObjectName(QStringLiteral("Panel6"));
    // The filter catches panel6_'s resizes so that LayoutRulers places the rulers and the view
    // again.
    panel6_->installEventFilter(this);
    // LayoutRulers relies on this order: index 0 is the top ruler, 1 the right, 2 the bottom and 3
    // the left, and the corners follow clockwise from the top left.
    const RulerDirection directions[4] = {RulerDirection::Top, RulerDirection::Right,
                                          RulerDirection::Bottom, RulerDirection::Left};
    for (int i = 0; i < 4; ++i) {
        rulers_[i] = new RsRuler(directions[i], panel6_);
        rulers_[i]->setObjectName(QStringLiteral("RsRuler%1").arg(i + 1));
        corners_[i] = new RsRulerCorner(panel6_);
        corners_[i]->setObjectName(QStringLiteral("RsRulerCorner%1").arg(i + 1));
    }
    image321_ = new ImageView(panel6_);
    image321_->setObjectName(QStringLiteral("Image321"));
    image321_->SetContent(&project_->Content());
    // The view paints the composite of the project's content on every repaint, so layer edits show
    // once the view is invalidated.
    image321_->SetContentPainter(
        [this](PaintBuffer& buffer) { PaintComposite(project_->Content(), buffer); });
    connect(image321_, &ImageView::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint& pos, TCustomLayer*) {
                Image321MouseMove(pos);
            });
    connect(image321_, &ImageView::MouseLeave, this, &TForm2d::Image321MouseLeave);
    // The grid area follows the bitmap's place in the view, which changes with scrolling and with
    // the view's size.
    connect(image321_, &ImageView::ScrollChanged, this, &TForm2d::UpdateGrid);
    connect(image321_, &ImageView::Resized, this, &TForm2d::UpdateGrid);
    // The hint line of the drawing tools, shown over the view while a tool wants it.
    displayOutText_ = new QLabel(panel6_);
    displayOutText_->setObjectName(QStringLiteral("DisplayOutText"));
    // At 34, 34 the hint sits just inside the 33 pixel rulers, at the view's top left.
    displayOutText_->setGeometry(34, 34, 400, 18);
    displayOutText_->setStyleSheet(QStringLiteral(
        "color: white; background: black; font-weight: bold; font-size: 13px; padding: 1px"));
    displayOutText_->hide();
    return panel6_;
}

QWidget* TForm2d::BuildLeftColumn()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("LeftColumn"));
    // The column starts at the design width and is widened at the end of this method once the
    // navigation bar's needs are known.
    column->setFixedWidth(PreviewPanel::PanelWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    preview_ = new PreviewPanel(column);
    connect(preview_->Image(), &PreviewImage::Clicked, this, &TForm2d::UpdatePreview);
    layout->addWidget(preview_);
    navBar_ = new NavigationBar(column);
    navBar_->setObjectName(QStringLiteral("AdvNavBar1"));
    layout->addWidget(navBar_, 1);
    layerTools_ = new LayerToolsPanel(navBar_->AddPanel(QStringLiteral("Layer Tools")));
    layerList_ = new LayerListPanel(navBar_->AddPanel(QStringLiteral("Layers List")), *project_);
    connect(layerList_, &LayerListPanel::LayerClicked, this, [this](TLayerX* layer) {
        SelectLayer(layer);
        properties_->UpdateControlStates();
    });
    connect(layerList_, &LayerListPanel::VisibilityChanged, this, [this] {
        // A show or hide becomes its own undo step before the preview is redrawn with the new
        // visibility.
        history_->Record(QStringLiteral("Show or Hide Layer"));
        UpdatePreview();
    });
    connect(layerList_, &LayerListPanel::Refreshed, this, &TForm2d::UpdateGrid);
    resolution_ = new ResolutionPanel(navBar_->AddPanel(QStringLiteral("Change Resolution")));
    connect(resolution_->change, &QPushButton::clicked, this, &TForm2d::ChangeButtonClick);
    export_ = new ExportPanel(navBar_->AddPanel(QStringLiteral("Export")), *project_);
    connect(export_->exportButton, &QPushButton::clicked, this, [this] {
        // The options are written before the signal, so the studio's export dialog reads the
        // current alpha-map options.
        export_->WriteOptions();
        emit ExportRequested();
    });
    // The design width, or wider where this system's fonts need it to show whole texts.
    column->setFixedWidth(std::max(PreviewPanel::PanelWidth, navBar_->minimumSizeHint().width()));
    return column;
}

ImageViewModel& TForm2d::View()
{
    // The view model is the project's content itself, so drawing on the view changes the project.
    return project_->Content();
}

TLayerX* TForm2d::SelectedLayer() const
{
    return tools_->SelectedLayer();
}

TSelectionFrame* TForm2d::SelectionFrame() const
{
    return tools_->SelectionFrame();
}

QTabWidget* TForm2d::ToolPage() const
{
    return pager_;
}

QMenu* TForm2d::ZoomMenu() const
{
    return pager_->basic->zoomMenu;
}

QColor TForm2d::CanvasColor() const
{
    QColor color = host_.Preferences().canvasColor;
    // The preference colour may carry transparency; the canvas always uses it opaque.
    color.setAlpha(255);
    return color;
}

QMenu* TForm2d::NavigationMenu() const
{
    return navBar_->PanelMenu();
}

double TForm2d::Zoom() const
{
    return pager_->basic->zoom->value();
}

void TForm2d::SetZoom(double percent)
{
    pager_->basic->zoom->setValue(percent);
}

// value is a percentage: 150 gives the view a scale of 1.5. The rulers take the rounded whole
// percent, so 99.6 becomes 100.
void TForm2d::BMSpinEdit4Change(double value)
{
    // A zoom that fails to apply is ignored; the spin edit keeps its value.
    try {
        // If SetScale throws, the rulers and the grid below are not updated either, and the spin
        // edit keeps the new value.
        image321_->SetScale(value / 100.0);
        const int percent = int(std::lround(value));
        for (RsRuler* ruler : rulers_)
            ruler->SetScale(percent);
        UpdateGrid();
    } catch (...) {
    }
}

void TForm2d::UnitsComboChange(int index)
{
    // An index outside 0 to 3, such as -1 from an empty combo, is clamped into the unit range, so
    // -1 selects unit 0.
    const RulerUnit unit = RulerUnit(std::clamp(index, 0, 3));
    for (RsRuler* ruler : rulers_)
        ruler->SetUnits(unit);
    for (RsRulerCorner* corner : corners_)
        corner->SetUnits(unit);
}

// The grid is brought in front of the other overlays and fitted to the bitmap's rectangle in the
// view. Its colour is read from the preferences each time, so shown grids follow preference
// changes.
void TForm2d::UpdateGrid()
{
    if (!GridLayer)
        return;
    if (!pager_->basic->showGrid->isChecked()) {
        GridLayer->SetVisible(false);
        return;
    }
    GridLayer->BringToFront();
    GridLayer->SetVisible(true);
    GridLayer->SetArea(image321_->GetBitmapRect());
    GridLayer->SetColor(host_.Preferences().gridColor2d);
}

void TForm2d::ApplyRulerColors()
{
    ApplyRulerColors(host_.CurrentThemeColors());
}

// Only the background and scale colours are set from the theme; the other ruler colours keep their
// defaults.
void TForm2d::ApplyRulerColors(const ThemeColors& theme)
{
    RulerColors colors;
    colors.background = theme.rulerBackground;
    colors.scale = theme.rulerForeground;
    for (RsRuler* ruler : rulers_)
        ruler->SetColors(colors);
    for (RsRulerCorner* corner : corners_)
        corner->SetColors(colors);
}

void TForm2d::RefreshTheme(const ThemeColors& colors)
{
    ApplyRulerColors(colors);
}

void TForm2d::ApplyPreferences(const ProjectPreferences& preferences)
{
    if (GridLayer)
        GridLayer->SetColor(preferences.gridColor2d);
    // The checkerboard and the other paint callbacks read the preferences at paint time, so a
    // repaint is enough to show the new colours.
    image321_->Invalidate();
}

// For a 400 x 300 panel, the top ruler is at 33, 0 with size 334 x 33, the right ruler at 367, 33
// with size 33 x 234, and the view at 33, 33 with size 334 x 234. std::max keeps sizes at 0 when
// the panel is narrower than 66 pixels.
void TForm2d::LayoutRulers()
{
    constexpr int side = 33;
    const int w = panel6_->width();
    const int h = panel6_->height();
    corners_[0]->setGeometry(0, 0, side, side);
    corners_[1]->setGeometry(w - side, 0, side, side);
    corners_[2]->setGeometry(w - side, h - side, side, side);
    corners_[3]->setGeometry(0, h - side, side, side);
    rulers_[0]->setGeometry(side, 0, std::max(0, w - 2 * side), side);
    rulers_[1]->setGeometry(w - side, side, side, std::max(0, h - 2 * side));
    rulers_[2]->setGeometry(side, h - side, std::max(0, w - 2 * side), side);
    rulers_[3]->setGeometry(0, side, side, std::max(0, h - 2 * side));
    image321_->setGeometry(side, side, std::max(0, w - 2 * side), std::max(0, h - 2 * side));
}

bool TForm2d::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel6_ && event->type() == QEvent::Resize)
        LayoutRulers();
    // The view's viewport events go to DesktopEvent first; when it handles one, the event is
    // consumed and goes no further.
    if (image321_ && watched == image321_->viewport() && DesktopEvent(event))
        return true;
    return ProjectWindow::eventFilter(watched, event);
}

void TForm2d::changeEvent(QEvent* event)
{
    // Coming back to the front refreshes the grid, picking up a grid colour changed while another
    // window was active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateGrid();
    ProjectWindow::changeEvent(event);
}

void TForm2d::Image321MouseMove(const QPoint& pos)
{
    // The horizontal rulers follow x and the vertical ones follow y. The status text shows the
    // position as the view reports it.
    rulers_[0]->SetHairLine(pos.x());
    rulers_[2]->SetHairLine(pos.x());
    rulers_[1]->SetHairLine(pos.y());
    rulers_[3]->SetHairLine(pos.y());
    host_.ShowStatusText(QStringLiteral("{X, Y} = [%1, %2]").arg(pos.x()).arg(pos.y()));
}

void TForm2d::Image321MouseLeave()
{
    // Leaving the view sends -1 to every ruler's hairline and clears the status text.
    for (RsRuler* ruler : rulers_)
        ruler->SetHairLine(-1);
    host_.ShowStatusText(QString());
}

void TForm2d::PaintBackground(QImage& buffer)
{
    const ProjectPreferences preferences = host_.Preferences();
    PaintCheckerboard(buffer, preferences.viewportColorA, preferences.viewportColorB);
}

void TForm2d::AttachLayerHandlers()
{
    // Lines read the line tool's state at every paint.
    AttachPaintHandlers(View(), [tools = tools_] { return tools->LineState(); });
    TLayerX* top = nullptr;
    // top ends as the last layer in the project's order that is not a control point; with no such
    // layer it stays null and nothing is selected.
    for (TLayerX* layer : project_->Layers()) {
        if (layer->shapetype != ShapeKind::CtrlPoint)
            top = layer;
    }
    SelectLayer(top);
    RefreshLayerList();
    layerList_->SelectRowOf(top);
    image321_->Invalidate();
    // The layers were read in: the steps before are gone.
    history_->Reset();
}

QUndoStack* TForm2d::UndoStack() const
{
    return &history_->Stack();
}

void TForm2d::AttachHandler(TLayerX& layer)
{
    AttachPaintHandler(layer, [tools = tools_] { return tools->LineState(); });
}

void TForm2d::RestoredFromHistory(TLayerX* touched, bool resized)
{
    // After an undone or redone resize, the window size fields are taken from the restored
    // project, so RenderComposite and the preview use the right size.
    if (resized) {
        const QSize size = project_->Size();
        ProjectWidth = size.width();
        ProjectHeight = size.height();
        LayoutPreview(size.width(), size.height(), PreviewRule::ChangedResolution);
    }
    // A hidden layer is not reselected; the step then ends with no selection.
    if (touched && !touched->Visible())
        touched = nullptr;
    // Settling before the step deselected, so selecting loads the layer's controls; the
    // rebuilt list places the grid and needs its row chosen again.
    SelectLayer(touched);
    RefreshLayerList();
    layerList_->SelectRowOf(touched);
    properties_->UpdateControlStates();
    image321_->Invalidate();
    UpdatePreview();
}

void TForm2d::RefreshLayerList()
{
    layerList_->Refresh();
}

void TForm2d::SelectLayer(TLayerX* layer)
{
    tools_->SelectLayer(layer);
}

QImage TForm2d::RenderComposite()
{
    // The size comes from ProjectWidth and ProjectHeight, which stay 0 until the creator or a
    // resize sets them, not from the canvas.
    return ::RenderComposite(*project_, {ProjectWidth, ProjectHeight});
}

void TForm2d::UpdatePreview()
{
    preview_->ShowProject(*project_, {ProjectWidth, ProjectHeight});
}

void TForm2d::LayoutPreview(int width, int height, PreviewRule rule)
{
    // The rule passes by its integer value, so PreviewRule and PreviewPanel::Rule must list their
    // rules in the same order.
    preview_->Layout(width, height, PreviewPanel::Rule(int(rule)));
}

void TForm2d::ChangeResolution(int width, int height)
{
    // The canvas background uses the opaque canvas colour, whatever the preference's alpha.
    ResizeCanvas(View(), width, height, resolution_->resizeLayers->isChecked(),
                 resolution_->includeAntialiasing->isChecked(),
                 resolution_->resizeBackground->isChecked(), RgbToColor(CanvasColor().rgb()));
    ProjectWidth = width;
    ProjectHeight = height;
    // The step is recorded after the resize and after the new size fields are set, so it holds the
    // resized project.
    history_->Record(QStringLiteral("Change Resolution"));
    LayoutPreview(width, height, PreviewRule::ChangedResolution);
    UpdatePreview();
}

void TForm2d::ChangeButtonClick()
{
    const QSize size = resolution_->ChosenSize();
    // Anything thrown by ChangeResolution, such as a size past the limits, goes through Guarded
    // instead of leaving the click slot.
    Guarded([&] { ChangeResolution(size.width(), size.height()); });
}
