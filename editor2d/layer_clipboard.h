#pragma once
// LayerClipboard: the layer last copied, shared by every 2D window. It refers to the live
// layer, not a snapshot; the guarded pointer turns null when that layer is deleted, flattened
// away or closed with its window, so a paste never reaches a freed layer.

#include <QPointer>

class TLayerX;

QPointer<TLayerX>& LayerClipboard();
