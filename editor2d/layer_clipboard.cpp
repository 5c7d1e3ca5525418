/*
 * Holds one function-local static guarded pointer that every caller shares by reference.
 */
#include "editor2d/layer_clipboard.h"

#include "layers2d/layer.h"

QPointer<TLayerX>& LayerClipboard()
{
    static QPointer<TLayerX> clipboard;
    return clipboard;
}
