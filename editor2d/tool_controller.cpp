/*
 * Runs the 2D editor's tool column and turns the image view's mouse events into edits: new shape,
 * text, line and polygon layers, pencil strokes and flood fills on the canvas, drags of the
 * selection frame, and structure editing through control points. The modes live in flags and
 * pointers (LineToolActive, PolygonToolActive, StructureLayer, LineLayer, selected_, frame_) that
 * the mouse handlers test on each event. An edit that spans several events opens a history step on
 * its first event and closes it when it ends, so it undoes as one step. Results reach the owner
 * only through signals.
 */
#include "editor2d/tool_controller.h"

#include "editor2d/layer_history.h"
#include "editor2d/layer_property_binder.h"
#include "editor2d/selection_frame.h"
#include "layers2d/control_points.h"
#include "layers2d/layer.h"
#include "layers2d/layer_operations.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "platform/graphics2d/canvas_drawing.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/spin_edit.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Toggle buttons (Select, Pencil, Line, Polygon) stay down as a mode; the others (Ellipse, Rect,
// Text) act once per click.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text, bool toggle)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setCheckable(toggle);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(30);
    return button;
}

} // namespace

ToolController::ToolController(ImageView& view, Project2D& project, QWidget* parent)
    : QObject(parent), column(new QWidget(parent)), view_(view), project_(project)
{
    column->setObjectName(QStringLiteral("ToolColumn"));
    column->setFixedWidth(73);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    selectTool = ToolButton(column, "LMDSpeedButton1", QStringLiteral("Select"), true);
    pencilTool = ToolButton(column, "LMDSpeedButton2", QStringLiteral("Pencil"), true);
    ellipseTool = ToolButton(column, "LMDSpeedButton3", QStringLiteral("Create\nEllipse"), false);
    rectTool = ToolButton(column, "LMDSpeedButton4", QStringLiteral("Create\nRect"), false);
    textTool = ToolButton(column, "LMDSpeedButton9", QStringLiteral("Text"), false);
    lineTool = ToolButton(column, "LMDSpeedButton6", QStringLiteral("Line Tool"), true);
    lineWidth = new SpinEdit(column);
    lineWidth->setObjectName(QStringLiteral("BMSpinEdit8"));
    lineWidth->setRange(1, 100);
    lineWidth->setValue(6);
    lineWidth->setTypingAllowed(true);
    lineWidth->setAccessibleName(QStringLiteral("Line Width"));
    polygonTool = ToolButton(column, "LMDSpeedButton7", QStringLiteral("Polygon\nTool"), true);
    // The six drawing tools go in first, in DrawingTools order, followed by the line width and the
    // polygon button.
    for (QWidget* w : DrawingTools())
        layout->addWidget(w);
    layout->addWidget(new QLabel(QStringLiteral("Line Width"), column));
    layout->addWidget(lineWidth);
    layout->addWidget(polygonTool);
    layout->addStretch(1);
    selectTool->setChecked(true);

    connect(selectTool, &QToolButton::clicked, this, &ToolController::SelectClick);
    connect(pencilTool, &QToolButton::clicked, this, &ToolController::PencilClick);
    connect(ellipseTool, &QToolButton::clicked, this, &ToolController::EllipseClick);
    connect(rectTool, &QToolButton::clicked, this, &ToolController::RectClick);
    connect(textTool, &QToolButton::clicked, this, &ToolController::TextClick);
    connect(lineTool, &QToolButton::clicked, this, &ToolController::LineToolClick);
    connect(polygonTool, &QToolButton::clicked, this, &ToolController::PolygonToolClick);
    connect(&view_, &ImageView::MouseDown, this, &ToolController::MouseDown);
    connect(&view_, &ImageView::MouseMove, this, &ToolController::MouseMove);
    connect(&view_, &ImageView::MouseUp, this, [this] { MouseUp(); });
    // This single-shot timer throttles previews while the mouse is held. MouseMove starts it only
    // when it is not running, so a drag emits PreviewNeeded at most once per HeldPreviewInterval.
    heldPreview_ = new QTimer(this);
    heldPreview_->setSingleShot(true);
    heldPreview_->setInterval(HeldPreviewInterval);
    connect(heldPreview_, &QTimer::timeout, this, &ToolController::PreviewNeeded);
}

