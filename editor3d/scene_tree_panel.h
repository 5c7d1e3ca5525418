#pragma once

#include <QTreeWidget>
#include <QWidget>

class QToolButton;

namespace orlanda::scene3d {
class SceneDocument;
class SceneObject;
} // namespace orlanda::scene3d

// The tree of the Scene Tree page: a drop is accepted only from the tree itself onto a node
// that carries an object and is neither the dragged node nor below it.
class SceneTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit SceneTreeWidget(QWidget* parent = nullptr);
    // Whether a node may be dropped on another.
    static bool AcceptsDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target);

signals:
    void nodeDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The Scene Tree page: the user objects under "Scene Root" (light carriers left out), move
// up and down, cut, copy and paste, and the menu with "Refresh Tree" and "Delete Selected
// Objects". Clipboard and delete commands are the window's; the page asks for them.
class SceneTreePanel : public QWidget {
    Q_OBJECT
public:
    explicit SceneTreePanel(orlanda::scene3d::SceneDocument& document, QWidget* parent = nullptr);

    void RebuildSceneTree();
    SceneTreeWidget* tree() const { return tree_; }
    QTreeWidgetItem* rootNode() const { return root_; }
    // The node showing an object, or null.
    QTreeWidgetItem* nodeOf(const QString& name) const;
    // Moves an object as a drop of its node onto the target node does.
    void DropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    void MoveUp();
    void MoveDown();

signals:
    void selectionChanged();
    void cutRequested();
    void copyRequested();
    void pasteRequested();
    void deleteRequested();
    // Objects moved in the tree: an undo step of that name.
    void structureEdited(const QString& step);

private:
    orlanda::scene3d::SceneObject* objectOf(const QTreeWidgetItem* node) const;
    void addBranch(QTreeWidgetItem* parent, orlanda::scene3d::SceneObject* object);
    void chooseNode(QTreeWidgetItem* node);
    void moveNode(int step);

    orlanda::scene3d::SceneDocument& document_;
    SceneTreeWidget* tree_;
    QTreeWidgetItem* root_ = nullptr;
};
