#pragma once
// The tool side of the 2D window: the tool column's buttons and the fill tool, the mouse on
// the view (selection, the frame's drags, pencil, fill, polygon and line drawing, control
// points), the drawing modes with their structure editing, and the canvas pen. It works on
// the project and the view; what the rest of the window must do in response (preview,
// property controls, layer list, hint text, dialogs) it asks through its signals.
//
// The toggles are not grouped: each click handler sets the others explicitly. The window is
// always in one of four modes: normal, polygon drawing (PolygonToolActive), line drawing
// (LineToolActive) or structure editing (StructureLayer with control points).

#include "layers2d/shape_outlines.h"
#include "layers2d/tool_layers.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <array>
#include <functional>

class ColorSwatch;
class ImageView;
class LayerHistory;
class Project2D;
class QFont;
class QPushButton;
class QTimer;
class QToolButton;
class SpinEdit;
class TCustomLayer;
class TLayerX;
class TSelectionFrame;
struct LayerFont;

class ToolController : public QObject {
    Q_OBJECT
public:
    // Builds the column ("ToolColumn") under parent and listens to the view's mouse.
    ToolController(ImageView& view, Project2D& project, QWidget* parent);

    QWidget* column;
    QToolButton* selectTool;  // "LMDSpeedButton1" "Select", toggle
    QToolButton* pencilTool;  // "LMDSpeedButton2" "Pencil", toggle
    QToolButton* ellipseTool; // "LMDSpeedButton3" "Create Ellipse"
    QToolButton* rectTool;    // "LMDSpeedButton4" "Create Rect"
    QToolButton* textTool;    // "LMDSpeedButton9" "Text"
    QToolButton* lineTool;    // "LMDSpeedButton6" "Line Tool", toggle
    SpinEdit* lineWidth;      // "BMSpinEdit8" "Line Width"
    QToolButton* polygonTool; // "LMDSpeedButton7" "Polygon Tool", toggle

    // The fill tool of the "Flood Fill" toolbar and the structure buttons of the navigation
    // section "Layer Structure", which live elsewhere in the window.
    void AttachFillTool(QToolButton* fill, ColorSwatch* fillColor);
    void AttachStructureButtons(QPushButton* editStructure, QPushButton* resetStructure);
    QToolButton* FillTool() const { return fillTool_; }
    QPushButton* EditStructureButton() const { return editStructure_; }

    // The only way the selection changes: the frame (created on the first selection, kept
    // for the window's life, among the view's overlays) follows the layer.
    TLayerX* SelectedLayer() const { return selected_; }
    TSelectionFrame* SelectionFrame() const { return frame_; }
    void SelectLayer(TLayerX* layer);

    QPoint DownPoint() const { return down_; }
    QPoint MovePoint() const { return move_; }
    // What the line's paint handler reads while the line tool draws.
    LineToolState LineState() const;

    // Where the tools record their undo steps (null: nowhere).
    LayerHistory* History = nullptr;
    // Ends what is in progress (a drag, a stroke, polygon or line drawing, structure
    // editing) as its own end would, so that an undo or redo finds a finished document.
    void EndOperations();

    QPointer<TLayerX> StructureLayer;
    QPointer<TLayerX> LineLayer;
    bool PolygonToolActive = false;
    bool LineToolActive = false;

    // The canvas pen of the pencil, and the canvas brush the fill paints with.
    QColor CanvasPenColor = Qt::black;
    int CanvasPenWidth = 1;
    QPoint CanvasPenPosition;
    QColor CanvasBrushColor = Qt::white;
    // The control points' colours (preferences), read when structure editing starts.
    std::function<std::pair<QColor, QColor>()> ControlPointColors;

    // The tool buttons.
    void SelectClick();
    void PencilClick();
    void EllipseClick();
    void RectClick();
    void TextClick();
    void LineToolClick();
    void PolygonToolClick();
    void FillClick();
    void EditStructureClick();
    void ResetStructureClick();

    // Makes a text layer as the text dialog's OK does.
    TLayerX* CreateTextLayer(const QString& text, const LayerFont& font, int aaLevel);
    void FinishPolygon();
    void FinishLine();
    void EnableDrawingTools(bool on);

    // The view's mouse, as the view reports it.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos,
                   TCustomLayer* layer);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint& pos,
                   TCustomLayer* layer);
    void MouseUp();

signals:
    void SelectionChanged(TLayerX* layer);
    // The window refreshes its preview.
    void PreviewNeeded();
    // The property controls are filled from the layer (LoadLayerControls).
    void ControlsToLoad(TLayerX* layer);
    // The property controls' enabled states follow the selection and mode.
    void ControlStatesNeeded();
    // The pen controls show the canvas pen (nothing was hit).
    void CanvasPenToShow();
    // The layer list is rebuilt now.
    void LayerListNeeded();
    // The layer commands outside the column follow the drawing tools.
    void DrawingToolsEnabled(bool on);
    // The hint over the view; empty hides it.
    void HintChanged(const QString& text);
    // The text dialog: modal for a new text layer (null), or filled from a text layer.
    void TextDialogRequested(TLayerX* layer);

private:
    // Ends the polygon being drawn: finished, or removed when it has fewer than two vertices.
    void FinishOrDropPolygon();
    // Whether the project takes one more layer; says why not when it does not.
    bool RoomForLayer() const;
    TLayerX* NewToolLayer(ToolLayer tool, QPoint centre);
    // A new shape layer, selected, with the select tool down.
    void CreateShape(ToolLayer tool, QPoint centre);
    // The buttons hidden while a structure, polygon or line is being drawn.
    std::array<QWidget*, 6> DrawingTools() const;
    QPoint CanvasCentre() const;
    QPoint ViewportCentre() const;
    QPoint CanvasPixel(const QPoint& viewPoint) const;
    void AddPolygonVertex(const QPoint& pos);
    void StartStructureEditing(TLayerX& layer);
    void EndStructureEditing();
    void SetDown(QToolButton* button, bool down);
    void Record(const QString& text);
    void OpenStep(const QString& text);
    void CloseStep(const QString& text);
    // Closes the step of a frame drag or pencil stroke the mouse has been making.
    void EndMouseSteps();

    ImageView& view_;
    Project2D& project_;
    QToolButton* fillTool_ = nullptr;
    ColorSwatch* fillColor_ = nullptr;
    QPushButton* editStructure_ = nullptr;
    QPushButton* resetStructure_ = nullptr;
    QPointer<TLayerX> selected_;
    TSelectionFrame* frame_ = nullptr;
    QPoint down_;
    QPoint move_;
    bool dragStep_ = false;
    bool strokeStep_ = false;
    // Moves with the button held ask for the preview at most once per HeldPreviewInterval;
    // the release asks once more, so it ends exact.
    static constexpr int HeldPreviewInterval = 40; // ms
    QTimer* heldPreview_ = nullptr;
    bool heldMoved_ = false;
};
