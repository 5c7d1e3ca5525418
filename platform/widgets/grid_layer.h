#pragma once
// The grid an image view shows over its canvas: dotted lines one canvas pixel apart, spread
// out by doubling while they would come closer than 8 screen pixels, with closing lines on
// the right and bottom edges. It paints straight into the view's pixels and takes no mouse
// input, so hit testing passes through it.
//
//   auto* grid = view.Layers().Add<TGridLayer>();
//   grid->SetArea(view.BitmapRect());
//   grid->SetColor(Qt::black);

#include "platform/graphics2d/custom_layer.h"

#include <QColor>
#include <QRectF>
#include <vector>

class TGridLayer : public TCustomLayer {
    Q_OBJECT
public:
    explicit TGridLayer(ImageViewModel& view);

    // The area the grid covers, in view pixels (usually the canvas on screen).
    QRectF Area() const { return area_; }
    void SetArea(const QRectF& area);
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    // Screen distance between lines at a zoom: the zoom, doubled while below 8.
    static double Pitch(double scale);
    // Rounded positions of the lines from start to end: start, start + pitch, ... while not
    // past end, and end itself when the last one missed it.
    static std::vector<int> LinePositions(double start, double end, double pitch);

protected:
    void DoPaint(PaintBuffer& buffer) override;

private:
    QRectF area_;
    QColor color_ = Qt::black;
};
