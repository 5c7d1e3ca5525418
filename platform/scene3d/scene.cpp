/*
 * Holds the object tree under a hidden root and a hash from names to objects that keeps names
 * unique. SceneObject, as a friend, calls registerSubtree and unregisterSubtree as subtrees join
 * and leave. Those calls go through claimName, which adds a numeric suffix on a clash, and
 * releaseName. The list and count queries walk the tree from the root with forEachInSubtree.
 */
#include "platform/scene3d/scene.h"

#include "platform/scene3d/camera.h"
#include "platform/scene3d/light_source.h"

namespace orlanda::scene3d {

namespace {

// A root that draws nothing and has an empty mesh.
class SceneRoot final : public SceneObject {
public:
    ObjectKind kind() const override { return ObjectKind::Root; }
    bool drawsMesh() const override { return false; }

protected:
    void buildMesh(Mesh&) const override {}
};

} // namespace

Scene::Scene(QObject* parent) : QObject(parent), m_root(std::make_unique<SceneRoot>())
{
    // The root is tied to its scene from construction on.
    m_root->m_scene = this;
}

Scene::~Scene()
{
    // Set before the root, and the whole tree below it, is released.
    m_destroying = true;
    m_root.reset();
}

SceneObject* Scene::FindObjectByName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    return m_names.value(name, nullptr);
}

void Scene::clear()
{
    // Destroys the last child each time. The loop ends only because destroy takes the child out of
    // the root.
    while (m_root->childCount() > 0)
        m_root->child(m_root->childCount() - 1)->destroy();
}

std::vector<LightSource*> Scene::lights() const
{
    std::vector<LightSource*> found;
    m_root->forEachInSubtree([&](SceneObject* o) {
        if (auto* light = qobject_cast<LightSource*>(o))
            found.push_back(light);
    });
    return found;
}

std::vector<Camera*> Scene::cameras() const
{
    std::vector<Camera*> found;
    m_root->forEachInSubtree([&](SceneObject* o) {
        if (auto* camera = qobject_cast<Camera*>(o))
            found.push_back(camera);
    });
    return found;
}

int Scene::objectCount() const
{
    int count = -1; // not the root
    // The walk visits the root too. Two top-level objects give three visits and a count of 2.
    m_root->forEachInSubtree([&](const SceneObject*) { ++count; });
    return count;
}

void Scene::registerSubtree(SceneObject* top)
{
    top->forEachInSubtree([this](SceneObject* o) {
        // Unnamed objects stay out of the index, so any number of them may share the empty name.
        if (o->m_name.isEmpty())
            return;
        // When the name is taken by another object, the object takes the suffixed name and its Qt
        // objectName follows.
        const QString given = claimName(o->m_name, o);
        if (given != o->m_name) {
            o->m_name = given;
            o->setObjectName(given);
        }
    });
}

void Scene::unregisterSubtree(SceneObject* top)
{
    top->forEachInSubtree([this](SceneObject* o) { releaseName(o); });
}

QString Scene::claimName(const QString& wanted, SceneObject* object)
{
    if (wanted.isEmpty())
        return wanted;
    QString name = wanted;
    // The suffix is always added to the wanted name itself. If "Cube" and "Cube_2" are both taken,
    // the result is "Cube_3", never "Cube_2_2". An object that asks for the name it already owns
    // keeps it.
    for (int suffix = 2; m_names.contains(name) && m_names.value(name) != object; ++suffix)
        name = wanted + QLatin1Char('_') + QString::number(suffix);
    m_names.insert(name, object);
    return name;
}

void Scene::releaseName(SceneObject* object)
{
    // The entry is removed only if it belongs to this object. An object whose name lost a clash
    // must not drop the winner's entry.
    auto it = m_names.find(object->m_name);
    if (it != m_names.end() && it.value() == object)
        m_names.erase(it);
}

} // namespace orlanda::scene3d
