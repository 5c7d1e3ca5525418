#pragma once

#include "layers2d/layer_description.h"

class TLayerX;

// What a layer's section in the project description holds, under the given name.
LayerDescription DescribeLayer(const TLayerX& layer, const QString& name);

// Sets every field the description holds; fields it lacks keep their current values. Each
// location key replaces one side of the location. Point lists become the first contour.
void ApplyLayerDescription(const LayerDescription& description, TLayerX& layer);
