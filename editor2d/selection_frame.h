#pragma once
// The selection frame: an overlay of the 2D view that outlines the selected layer, following
// its location and its scaling with the view. It lives among the view's overlays, never in
// the project, so no composite shows it. (Its handles come with the selection tool.)

#include "platform/graphics2d/custom_layer.h"

#include <QPointer>

class TSelectionFrame : public TPositionedLayer {
    Q_OBJECT
public:
    explicit TSelectionFrame(ImageViewModel& overlays);

    // Attaches the frame to a layer (null: detached and hidden).
    void Attach(TPositionedLayer* layer);
    TPositionedLayer* Layer() const { return layer_; }

protected:
    void DoPaint(PaintBuffer& buffer) override;

private:
    QPointer<TPositionedLayer> layer_;
};
