#pragma once
// The "Layers List" navigation panel: the check list "LayersList" of the project's layers,
// first row bottom-most, each row's check mark the layer's visibility. It rebuilds itself
// from the project when the project's layers change (once per burst of changes, so reading
// a file of many layers does not rebuild it for every layer), so no command has to remember.

#include <QObject>
#include <QPointer>
#include <vector>

class NavigationPanel;
class Project2D;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class TLayerX;

class LayerListPanel : public QObject {
    Q_OBJECT
public:
    LayerListPanel(NavigationPanel* panel, Project2D& project);

    QWidget* optionsSection; // "Options": the list's buttons, which the window wires
    QToolButton* rename;     // "SpeedButton2" "Edit selected layer name..."
    QToolButton* copy;       // "SpeedButton10" "Copy Selected Layer"
    QToolButton* paste;      // "SpeedButton1" "Paste Layer"
    QToolButton* moveDown;   // "SpeedButton5" "Move selected Layer down"
    QToolButton* moveUp;     // "SpeedButton8" "Move selected Layer up"
    QToolButton* remove;     // "SpeedButton4" "Delete Selected"
    QWidget* listSection;    // "List"
    QListWidget* list;       // "LayersList"

    // Rebuilds the rows: the project's layers from the bottom up, control points left out.
    void Refresh();
    // Selects the row of the layer (none when it is not listed or null).
    void SelectRowOf(const TLayerX* layer);
    // The layer of a row.
    TLayerX* LayerOf(const QListWidgetItem* item) const;

signals:
    // A row was clicked: the window selects its layer.
    void LayerClicked(TLayerX* layer);
    // A check mark was toggled and the layer shown or hidden accordingly.
    void VisibilityChanged();
    // The rows were rebuilt.
    void Refreshed();

private:
    void ItemChanged(QListWidgetItem* item);
    void RefreshLater();

    Project2D& project_;
    std::vector<QPointer<TLayerX>> rows_;
    bool refreshing_ = false;
    bool refreshPending_ = false;
};
