// Reads arbitrary bytes as a 2D project description: sections, keys and every value
// format.
#include "layers2d/corvane_open_saver.h"
#include "layers2d/layer_description.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TCorvaneOpenSaver store;
    store.LoadFromBytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const std::vector<LayerDescriptionResult> layers = readLayerDescriptions(store);
    // Writing what was read must work for any text; a few layers show it.
    TCorvaneOpenSaver out;
    for (size_t i = 0; i < layers.size() && i < 16; ++i) {
        if (!layers[i].error)
            writeLayerDescription(out, layers[i].description);
    }
    out.SaveToBytes();
    return 0;
}