void ToolController::AttachFillTool(QToolButton* fill, ColorSwatch* fillColor)
{
    // The fill tool sits outside the column and is attached later. Until then fillTool_ stays null
    // and MouseDown skips flood fill.
    fillTool_ = fill;
    fillColor_ = fillColor;
    connect(fill, &QToolButton::clicked, this, &ToolController::FillClick);
}

void ToolController::AttachStructureButtons(QPushButton* editStructure, QPushButton* resetStructure)
{
    // These buttons are optional too, and every use of them checks for null.
    editStructure_ = editStructure;
    resetStructure_ = resetStructure;
    connect(editStructure, &QPushButton::clicked, this, &ToolController::EditStructureClick);
    connect(resetStructure, &QPushButton::clicked, this, &ToolController::ResetStructureClick);
}

std::array<QWidget*, 6> ToolController::DrawingTools() const
{
    // The polygon button is left out: EnableDrawingTools hides these six, and callers enable or
    // disable the polygon button themselves.
    return {selectTool, pencilTool, ellipseTool, rectTool, textTool, lineTool};
}

void ToolController::SetDown(QToolButton* button, bool down)
{
    // The check for null lets attached buttons that were never set be passed safely.
    if (button)
        button->setChecked(down);
}

// ---- Undo steps

void ToolController::Record(const QString& text)
{
    // With no history attached, steps are skipped.
    if (History)
        History->Record(text);
}

void ToolController::OpenStep(const QString& text)
{
    if (History)
        History->Open(text);
}

void ToolController::CloseStep(const QString& text)
{
    if (History)
        History->Close(text);
}

void ToolController::EndMouseSteps()
{
    // Closes the drag and stroke steps that MouseMove or MouseDown opened; MouseUp and
    // EndOperations call it so that no step stays open past its gesture.
    if (dragStep_) {
        dragStep_ = false;
        CloseStep(QStringLiteral("Move Layer"));
    }
    if (strokeStep_) {
        strokeStep_ = false;
        CloseStep(QStringLiteral("Pencil"));
    }
}

void ToolController::EndOperations()
{
    // Ends whatever is in progress: a frame drag, open mouse steps, a polygon or a structure
    // session, and then the line tool.
    if (frame_ && frame_->Dragging())
        frame_->EndDrag();
    EndMouseSteps();
    // The polygon is tested first, because a polygon being drawn is also the StructureLayer.
    // Finishing it clears StructureLayer, so EndStructureEditing is not run on it as well.
    if (PolygonToolActive) {
        PolygonToolActive = false;
        FinishOrDropPolygon();
        EnableDrawingTools(true);
        SetDown(polygonTool, false);
    } else if (StructureLayer) {
        EndStructureEditing();
    }
    if (LineToolActive) {
        FinishLine();
        SetDown(lineTool, false);
    }
}

// ---- Selection

void ToolController::SelectLayer(TLayerX* layer)
{
    // SelectionChanged fires only on a real change.
    if (selected_ == layer)
        return;
    // The frame leaves the old layer and the view is repainted where it stood.
    if (frame_) {
        frame_->Attach(nullptr);
        view_.Invalidate();
    }
    selected_ = layer;
    if (layer) {
        // The frame is made on the first selection and reused after that; it lives among the
        // view's overlays, not in the project content.
        if (!frame_)
            frame_ = view_.Overlays().Layers().Add<TSelectionFrame>();
        frame_->SetScaled(layer->Scaled());
        frame_->Attach(layer, layer->shapetype != ShapeKind::CtrlPoint);
        frame_->BringToFront();
    }
    emit SelectionChanged(layer);
}

LineToolState ToolController::LineState() const
{
    // A snapshot read by each line layer's paint handler on every paint, so the line follows down_
    // and move_; the width spin value is rounded to whole pixels.
    LineToolState state;
    state.lineToolActive = LineToolActive;
    state.downPoint = down_;
    state.movePoint = move_;
    state.lineWidth = int(std::lround(lineWidth->value()));
    return state;
}

