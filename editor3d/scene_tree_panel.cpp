/*
 * Shows a scene document's object hierarchy in a QTreeWidget and turns drags, the move buttons and
 * clicks into edits of the document. The tree is never edited in place: each structural change
 * edits the scene objects, RebuildSceneTree then clears the tree and refills it from the document,
 * and nodes map back to objects only by their text, through FindObjectByName. Each node's UserRole
 * flag says whether it carries an object and may take a drop; the root carries one only when the
 * document has a top object. The clipboard and delete controls only emit requests, and
 * structureEdited gives the window the name of the undo step.
 */
#include "editor3d/scene_tree_panel.h"

#include "platform/scene3d/scene_document.h"
#include "platform/widgets/lazy_icon.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace orlanda::scene3d;

namespace {

const QString kRootText = QStringLiteral("Scene Root");

// Walks from node up through its parents, so it is true when node is the ancestor itself; a null
// node gives false.
bool isBelow(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor)
{
    for (const QTreeWidgetItem* n = node; n; n = n->parent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

QToolButton* makeButton(QWidget* parent, const char* name, const QString& tip,
                        QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(LazyStandardIcon(icon));
    return button;
}

} // namespace

SceneTreeWidget::SceneTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("SceneTree"));
    setHeaderHidden(true);
    setAccessibleName(QStringLiteral("Scene tree"));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

bool SceneTreeWidget::AcceptsDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target)
{
    // Refuses a drop onto the dragged node itself or onto one of its descendants, either of which
    // would make the object its own ancestor. The flag check also refuses nodes without an object,
    // such as a root whose document has no top object.
    return dragged && target && target != dragged && !isBelow(target, dragged) &&
           target->data(0, Qt::UserRole).toBool();
}

void SceneTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // Only drags started in this tree are taken; the current item stands for the dragged node.
    if (event->source() == this && AcceptsDrop(currentItem(), target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SceneTreeWidget::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    QTreeWidgetItem* dragged = currentItem();
    // Ignoring the event keeps InternalMove from moving the item itself; the panel moves the
    // object and rebuilds the tree from the scene instead.
    event->ignore(); // the tree is rebuilt from the scene, not moved by Qt
    if (event->source() == this && AcceptsDrop(dragged, target))
        emit nodeDropped(dragged, target);
}

SceneTreePanel::SceneTreePanel(SceneDocument& document, QWidget* parent)
    : QWidget(parent), document_(document)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* buttons = new QHBoxLayout;
    QToolButton* up =
        makeButton(this, "LMDSpeedButton14", QStringLiteral("Move up"), QStyle::SP_ArrowUp);
    QToolButton* down =
        makeButton(this, "LMDSpeedButton15", QStringLiteral("Move down"), QStyle::SP_ArrowDown);
    QToolButton* cut =
        makeButton(this, "LMDSpeedButton17", QStringLiteral("Cut"), QStyle::SP_DialogDiscardButton);
    QToolButton* copy =
        makeButton(this, "LMDSpeedButton18", QStringLiteral("Copy"), QStyle::SP_FileIcon);
    QToolButton* paste =
        makeButton(this, "LMDSpeedButton19", QStringLiteral("Paste"), QStyle::SP_DialogApplyButton);
    auto* more = new QToolButton(this);
    more->setObjectName(QStringLiteral("SceneTreeMenuButton"));
    more->setText(QStringLiteral("Tree"));
    more->setToolTip(QStringLiteral("Tree commands"));
    more->setAccessibleName(more->toolTip());
    more->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more);
    QAction* refresh = menu->addAction(QStringLiteral("Refresh Tree"));
    QAction* remove = menu->addAction(QStringLiteral("Delete Selected Objects"));
    more->setMenu(menu);
    for (QToolButton* b : {up, down, cut, copy, paste, more})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    tree_ = new SceneTreeWidget(this);
    layout->addWidget(tree_);

    connect(up, &QToolButton::clicked, this, &SceneTreePanel::MoveUp);
    connect(down, &QToolButton::clicked, this, &SceneTreePanel::MoveDown);
    connect(cut, &QToolButton::clicked, this, &SceneTreePanel::cutRequested);
    connect(copy, &QToolButton::clicked, this, &SceneTreePanel::copyRequested);
    connect(paste, &QToolButton::clicked, this, &SceneTreePanel::pasteRequested);
    connect(refresh, &QAction::triggered, this, &SceneTreePanel::RebuildSceneTree);
    connect(remove, &QAction::triggered, this, &SceneTreePanel::deleteRequested);
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { chooseNode(node); });
    connect(tree_, &SceneTreeWidget::nodeDropped, this, &SceneTreePanel::DropNode);
}

