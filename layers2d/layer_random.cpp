/*
 * Hands out bounded random numbers for layers, from an installed source when one is set and
 * otherwise from a clock-seeded engine created once on first use.
 */
#include "layers2d/layer_random.h"

#include <chrono>
#include <random>

namespace {

LayerRandomSource& InstalledSource()
{
    static LayerRandomSource source;
    return source;
}

int DefaultRandom(int bound)
{
    static std::mt19937 engine(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<int>(0, bound - 1)(engine);
}

} // namespace

void SetLayerRandomSource(LayerRandomSource source)
{
    InstalledSource() = std::move(source);
}

int LayerRandom(int bound)
{
    // Checked before any source is asked, so neither source ever sees a bound below 1.
    if (bound <= 0) {
        return 0;
    }
    // An empty std::function tests false, so an empty source falls back to the default.
    const int value = InstalledSource() ? InstalledSource()(bound) : DefaultRandom(bound);
    // A source that answers out of range must not produce an impossible colour.
    return value < 0 ? 0 : (value >= bound ? bound - 1 : value);
}
