/*
 * Keeps one RGB32 bitmap the size of the widget that holds the painted cells. Render draws that
 * bitmap, then the shape preview stretched over the cell area, then one-pixel grid lines on every
 * cell edge when the grid is on. The format size and cell size that RebuildGrid stores decide both
 * the grid and where the two grey panels begin, and ClearFormat resets them. Each painting call
 * first checks whether the widget has been resized since the bitmap was made, and if so replaces
 * it with a fresh grey one. Mouse events are passed to whichever of the three callbacks is set.
 */
#include "easy2d/cell_view.h"

#include "platform/widgets/named.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Makes a child widget that fills itself with the view's grey and starts hidden. PlaceGreyPanels
// later sizes it and shows it.
QWidget* GreyPanel(QWidget* parent, const char* name)
{
    auto* panel = Named(new QWidget(parent), name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(CellView::background));
    panel->setPalette(palette);
    panel->hide();
    return panel;
}

} // namespace

CellView::CellView(QWidget* parent)
    : QWidget(parent), greyRight_(GreyPanel(this, "GreyPanelRight")),
      greyBottom_(GreyPanel(this, "GreyPanelBottom"))
{
    setObjectName(QStringLiteral("View"));
    // paintEvent fills the whole rect itself, so Qt does not need to erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void CellView::ClearBitmap()
{
    // expandedTo keeps the image at least 1x1, so a widget of size 0x0 still gets a valid 1x1
    // bitmap.
    bitmap_ = QImage(size().expandedTo({1, 1}), QImage::Format_RGB32);
    bitmap_.fill(background);
    update();
}

void CellView::PaintCells(const QImage& opaqueCells, QSize cellSize)
{
    PaintCellsAt(opaqueCells, {0, 0}, cellSize);
}

void CellView::PaintCellsAt(const QImage& opaqueCells, QPoint topLeft, QSize cellSize)
{
    // After a resize, the bitmap is replaced with a fresh grey one before painting. This drops
    // every cell painted before the resize, so the caller must repaint all of them.
    if (bitmap_.size() != size().expandedTo({1, 1}))
        ClearBitmap();
    // A zero cell size means there is no format. The bitmap is still resized, but nothing is drawn
    // on it.
    if (cellSize.isEmpty())
        return;
    QPainter painter(&bitmap_);
    // Whole cells of their colour: scaling by whole numbers without smoothing repeats pixels.
    painter.drawImage(QRect(topLeft.x(), topLeft.y(), opaqueCells.width() * cellSize.width(),
                            opaqueCells.height() * cellSize.height()),
                      opaqueCells);
    update();
}

void CellView::RebuildGrid(QSize formatSize, QSize cellSize)
{
    formatSize_ = formatSize;
    cellSize_ = cellSize;
    gridVisible_ = true;
    PlaceGreyPanels();
    update();
}

void CellView::SetGridVisible(bool visible)
{
    gridVisible_ = visible;
    update();
}

void CellView::ClearFormat()
{
    formatSize_ = {};
    cellSize_ = {};
    ink_ = {};
    greyRight_->hide();
    greyBottom_->hide();
    ClearBitmap();
}

void CellView::SetShapePreview(const QImage& ink)
{
    ink_ = ink;
    update();
}

void CellView::PlaceGreyPanels()
{
    // The cells end at format size times cell size. For example, a 16x16 format with 10x10 cells
    // ends at 160, so the right panel covers x from 160 to the widget width.
    const int right = formatSize_.width() * cellSize_.width();
    const int bottom = formatSize_.height() * cellSize_.height();
    greyRight_->setGeometry(right, 0, std::max(0, width() - right), height());
    // The bottom panel spans only the cell width. The right panel runs the full height, so it also
    // covers the corner area.
    greyBottom_->setGeometry(0, bottom, right, std::max(0, height() - bottom));
    // A panel is shown only when there is a format and some of the widget lies beyond the cells.
    greyRight_->setVisible(!formatSize_.isEmpty() && right < width());
    greyBottom_->setVisible(!formatSize_.isEmpty() && bottom < height());
}

void CellView::Render(QPainter& painter) const
{
    painter.drawImage(0, 0, bitmap_);
    // The ink image is one pixel per cell, so scaling it to this rect puts each ink pixel over its
    // own cell.
    const QRect cells(0, 0, formatSize_.width() * cellSize_.width(),
                      formatSize_.height() * cellSize_.height());
    if (!ink_.isNull() && !cells.isEmpty())
        painter.drawImage(cells, ink_);
    if (gridVisible_ && !formatSize_.isEmpty() && !cellSize_.isEmpty()) {
        // A pen width of 0 is a cosmetic pen, one device pixel wide.
        painter.setPen(QPen(Qt::black, 0));
        // Using <= draws both outer edges, so a 16-wide format gets 17 vertical lines. The lines
        // run the whole widget height, under the grey panels.
        for (int k = 0; k <= formatSize_.width(); ++k)
            painter.drawLine(k * cellSize_.width(), 0, k * cellSize_.width(), height());
        for (int k = 0; k <= formatSize_.height(); ++k)
            painter.drawLine(0, k * cellSize_.height(), width(), k * cellSize_.height());
    }
}

QImage CellView::Rendered() const
{
    QImage picture(size().expandedTo({1, 1}), QImage::Format_RGB32);
    picture.fill(background);
    QPainter painter(&picture);
    Render(painter);
    // The grey panels lie over the view.
    for (QWidget* panel : {greyRight_, greyBottom_}) {
        // isVisibleTo checks the panel relative to this widget, so this works even when the view
        // itself is not on screen.
        if (panel->isVisibleTo(this))
            painter.fillRect(panel->geometry(), QColor::fromRgb(background));
    }
    return picture;
}

void CellView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The fill covers any part of the widget that the bitmap does not reach.
    painter.fillRect(rect(), QColor::fromRgb(background));
    Render(painter);
}

void CellView::mousePressEvent(QMouseEvent* event)
{
    // A callback that is not set is skipped, and the event is ignored.
    if (onPress)
        onPress(event);
}

void CellView::mouseMoveEvent(QMouseEvent* event)
{
    if (onMove)
        onMove(event);
}

void CellView::mouseReleaseEvent(QMouseEvent* event)
{
    if (onRelease)
        onRelease(event);
}
