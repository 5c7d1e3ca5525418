#pragma once

// A scene: the root of an object tree, the index of its names and the change signals the
// viewers listen to. Object names are unique within a scene (empty names aside).
//
//   Scene scene;
//   auto* cube = scene.root()->appendChild(std::make_unique<Cube>());
//   cube->setName("Cube1");
//   scene.FindObjectByName("Cube1") == cube;

#include "platform/scene3d/scene_object.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <vector>

namespace orlanda::scene3d {

class Camera;
class LightSource;

class Scene : public QObject {
    Q_OBJECT
public:
    explicit Scene(QObject* parent = nullptr);
    ~Scene() override;

    // The invisible top of the tree; its children are the scene's top-level objects.
    SceneObject* root() const { return m_root.get(); }

    // The object of that name (objects and cameras alike, names being unique); null when
    // there is none and for an empty name.
    SceneObject* FindObjectByName(const QString& name) const;

    // Destroys every object below the root.
    void clear();

    // Depth-first, in child order.
    std::vector<LightSource*> lights() const;
    std::vector<Camera*> cameras() const;
    int objectCount() const; // below the root

signals:
    // An object's properties, material or mesh changed.
    void objectChanged(orlanda::scene3d::SceneObject* object);
    // Objects were added, removed, moved or renamed.
    void structureChanged();

private:
    friend class SceneObject;
    void registerSubtree(SceneObject* top);
    void unregisterSubtree(SceneObject* top);
    QString claimName(const QString& wanted, SceneObject* object);
    void releaseName(SceneObject* object);

    QHash<QString, SceneObject*> m_names;
    std::unique_ptr<SceneObject> m_root;
    bool m_destroying = false;
};

} // namespace orlanda::scene3d