// ---- Creating layers

QPoint ToolController::CanvasCentre() const
{
    // The centre of the whole bitmap, in canvas pixels; the fixed-point result is divided by
    // FixedOne with integer division, which truncates toward zero.
    const QPointF centre = view_.GetBitmapRect().center();
    const FixedPoint p = view_.ControlToBitmap(centre);
    return {p.X / FixedOne, p.Y / FixedOne};
}

QPoint ToolController::ViewportCentre() const
{
    // The centre of the visible part: rectangles and text are placed here, while ellipses,
    // polygons and lines use the canvas centre.
    const QPointF centre = QRectF(view_.GetViewportRect()).center();
    const FixedPoint p = view_.ControlToBitmap(centre);
    return {p.X / FixedOne, p.Y / FixedOne};
}

QPoint ToolController::CanvasPixel(const QPoint& viewPoint) const
{
    // Subtracts the bitmap's top-left corner and divides by the zoom, truncating. With left 10 and
    // zoom 2, x 25 gives 7.5, which is pixel 7; x 9 gives -0.5, which truncates to pixel 0.
    const QRectF r = view_.GetBitmapRect();
    const double zoom = view_.Scale();
    return {int(std::trunc((viewPoint.x() - r.left()) / zoom)),
            int(std::trunc((viewPoint.y() - r.top()) / zoom))};
}

TLayerX* ToolController::NewToolLayer(ToolLayer tool, QPoint centre)
{
    // The count takes in the grid and the frame, which the user sees as layers of the view.
    const int count = project_.Content().Layers().Count() + view_.Overlays().Layers().Count() + 1;
    TLayerX* layer = CreateToolLayer(project_.Content(), tool, project_.Size(), centre, count);
    // The paint handler reads LineState, and selecting the new layer moves the frame onto it.
    AttachPaintHandler(*layer, [this] { return LineState(); });
    SelectLayer(layer);
    return layer;
}

bool ToolController::RoomForLayer() const
{
    // Turns the throwing check into a bool and shows the error; callers return before they create
    // a layer or open a step.
    try {
        CheckRoomForLayer(project_.Content());
        return true;
    } catch (...) {
        ShowApplicationError(std::current_exception());
        return false;
    }
}

void ToolController::EllipseClick()
{
    CreateShape(ToolLayer::Ellipse, CanvasCentre());
}

void ToolController::RectClick()
{
    CreateShape(ToolLayer::Rectangle, ViewportCentre());
}

void ToolController::CreateShape(ToolLayer tool, QPoint centre)
{
    // The layer is made first and then recorded as one step, and the mode goes back to Select.
    if (!RoomForLayer())
        return;
    NewToolLayer(tool, centre);
    Record(tool == ToolLayer::Ellipse ? QStringLiteral("Create Ellipse")
                                      : QStringLiteral("Create Rect"));
    emit LayerListNeeded();
    emit PreviewNeeded();
    SetDown(selectTool, true);
    SetDown(pencilTool, false);
    emit ControlStatesNeeded();
}

void ToolController::TextClick()
{
    // The selection is cleared and the dialog is asked for with no layer, so nothing stays
    // selected for it to edit.
    SelectLayer(nullptr);
    SetDown(pencilTool, false);
    emit TextDialogRequested(nullptr);
}

TLayerX* ToolController::CreateTextLayer(const QString& text, const LayerFont& font, int aaLevel)
{
    // The text fields are filled after NewToolLayer, followed by one Changed call and one recorded
    // step.
    TLayerX* layer = NewToolLayer(ToolLayer::Text, ViewportCentre());
    layer->ftext = text;
    layer->font = font;
    layer->ftxt_aa_level = aaLevel;
    layer->Changed();
    Record(QStringLiteral("Create Text"));
    emit LayerListNeeded();
    emit PreviewNeeded();
    emit ControlStatesNeeded();
    return layer;
}

