#include "editor2d/layer_property_binder.h"

#include "layers2d/layer.h"
#include "platform/widgets/spin_edit.h"

LayerPropertyBinder::LayerPropertyBinder(QObject* parent) : QObject(parent) {}

void LayerPropertyBinder::Bind(SpinEdit* edit, std::function<double(const TLayerX&)> read,
                               std::function<void(TLayerX&, double)> write)
{
    spins_.push_back({edit, std::move(read), std::move(write)});
    const size_t index = spins_.size() - 1;
    connect(edit, &SpinEdit::valueChanged, this,
            [this, index](double value) { Written(spins_[index], value); });
}

void LayerPropertyBinder::Load(TLayerX* layer)
{
    layer_ = layer;
    if (!layer)
        return;
    loaded_ = false;
    for (const SpinBinding& binding : spins_)
        binding.edit->setValue(binding.read(*layer));
    loaded_ = true;
}

void LayerPropertyBinder::Written(const SpinBinding& binding, double value)
{
    if (!loaded_ || !layer_)
        return;
    binding.write(*layer_, value);
    layer_->Changed();
    emit LayerEdited(layer_);
}