SceneObject* SceneTreePanel::objectOf(const QTreeWidgetItem* node) const
{
    if (!node)
        return nullptr;
    // The root maps to the top object, which may be null. Every other node maps by its text, so
    // the first object found under that name is the one used.
    if (node == root_)
        return document_.scnObjects();
    return document_.FindObjectByName(node->text(0));
}

void SceneTreePanel::addBranch(QTreeWidgetItem* parent, SceneObject* object)
{
    // A light carrier is left out together with its whole subtree.
    if (SceneDocument::IsLightCarrier(object))
        return;
    auto* node = new QTreeWidgetItem(parent, {object->name()});
    // Every object node takes drops; only the root's flag can be false.
    node->setData(0, Qt::UserRole, true);
    for (int i = 0; i < object->childCount(); ++i)
        addBranch(node, object->child(i));
}

void SceneTreePanel::RebuildSceneTree()
{
    // clear deletes every item, so a node pointer kept from before, root_ included, is stale from
    // here on; root_ is set again on the next line.
    tree_->clear();
    SceneObject* top = document_.scnObjects();
    root_ = new QTreeWidgetItem(tree_, {kRootText});
    // Without a top object the root is still shown, but it refuses drops and objectOf gives null
    // for it.
    root_->setData(0, Qt::UserRole, top != nullptr);
    for (int i = 0; top && i < top->childCount(); ++i)
        addBranch(root_, top->child(i));
    root_->setExpanded(true);
}

QTreeWidgetItem* SceneTreePanel::nodeOf(const QString& name) const
{
    // Matches the exact text at any depth. The root is skipped, so an object named "Scene Root"
    // still finds its own node, and the first remaining match is returned.
    const QList<QTreeWidgetItem*> found =
        tree_->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* node : found) {
        if (node != root_)
            return node;
    }
    return nullptr;
}

void SceneTreePanel::chooseNode(QTreeWidgetItem* node)
{
    // The root's text finds no object: choosing it empties the selection.
    SceneObject* object =
        node && node != root_ ? document_.FindObjectByName(node->text(0)) : nullptr;
    document_.SetPrimary(object);
    document_.ReplaceSelection(object);
    emit selectionChanged();
}

void SceneTreePanel::DropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    // DropNode is public and can be called without a drag, so the drop rule is checked again here.
    if (!SceneTreeWidget::AcceptsDrop(dragged, target))
        return;
    SceneObject* object = objectOf(dragged);
    SceneObject* newParent = objectOf(target);
    if (!object || !newParent)
        return;
    // The position is read before moveTo changes the parent. Example: an object at local (1, 0, 0)
    // ends up at world (1, 0, 0) under its new parent, wherever that parent stands.
    const QVector3D local = object->position();
    // Index 0 makes the object the first child of its new parent; a failed move leaves the tree
    // and the history untouched.
    if (!object->moveTo(newParent, 0))
        return;
    // The former local coordinates become world coordinates.
    object->setAbsolutePosition(local);
    // The tree is rebuilt before the signal, so the window sees the new structure when it records
    // the step.
    RebuildSceneTree();
    emit structureEdited(QStringLiteral("Move to %1").arg(newParent->name()));
}

void SceneTreePanel::MoveUp()
{
    moveNode(-1);
}

void SceneTreePanel::MoveDown()
{
    moveNode(1);
}

void SceneTreePanel::moveNode(int step)
{
    // The node's neighbours decide; the swap is with the neighbour in the scene.
    QTreeWidgetItem* node = tree_->currentItem();
    SceneObject* object = objectOf(node);
    if (!object || node == root_ || !node->parent())
        return;
    // The bounds use the shown siblings. Example: the second node (index 1) with step -1 gives 0
    // and moves; the first node with step -1 gives -1 and nothing happens.
    const int to = node->parent()->indexOfChild(node) + step;
    if (to < 0 || to >= node->parent()->childCount())
        return;
    // The name is kept because the rebuild deletes the node; it finds the new node afterwards, so
    // the moved object stays current.
    const QString name = object->name();
    object->exchangeWithSibling(step);
    RebuildSceneTree();
    tree_->setCurrentItem(nodeOf(name));
    emit structureEdited(step < 0 ? QStringLiteral("Move Up") : QStringLiteral("Move Down"));
}