// ---- Tool buttons

void ToolController::SelectClick()
{
    SetDown(selectTool, true);
    SetDown(pencilTool, false);
    SetDown(lineTool, false);
    SetDown(polygonTool, false);
}

void ToolController::PencilClick()
{
    SetDown(selectTool, false);
    SetDown(pencilTool, true);
    SetDown(lineTool, false);
    SetDown(polygonTool, false);
    SelectLayer(nullptr);
    emit ControlStatesNeeded();
}

void ToolController::FillClick()
{
    // Turning fill on also puts Select down; the fill itself happens on the next left click in
    // MouseDown.
    if (fillTool_ && fillTool_->isChecked())
        SetDown(selectTool, true);
}

void ToolController::LineToolClick()
{
    // When there is no room, the button pops back up and the mode is not entered.
    if (!RoomForLayer()) {
        SetDown(lineTool, false);
        return;
    }
    SetDown(selectTool, false);
    SetDown(pencilTool, false);
    SetDown(lineTool, true);
    SetDown(polygonTool, false);
    SelectLayer(nullptr);
    EnableDrawingTools(false);
    polygonTool->setEnabled(false);
    lineTool->setEnabled(true);
    // A second click while the mode is active opens no second step; FinishLine closes the only
    // one.
    if (!LineToolActive)
        OpenStep(QStringLiteral("Line Tool"));
    LineToolActive = true;
    emit HintChanged(QStringLiteral("Click the right mouse button to finish a line"));
}

void ToolController::PolygonToolClick()
{
    // A second click while a polygon is drawn finishes that one first, so no layer is left
    // being edited with nothing to end it.
    if (PolygonToolActive && StructureLayer) {
        PolygonToolActive = false;
        FinishOrDropPolygon();
    }
    // When there is no room, the button pops back up and no step is opened.
    if (!RoomForLayer()) {
        SetDown(polygonTool, false);
        return;
    }
    // The whole polygon, from its first vertex to its end, is one step.
    OpenStep(QStringLiteral("Polygon Tool"));
    SetDown(selectTool, false);
    SetDown(pencilTool, false);
    SetDown(lineTool, false);
    SetDown(polygonTool, true);
    SelectLayer(nullptr);
    PolygonToolActive = true;
    // NewToolLayer selects the polygon, and the next SelectLayer clears that again, so no frame
    // sits on the polygon while vertices are added.
    TLayerX* polygon = NewToolLayer(ToolLayer::Polygon, CanvasCentre());
    // As StructureLayer, the polygon takes vertices from AddPolygonVertex until FinishPolygon or
    // FinishOrDropPolygon ends it.
    StructureLayer = polygon;
    polygon->editingstructure = true;
    SelectLayer(nullptr);
    emit ControlStatesNeeded();
    if (editStructure_)
        editStructure_->setEnabled(false);
    EnableDrawingTools(false);
    emit HintChanged(QStringLiteral("Click the right mouse button to finish a polygon"));
}

void ToolController::EnableDrawingTools(bool on)
{
    // The six tools are hidden as well as disabled; the line width only turns grey.
    for (QWidget* w : DrawingTools()) {
        w->setEnabled(on);
        w->setVisible(on);
    }
    if (resetStructure_)
        resetStructure_->setEnabled(on);
    lineWidth->setEnabled(on);
    SetGreyed(lineWidth, !on);
    emit DrawingToolsEnabled(on);
}

// ---- Polygon and line

void ToolController::AddPolygonVertex(const QPoint& pos)
{
    TLayerX* polygon = StructureLayer;
    if (!polygon)
        return;
    // Each left click adds one vertex to the first contour, and the location is then recomputed
    // from the outline so that the bounds grow with it.
    polygon->structchanged = true;
    polygon->poly.FirstContour().push_back(Fixed(pos.x(), pos.y()));
    polygon->Changed();
    LocationFromOutline(*polygon, view_.Mapping());
}

