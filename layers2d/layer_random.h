#pragma once
// The random numbers a new layer draws its fill colour from. The studio uses the default,
// seeded from the clock; tests install a source of their own.

#include <functional>

// Returns a number from 0 to bound - 1.
using LayerRandomSource = std::function<int(int bound)>;

// Installs a source; an empty one restores the clock-seeded default.
void SetLayerRandomSource(LayerRandomSource source);

// A number from 0 to bound - 1 (0 when bound is not positive).
int LayerRandom(int bound);
