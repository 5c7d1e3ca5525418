/*
 * Owns a view's layers as unique pointers in a vector, where index 0 is the bottom layer. Each
 * call that adds, moves or deletes a layer first settles the vector and then calls the view's
 * LayersChangedInternal. Deletion takes the layer out of the list before destroying it. The
 * destructor empties the list without notifying the view.
 */
#include "platform/graphics2d/layer_collection.h"

#include "platform/graphics2d/custom_layer.h"
#include "platform/graphics2d/image_view_model.h"

#include <algorithm>

LayerCollection::LayerCollection(ImageViewModel& view) : view_(view) {}

LayerCollection::~LayerCollection()
{
    // Destroy top first without notifying the (dying) view.
    while (!items_.empty()) {
        // The layer is destroyed when last leaves scope, top layer first; unlike Delete, this path
        // never calls the view.
        auto last = std::move(items_.back());
        items_.pop_back();
    }
}

TCustomLayer* LayerCollection::Items(int index) const
{
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return items_[static_cast<std::size_t>(index)].get();
}

int LayerCollection::IndexOf(const TCustomLayer* layer) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == layer) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void LayerCollection::Append(std::unique_ptr<TCustomLayer> layer)
{
    items_.push_back(std::move(layer));
    view_.LayersChangedInternal();
}

void LayerCollection::Move(TCustomLayer* layer, int index)
{
    const int from = IndexOf(layer);
    if (from < 0 || items_.empty()) {
        return;
    }
    // Clamping makes any index past the end mean the top; with three layers, Move(layer, 10) moves
    // it to index 2.
    const int to = std::clamp(index, 0, Count() - 1);
    if (from == to) {
        return;
    }
    // The index in to is where the layer ends up: in [A, B, C], moving A to 2 erases it to give
    // [B, C] and then inserts it at 2, giving [B, C, A].
    auto item = std::move(items_[static_cast<std::size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
    view_.LayersChangedInternal();
}

void LayerCollection::Remove(TCustomLayer* layer)
{
    Delete(IndexOf(layer));
}

void LayerCollection::Delete(int index)
{
    if (index < 0 || index >= Count()) {
        return;
    }
    // Take it out first, so that nothing sees a half-destroyed layer in the list.
    auto item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    // The layer's destructor runs only after the vector no longer holds it.
    item.reset();
    view_.LayersChangedInternal();
}

void LayerCollection::Clear()
{
    while (!items_.empty()) {
        // Deletes from the top, so the view is notified once per layer; the model's destroying_
        // flag silences these notifications while it is being destroyed.
        Delete(Count() - 1);
    }
}