void ToolController::FinishPolygon()
{
    TLayerX* polygon = StructureLayer;
    if (!polygon) {
        // The polygon went while it was drawn: its step still ends, or every later step
        // would join it.
        CloseStep(QStringLiteral("Polygon Tool"));
        return;
    }
    polygon->editingstructure = false;
    polygon->layerbsc_struct_flag = 0;
    polygon->Changed();
    view_.RenderBuffer();
    emit LayerListNeeded();
    // StructureLayer is cleared before the step closes, so nothing afterwards treats the polygon
    // as still being drawn.
    StructureLayer = nullptr;
    CloseStep(QStringLiteral("Polygon Tool"));
    SelectLayer(nullptr);
    emit ControlStatesNeeded();
    emit HintChanged(QString());
}

void ToolController::FinishOrDropPolygon()
{
    // A polygon with fewer than two vertices is freed instead of kept, so ending after a single
    // click leaves no layer; its step still closes.
    if (StructureLayer && StructureLayer->poly.FirstContour().size() < 2) {
        StructureLayer->Free();
        StructureLayer = nullptr;
        CloseStep(QStringLiteral("Polygon Tool"));
        emit HintChanged(QString());
    } else {
        FinishPolygon();
    }
}

void ToolController::FinishLine()
{
    // LineLayer may be null if the mode ended before any click, and the step closes only while the
    // mode is active.
    TLayerX* line = LineLayer;
    if (line) {
        line->editingstructure = false;
        line->layerbsc_struct_flag = 0;
        line->Changed();
    }
    LineLayer = nullptr;
    if (LineToolActive)
        CloseStep(QStringLiteral("Line Tool"));
    LineToolActive = false;
    emit LayerListNeeded();
    // Undoes what LineToolClick disabled.
    EnableDrawingTools(true);
    polygonTool->setEnabled(true);
    emit HintChanged(QString());
}

// ---- Structure editing

void ToolController::EditStructureClick()
{
    // The button toggles: with a session running, a click ends it.
    if (StructureLayer) {
        EndStructureEditing();
        return;
    }
    TLayerX* layer = selected_;
    if (!layer)
        return;
    // Text layers open the text dialog instead. Bitmap, other and control-point layers, and layers
    // already being edited, are ignored.
    if (layer->shapetype == ShapeKind::Text) {
        emit TextDialogRequested(layer);
        return;
    }
    if (layer->editingstructure || layer->shapetype == ShapeKind::Bitmap ||
        layer->shapetype == ShapeKind::Other || layer->shapetype == ShapeKind::CtrlPoint)
        return;
    StartStructureEditing(*layer);
}

void ToolController::StartStructureEditing(TLayerX& layer)
{
    // From ON to OFF, with every control point dragged between, is one step.
    OpenStep(QStringLiteral("Edit Structure"));
    StructureLayer = &layer;
    if (layer.frotationangle != 0) {
        layer.layerbsc_struct_flag = 0;
        layer.structchanged = true;
        layer.Changed();
    }
    QColor fill = Qt::white;
    QColor edge = Qt::black;
    // ControlPointColors is an optional callback; without it, points are white with a black edge.
    if (ControlPointColors)
        std::tie(fill, edge) = ControlPointColors();
    // The control points sit on the outline as this view paints it.
    view_.Invalidate();
    view_.RenderBuffer();
    layer.editingstructure = true;
    CreateControlPoints(layer, RgbToColor(fill.rgb()), RgbToColor(edge.rgb()));
    view_.Invalidate();
    view_.RenderBuffer();
    if (editStructure_)
        editStructure_->setText(QStringLiteral("Edit Structure OFF"));
    // The selection is cleared so no frame covers the control points; while the session runs,
    // MouseDown selects only control points.
    SelectLayer(nullptr);
    EnableDrawingTools(false);
    polygonTool->setEnabled(false);
    emit ControlStatesNeeded();
}

