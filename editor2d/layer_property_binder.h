#pragma once
// Binds the property controls of the command pages to the selected layer.
//
// LoadLayerControls fills the controls from a newly selected layer; while it does,
// ControlsLoaded is off and no control writes anything back, so selecting a layer never
// changes it (a value outside a control's range is only shown clamped). A control the user
// changes writes its field into the layer at once, asks it to repaint and reports the edit
// (LayerEdited), after which the window refreshes its preview, then as an undo step named
// for the control (StepEdited). UpdateControlStates enables and greys the controls for the
// selected layer's kind and the tool mode.
//
// Without a selection the pen width and pen colour set the canvas pen of the pencil; the
// brush colour is the canvas brush.

#include <QObject>
#include <QPointer>

class FillPage;
class OptionsPage;
class OtherPage;
class PolygonPage;
class QWidget;
class SpinEdit;
class TLayerX;
class ToolController;

class LayerPropertyBinder : public QObject {
    Q_OBJECT
public:
    LayerPropertyBinder(OptionsPage& options, FillPage& fill, OtherPage& other,
                        PolygonPage& polygon, ToolController& tools, QObject* parent = nullptr);

    // The layer the controls edit (null: none) and fills them from it.
    void LoadLayerControls(TLayerX* layer);
    void UpdateControlStates();
    // The pen controls show the canvas pen.
    void ShowCanvasPen();
    TLayerX* Layer() const { return layer_; }
    bool ControlsLoaded() const { return loaded_; }

signals:
    // A control changed a field of the layer, or the canvas pen.
    void LayerEdited(TLayerX* layer);
    // The same edit as an undo step: "Change" and the control's caption ("Change Pen
    // Width"), the control's object name and the layer (null without a selection); edits of
    // one control on one layer make one step.
    void StepEdited(const QString& step, const QString& control, TLayerX* layer);
    // UpdateControlStates is done: the window follows with what lies outside the pages.
    void StatesUpdated();

private:
    // Runs write on the selected layer, then repaints it and reports the edit of control;
    // nothing without a selection or while the controls are being loaded.
    template <typename Write> void Edit(const QWidget* control, Write write);
    void BindControls();
    void PenWidthChange(double value);
    void AntialiasedClick(bool checked);
    void BezierTypeChange(int index);
    void BezierPolyCheckClick(bool checked);
    void SetEnabledStates(bool allOff, bool textBitmapOff, bool shapeOn, bool polygonOff);
    void PolygonOff();
    void LayerControls(bool on);
    void TextBitmapControls(bool on);

    OptionsPage& options_;
    FillPage& fill_;
    OtherPage& other_;
    PolygonPage& polygon_;
    ToolController& tools_;
    // Reports an edit of control: LayerEdited, then StepEdited.
    void ReportEdit(const QWidget* control, TLayerX* layer);

    QPointer<TLayerX> layer_;
    bool loaded_ = true;
};

// Greys a spin edit or list (silver background) or un-greys it (white).
void SetGreyed(QWidget* edit, bool greyed);
