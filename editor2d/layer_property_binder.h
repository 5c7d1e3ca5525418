#pragma once
// Binds the property controls of the command pages to the selected layer: Load fills the
// controls from a newly selected layer without writing anything back (ControlsLoaded is off
// meanwhile), and a control the user changes writes its field to the layer, asks it to
// repaint and reports the edit so the window refreshes the preview. The property commands
// add their controls here, one Bind per control.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class SpinEdit;
class TLayerX;

class LayerPropertyBinder : public QObject {
    Q_OBJECT
public:
    explicit LayerPropertyBinder(QObject* parent = nullptr);

    // A spin edit bound to one field: read fills the control, write sets the field.
    void Bind(SpinEdit* edit, std::function<double(const TLayerX&)> read,
              std::function<void(TLayerX&, double)> write);

    // The layer the controls edit (null: they edit nothing) and fills them from it.
    void Load(TLayerX* layer);
    TLayerX* Layer() const { return layer_; }
    bool ControlsLoaded() const { return loaded_; }

signals:
    // A control changed a field of the layer.
    void LayerEdited(TLayerX* layer);

private:
    struct SpinBinding {
        SpinEdit* edit;
        std::function<double(const TLayerX&)> read;
        std::function<void(TLayerX&, double)> write;
    };
    void Written(const SpinBinding& binding, double value);

    std::vector<SpinBinding> spins_;
    QPointer<TLayerX> layer_;
    bool loaded_ = true;
};
