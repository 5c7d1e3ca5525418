#pragma once
// The ordered, owning list of a view's layers: index 0 paints first (bottom).

#include <memory>
#include <utility>
#include <vector>

class ImageViewModel;
class TCustomLayer;

class LayerCollection {
public:
    explicit LayerCollection(ImageViewModel& view);
    ~LayerCollection();
    LayerCollection(const LayerCollection&) = delete;
    LayerCollection& operator=(const LayerCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // The layer at index, or nullptr when the index is out of range.
    TCustomLayer* Items(int index) const;
    TCustomLayer* operator[](int index) const { return Items(index); }
    int IndexOf(const TCustomLayer* layer) const;

    // Constructs a layer of class T in this collection, on top of the stack.
    template <class T, class... Args> T* Add(Args&&... args)
    {
        auto layer = std::make_unique<T>(view_, std::forward<Args>(args)...);
        T* raw = layer.get();
        Append(std::move(layer));
        return raw;
    }

    // Moves a layer to index (clamped to the list).
    void Move(TCustomLayer* layer, int index);
    // Removes and destroys a layer of this collection.
    void Remove(TCustomLayer* layer);
    void Delete(int index);
    // Removes and destroys every layer, top first.
    void Clear();

    // The layers of class T (or derived), bottom first.
    template <class T> std::vector<T*> OfType() const
    {
        std::vector<T*> result;
        for (const auto& item : items_) {
            if (auto* layer = dynamic_cast<T*>(item.get())) {
                result.push_back(layer);
            }
        }
        return result;
    }

private:
    void Append(std::unique_ptr<TCustomLayer> layer);

    ImageViewModel& view_;
    std::vector<std::unique_ptr<TCustomLayer>> items_;
};
