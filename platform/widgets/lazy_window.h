#pragma once

#include <QPointer>
#include <functional>
#include <utility>

// A window built the first time it is asked for, so that a start does not pay for windows the
// user may never open. The builder gives the window its owner as parent; later asks give the
// same window while it lives, and a new one after its owner has deleted it.
template <class T> class LazyWindow {
public:
    using Builder = std::function<T*()>;

    LazyWindow() = default;
    explicit LazyWindow(Builder builder) : builder_(std::move(builder)) {}

    // The window, built now if need be; null without a builder or when it builds none.
    T* get()
    {
        if (!window_ && builder_)
            window_ = builder_();
        return window_.data();
    }
    // The window if it was built, without building it.
    T* built() const { return window_.data(); }

private:
    Builder builder_;
    QPointer<T> window_;
};
