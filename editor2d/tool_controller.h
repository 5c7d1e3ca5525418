#pragma once
// The tool side of the 2D window: the tool column's buttons, the mouse mode they choose, the
// points of the last press and move over the view, and the selection with its frame. The
// drawing commands hang off it; the window only wires it to the view and the other parts.

#include "layers2d/shape_outlines.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class ImageView;
class QToolButton;
class SpinEdit;
class TLayerX;
class TSelectionFrame;

class ToolController : public QObject {
    Q_OBJECT
public:
    // The toggles of the column; the push buttons start a command and keep no mode.
    enum class MouseMode { Select, Pencil, Line, Polygon };

    // Builds the column ("ToolColumn") under parent and listens to the view's mouse.
    ToolController(ImageView& view, QWidget* parent);

    QWidget* column;
    QToolButton* selectTool;  // "LMDSpeedButton1" "Select", toggle
    QToolButton* pencilTool;  // "LMDSpeedButton2" "Pencil", toggle
    QToolButton* ellipseTool; // "LMDSpeedButton3" "Create Ellipse"
    QToolButton* rectTool;    // "LMDSpeedButton4" "Create Rect"
    QToolButton* textTool;    // "LMDSpeedButton9" "Text"
    QToolButton* lineTool;    // "LMDSpeedButton6" "Line Tool", toggle
    SpinEdit* lineWidth;      // "BMSpinEdit8" "Line Width"
    QToolButton* polygonTool; // "LMDSpeedButton7" "Polygon Tool", toggle

    MouseMode Mode() const { return mode_; }
    // Sets the mode and the toggles to match (the toggles are not grouped: each sets the
    // others). The line tool starts with nothing selected.
    void SetMode(MouseMode mode);

    // The only way the selection changes: the frame (created on the first selection, kept
    // for the window's life, among the view's overlays) follows the layer.
    TLayerX* SelectedLayer() const { return selected_; }
    TSelectionFrame* SelectionFrame() const { return frame_; }
    void SelectLayer(TLayerX* layer);

    QPoint DownPoint() const { return down_; }
    QPoint MovePoint() const { return move_; }
    // What the line's paint handler reads while the line tool draws.
    LineToolState LineState() const;

    QPointer<TLayerX> StructureLayer;
    QPointer<TLayerX> LineLayer;

signals:
    void SelectionChanged(TLayerX* layer);
    void ModeChanged(MouseMode mode);

private:
    ImageView& view_;
    MouseMode mode_ = MouseMode::Select;
    QPointer<TLayerX> selected_;
    TSelectionFrame* frame_ = nullptr;
    QPoint down_;
    QPoint move_;
};