void ToolController::EndStructureEditing()
{
    // StructureLayer must be set here, because it is used without a check; both callers test it
    // first.
    TLayerX* layer = StructureLayer;
    // The location is taken from the outline as the control points left it, before those points
    // are deleted.
    LocationFromOutline(*layer, view_.Mapping());
    layer->editingstructure = false;
    SelectLayer(nullptr);
    DeleteControlPoints(project_.Content());
    view_.RenderBuffer();
    if (editStructure_)
        editStructure_->setText(QStringLiteral("Edit Structure ON"));
    emit LayerListNeeded();
    StructureLayer = nullptr;
    // Closes the step that StartStructureEditing opened.
    CloseStep(QStringLiteral("Edit Structure"));
    EnableDrawingTools(true);
    polygonTool->setEnabled(true);
    emit PreviewNeeded();
}

void ToolController::ResetStructureClick()
{
    TLayerX* layer = selected_;
    if (!layer)
        return;
    if (!dialogs().confirm(QStringLiteral("Do you really would like to reset structure ?")))
        return;
    // The question may have taken long enough for the layer to go.
    if (!(layer = selected_))
        return;
    // The reset clears the rotation and the changed-structure flag, and it is recorded as a step
    // of its own.
    layer->frotationangle = 0;
    layer->structchanged = false;
    layer->Changed();
    Record(QStringLiteral("Reset Structure"));
}

// ---- The mouse

void ToolController::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& pos,
                               TCustomLayer* hit)
{
    // down_ is the line tool's start point.
    down_ = pos;
    // hit may be some other kind of layer, such as the frame; then the selection is left as it is.
    auto* layer = qobject_cast<TLayerX*>(hit);
    if (!hit) {
        SelectLayer(nullptr);
    } else if (layer) {
        // On a layer under structure editing, only its control points can be selected, and while a
        // session runs no other layer can be selected.
        if (layer->editingstructure)
            SelectLayer(layer->shapetype == ShapeKind::CtrlPoint ? layer : nullptr);
        else if (!StructureLayer)
            SelectLayer(layer);
    }
    // A hidden layer cannot stay selected.
    if (selected_ && !selected_->Visible())
        SelectLayer(nullptr);
    // A press on the frame or on the layer it has just framed grabs the frame.
    if (frame_ && button == Qt::LeftButton && selected_ && (hit == frame_ || hit == selected_))
        frame_->BeginDrag(pos, view_.Mapping());

    // A left click adds a vertex, and a right click finishes the polygon and leaves the mode.
    if (polygonTool->isChecked() && PolygonToolActive) {
        if (button == Qt::LeftButton) {
            AddPolygonVertex(pos);
        } else if (button == Qt::RightButton) {
            PolygonToolActive = false;
            FinishPolygon();
            EnableDrawingTools(true);
            SetDown(polygonTool, false);
        }
    }
    if (LineToolActive) {
        // The line layer is made on the first click in the mode, not when the tool is chosen, and
        // it is not left selected.
        if (!LineLayer) {
            LineLayer = NewToolLayer(ToolLayer::Line, CanvasCentre());
            SelectLayer(nullptr);
        }
        // A right click ends the line and the mode.
        if (button == Qt::RightButton) {
            FinishLine();
            SetDown(lineTool, false);
        } else {
            LineLayer->Changed();
        }
    }
    // A click on empty canvas clears the selection, shows the canvas pen and releases capture; a
    // click on a layer loads that layer's controls.
    if (hit) {
        if (selected_)
            emit ControlsToLoad(selected_);
    } else {
        SelectLayer(nullptr);
        emit CanvasPenToShow();
        view_.ReleaseMouseCapture();
    }
    if (pencilTool->isChecked() && button == Qt::LeftButton) {
        // The stroke's step opens on the press, and the pixel pressed is set at once; its position
        // becomes the start of the next segment that MouseMove draws.
        if (!strokeStep_) {
            strokeStep_ = true;
            OpenStep(QStringLiteral("Pencil"));
        }
        const QPoint pixel = CanvasPixel(pos);
        SetCanvasPixel(project_.Canvas(), pixel, CanvasPenColor.rgba());
        project_.Content().Changed();
        SelectLayer(nullptr);
        CanvasPenPosition = pixel;
    }
    if (fillTool_ && fillTool_->isChecked()) {
        if (button == Qt::LeftButton) {
            // The fill colour is forced opaque, so a brush at alpha 128 fills at 255.
            const QColor brush = fillColor_ ? fillColor_->color() : CanvasBrushColor;
            QColor opaque = brush;
            opaque.setAlpha(255);
            // A step is recorded only when FloodFillCanvas reports a change.
            if (FloodFillCanvas(project_.Canvas(), CanvasPixel(pos), opaque.rgba())) {
                project_.Content().Changed();
                Record(QStringLiteral("Flood Fill"));
            }
            // Fill mode ends after one click of either button.
            SetDown(fillTool_, false);
        } else if (button == Qt::RightButton) {
            SetDown(fillTool_, false);
        }
    }
    emit PreviewNeeded();
    emit ControlStatesNeeded();
}

