/*
 * Builds the layer list panel: an "Options" section with six buttons in a two-row grid, above a
 * "List" section with a check list of the project's layers. Refresh adds one row for each layer
 * that is not a control point, and stores a guarded pointer for it in rows_ at the same index, so
 * LayerOf turns a row number into its layer. A change to the project's layers only queues a
 * rebuild through RefreshLater. Ticking or clearing a row's check mark sets that layer's
 * visibility.
 */
#include "editor2d/layer_list_panel.h"

#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "platform/widgets/named.h"
#include "platform/widgets/navigation_bar.h"

#include <QGridLayout>
#include <QLayout>
#include <QListWidget>
#include <QToolButton>

namespace {

// A small button of the list: a short caption, the command's name as hint and accessible name.
QToolButton* ListButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

// The panel is the QObject parent, so this object is deleted with it; the Options section is added
// before the List section, so it sits above it.
LayerListPanel::LayerListPanel(NavigationPanel* panel, Project2D& project)
    : QObject(panel), optionsSection(panel->AddSection(QStringLiteral("Options"))),
      listSection(panel->AddSection(QStringLiteral("List"))), list(new QListWidget(listSection)),
      project_(project)
{
    auto* buttons = new QWidget(optionsSection);
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    rename = ListButton(buttons, "SpeedButton2", QStringLiteral("Rename..."),
                        QStringLiteral("Edit selected layer name..."));
    copy = ListButton(buttons, "SpeedButton10", QStringLiteral("Copy"),
                      QStringLiteral("Copy Selected Layer"));
    paste = ListButton(buttons, "SpeedButton1", QStringLiteral("Paste"),
                       QStringLiteral("Paste Layer"));
    moveDown = ListButton(buttons, "SpeedButton5", QStringLiteral("Down"),
                          QStringLiteral("Move selected Layer down"));
    moveUp =
        ListButton(buttons, "SpeedButton8", QStringLiteral("Up"), QStringLiteral("Move selected Layer up"));
    remove = ListButton(buttons, "SpeedButton4", QStringLiteral("Delete"),
                        QStringLiteral("Delete Selected"));
    grid->addWidget(rename, 0, 0);
    grid->addWidget(copy, 0, 1);
    grid->addWidget(paste, 0, 2);
    grid->addWidget(moveUp, 1, 0);
    grid->addWidget(moveDown, 1, 1);
    grid->addWidget(remove, 1, 2);
    optionsSection->layout()->addWidget(buttons);
    list->setObjectName(QStringLiteral("LayersList"));
    listSection->layout()->addWidget(list);
    panel->SetLastSectionStretches(true);
    // A change only queues a rebuild; the Refresh at the end of the constructor fills the list at
    // once.
    connect(&project_, &Project2D::LayersChanged, this, &LayerListPanel::RefreshLater);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (TLayerX* layer = LayerOf(item))
            emit LayerClicked(layer);
    });
    connect(list, &QListWidget::itemChanged, this, &LayerListPanel::ItemChanged);
    Refresh();
}

TLayerX* LayerListPanel::LayerOf(const QListWidgetItem* item) const
{
    // Rows keep guarded pointers: a layer freed since the rebuild reads as none.
    const int row = item ? item->listWidget()->row(item) : -1;
    // A row number is also an index into rows_, because Refresh appends each item and its pointer
    // together and skips control points in both.
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].data() : nullptr;
}

void LayerListPanel::RefreshLater()
{
    // While a rebuild is queued, further changes add nothing, so a burst of LayersChanged signals
    // costs one rebuild.
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct Refresh that runs first clears the flag, and then the queued call has
            // nothing left to do.
            if (refreshPending_)
                Refresh();
        },
        Qt::QueuedConnection);
}

void LayerListPanel::Refresh()
{
    refreshPending_ = false;
    refreshing_ = true;
    // clear deletes the items; rows_ is cleared with it so the two stay index for index.
    list->clear();
    rows_.clear();
    for (TLayerX* layer : project_.Layers()) {
        if (layer->shapetype == ShapeKind::CtrlPoint)
            continue;
        auto* item = new QListWidgetItem(layer->layername, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting the check state emits itemChanged; refreshing_ makes ItemChanged ignore it, so a
        // rebuild never writes visibility back to a layer.
        item->setCheckState(layer->Visible() ? Qt::Checked : Qt::Unchecked);
        rows_.emplace_back(layer);
    }
    refreshing_ = false;
    emit Refreshed();
}

void LayerListPanel::SelectRowOf(const TLayerX* layer)
{
    for (int row = 0; row < list->count(); ++row) {
        if (layer && LayerOf(list->item(row)) == layer) {
            list->setCurrentRow(row);
            return;
        }
    }
    // A null layer, or one with no row, ends here and leaves no row current.
    list->setCurrentRow(-1);
}

void LayerListPanel::ItemChanged(QListWidgetItem* item)
{
    if (refreshing_)
        return;
    if (TLayerX* layer = LayerOf(item))
        layer->SetVisible(item->checkState() == Qt::Checked);
    // This is emitted even when the row's layer has been freed and nothing was changed.
    emit VisibilityChanged();
}
