#pragma once
// The enlarged view of the Easy 2D window: one bitmap of the view's size holding the cells,
// the grid over it, the shape being drawn over that, and grey panels covering what lies right
// of and below the cells. All cells are painted in one go from the format's picture, never as
// one widget each.

#include <QImage>
#include <QWidget>
#include <functional>

class CellView : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb background = 0xFF7F7F7F;

    explicit CellView(QWidget* parent = nullptr);

    // The bitmap gets the view's size and is cleared to grey.
    void ClearBitmap();
    // Paints every cell of the picture (one pixel each, opaque) at the cell size.
    void PaintCells(const QImage& opaqueCells, QSize cellSize);
    // Paints a block of cells whose first cell starts at the view point.
    void PaintCellsAt(const QImage& opaqueCells, QPoint topLeft, QSize cellSize);
    const QImage& Bitmap() const { return bitmap_; }

    // The grid for a format of the size at the cell size; also places the grey panels.
    void RebuildGrid(QSize formatSize, QSize cellSize);
    void SetGridVisible(bool visible);
    bool GridVisible() const { return gridVisible_; }
    // No format: no cells, no grid, no panels.
    void ClearFormat();

    // The shape being drawn, at pixel scale over the cells; a null image hides it.
    void SetShapePreview(const QImage& ink);
    bool ShapePreviewVisible() const { return !ink_.isNull(); }

    QWidget* GreyPanelRight() const { return greyRight_; }
    QWidget* GreyPanelBottom() const { return greyBottom_; }

    // The picture the widget shows (bitmap, shape preview, grid), for tests and screenshots.
    QImage Rendered() const;

    std::function<void(QMouseEvent*)> onPress, onMove, onRelease;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Render(QPainter& painter) const;
    void PlaceGreyPanels();

    QImage bitmap_;
    QImage ink_;
    QSize formatSize_;
    QSize cellSize_;
    bool gridVisible_ = true;
    QWidget* greyRight_;
    QWidget* greyBottom_;
};
