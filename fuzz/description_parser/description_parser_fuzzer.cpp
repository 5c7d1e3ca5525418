// Reads arbitrary bytes as a 2D project description: sections, keys and every value
// format, with the length bound and the layer count the project reader applies.
#include "layers2d/corvane_open_saver.h"
#include "layers2d/layer_description.h"

#include <cstddef>
#include <cstdint>

namespace {

// The project reader refuses more sections than this before reading any of them.
constexpr int kLayersReadByProjects = 10000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TCorvaneOpenSaver store;
    try {
        store.LoadFromBytes(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const EDescriptionTooLong&) {
        return 0;
    }
    if (store.ObjectCount() >= kLayersReadByProjects)
        return 0;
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
