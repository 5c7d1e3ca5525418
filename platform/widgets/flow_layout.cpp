/*
 * A QLayout that owns its items in items_ and places them in rows by their size hints. arrange
 * serves both setGeometry, which places the items, and heightForWidth, which only measures. This
 * way the height Qt asks for matches the placement done later. Empty items take no room in either.
 */
#include "platform/widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) {}

// The layout owns its items; taking index 0 until nothing is left deletes each one once.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: everything else wraps.
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One row of everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width() + (width > 0 ? gap_ : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Rows first, so that the items of a row can be centred on its height.
    struct Row {
        QList<QLayoutItem*> items;
        int height = 0;
    };
    QList<Row> rows(1);
    int x = area.x();
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The wrap needs something already on the row, so an item wider than the whole area takes
        // a row of its own instead of leaving a blank row first.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            rows.append(Row());
            x = area.x();
        }
        rows.last().items.append(item);
        rows.last().height = std::max(rows.last().height, hint.height());
        x += hint.width() + gap_;
    }
    int y = area.y();
    for (const Row& row : rows) {
        if (place) {
            int left = area.x();
            for (QLayoutItem* item : row.items) {
                const QSize hint = item->sizeHint();
                item->setGeometry(
                    QRect(QPoint(left, y + (row.height - hint.height()) / 2), hint));
                left += hint.width() + gap_;
            }
        }
        y += row.height + gap_;
    }
    const QMargins m = contentsMargins();
    // Takes back the gap added after the final row. With no visible items, the single empty row
    // makes the result just the top plus bottom margins.
    return y - gap_ - rect.y() + m.bottom();
}