void ToolController::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, const QPoint& pos,
                               TCustomLayer* hit)
{
    const bool left = buttons & Qt::LeftButton;
    // The drags below repaint only where what they move was and is now.
    if (LineToolActive && LineLayer && left) {
        // Watched before move_ changes: the line paints up to it.
        ImageView::AreaUpdate update(view_);
        update.Watch(LineLayer);
        move_ = pos;
        BuildLineOutline(*LineLayer, LineState(), view_.Mapping());
        LocationFromOutline(*LineLayer, view_.Mapping());
        LineLayer->Changed();
    }
    // move_ follows every move, whether or not a button is held.
    move_ = pos;
    if (left && frame_ && frame_->Dragging()) {
        // One step per drag, opened by its first move: a click alone changes nothing.
        if (!dragStep_) {
            dragStep_ = true;
            OpenStep(QStringLiteral("Move Layer"));
        }
        ImageView::AreaUpdate update(view_);
        update.Watch(frame_->Layer());
        update.Watch(frame_);
        frame_->DragTo(pos, view_.Mapping());
    }
    if (pencilTool->isChecked() && left) {
        if (!strokeStep_) {
            strokeStep_ = true;
            OpenStep(QStringLiteral("Pencil"));
        }
        const QPoint pixel = CanvasPixel(pos);
        ImageView::AreaUpdate update(view_);
        // The repaint area is the rectangle between the last and the current pixel, grown on each
        // side by the pen width (at least 1). From (5,5) to (8,6) with width 3, that is
        // (2,2)-(11,9); normalized handles drags that run backwards.
        const int reach = std::max(1, CanvasPenWidth);
        update.Add(view_.ViewAreaOfPixels(
            QRect(CanvasPenPosition, pixel).normalized().adjusted(-reach, -reach, reach, reach)));
        DrawCanvasLine(project_.Canvas(), CanvasPenPosition, pixel, CanvasPenColor.rgba(),
                       CanvasPenWidth);
        project_.Content().Changed();
        CanvasPenPosition = pixel;
    }
    auto* point = qobject_cast<TLayerX*>(hit);
    // Dragging a control point moves it and repaints the old and new areas of both the point and
    // its owner.
    if (point && point->shapetype == ShapeKind::CtrlPoint && left) {
        TLayerX* owner = point->ownerLayer;
        // The first drag takes the outline as this view shows it.
        if (owner && !owner->structchanged) {
            view_.Invalidate();
            view_.RenderBuffer();
        }
        ImageView::AreaUpdate update(view_);
        update.Watch(owner);
        update.Watch(point);
        DragControlPoint(*point, pos, view_.Mapping());
        point->Changed();
    }
    // A full preview at every move would cost as much as the view's repaint.
    if (left) {
        // heldMoved_ tells MouseUp that a final preview is still owed, even if the timer has
        // already fired.
        heldMoved_ = true;
        if (!heldPreview_->isActive())
            heldPreview_->start();
    }
}

void ToolController::MouseUp()
{
    // A plain click sends no second preview here, since MouseDown has already emitted one.
    if (frame_)
        frame_->EndDrag();
    EndMouseSteps();
    if (heldMoved_) {
        heldMoved_ = false;
        heldPreview_->stop();
        emit PreviewNeeded();
    }
}
