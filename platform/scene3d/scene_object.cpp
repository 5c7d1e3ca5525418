/*
 * Scene-graph node with its own transform. Each object owns its children through unique_ptr and
 * keeps position, direction, up and scale in its parent's space. Attaching, taking and swapping
 * children keep the parent and scene pointers in step and emit structureChanged on the scene.
 * Setters that change a value emit objectChanged through notifyChange, but only while the object
 * belongs to a scene. Pitch, turn and roll are stored as angles and also applied step by step to
 * direction and up. The mesh is built on first use and kept until geometryChanged drops it.
 */
#include "platform/scene3d/scene_object.h"
#include "platform/scene3d/vector_math.h"

#include "platform/scene3d/material_library.h"
#include "platform/scene3d/scene.h"

#include <QQuaternion>

#include <algorithm>
#include <atomic>

namespace orlanda::scene3d {

namespace {

// The counter is incremented before it is returned, so the first uid is 1 and 0 is never handed
// out.
quint64 nextUid()
{
    static std::atomic<quint64> uid{0};
    return ++uid;
}

// The object's axes in its parent's space: X right, Y up, Z direction, orthonormal even
// when the stored up leans on the direction.
void axesOf(const QVector3D& direction, const QVector3D& up, QVector3D& x, QVector3D& y,
            QVector3D& z)
{
    z = unit(direction);
    if (z.isNull())
        z = QVector3D(0.0f, 0.0f, 1.0f);
    // Removes the part of up that lies along z. For example, direction (0,0,1) and up (0,1,1) give
    // y = (0,1,1) - (0,0,1)*1 = (0,1,0).
    y = up - z * QVector3D::dotProduct(up, z);
    if (y.lengthSquared() < 1e-12f) {
        // Up parallel to the direction: any perpendicular keeps the basis valid.
        y = std::abs(z.y()) < 0.9f ? QVector3D(0.0f, 1.0f, 0.0f) : QVector3D(0.0f, 0.0f, -1.0f);
        y = y - z * QVector3D::dotProduct(y, z);
    }
    y = unit(y);
    // y × z gives X. With y (0,1,0) and z (0,0,1) this is (1,0,0), so the three axes stay
    // right-handed.
    x = QVector3D::crossProduct(y, z);
}

} // namespace

SceneObject::SceneObject() : m_uid(nextUid()) {}

SceneObject::~SceneObject()
{
    // While the whole scene is being torn down, names are not released one by one.
    if (m_scene && !m_scene->m_destroying)
        m_scene->releaseName(this);
}

void SceneObject::setName(const QString& name)
{
    if (name == m_name)
        return;
    // The old name is released before the new one is claimed, so the object never collides with
    // its own name. The name stored is whatever claimName returns, which can differ from the name
    // asked for.
    if (m_scene) {
        m_scene->releaseName(this);
        m_name = m_scene->claimName(name, this);
    } else {
        m_name = name;
    }
    setObjectName(m_name);
    if (m_scene)
        emit m_scene->structureChanged();
}

int SceneObject::indexInParent() const
{
    // Returns -1 both for a root and for an object its parent does not list.
    if (!m_parent)
        return -1;
    const auto& siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return int(i);
    }
    return -1;
}

bool SceneObject::isAncestorOf(const SceneObject* other) const
{
    // The search starts at other's parent, so an object is never its own ancestor, and a null
    // other gives false.
    for (const SceneObject* p = other ? other->m_parent : nullptr; p; p = p->m_parent) {
        if (p == this)
            return true;
    }
    return false;
}

SceneObject* SceneObject::appendChild(std::unique_ptr<SceneObject> child)
{
    return insertChild(childCount(), std::move(child));
}

SceneObject* SceneObject::insertChild(int index, std::unique_ptr<SceneObject> child)
{
    if (!child || child->m_parent)
        return nullptr;
    SceneObject* raw = child.get();
    // The index is clamped to 0..childCount, so -1 inserts first and any larger value appends.
    raw->attachTo(this, std::clamp(index, 0, childCount()), std::move(child));
    return raw;
}

void SceneObject::attachTo(SceneObject* parent, int index, std::unique_ptr<SceneObject> self)
{
    parent->m_children.insert(parent->m_children.begin() + index, std::move(self));
    m_parent = parent;
    // Scene pointers are set on the whole subtree before its names are registered and before the
    // signal is emitted.
    if (parent->m_scene) {
        setSceneRecursive(parent->m_scene);
        parent->m_scene->registerSubtree(this);
        emit parent->m_scene->structureChanged();
    }
}

std::unique_ptr<SceneObject> SceneObject::takeChild(SceneObject* child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end())
        return nullptr;
    std::unique_ptr<SceneObject> taken = std::move(*it);
    m_children.erase(it);
    // The scene is saved first because setSceneRecursive clears taken->m_scene, and the signal is
    // emitted only after the parent link is cut.
    Scene* scene = taken->m_scene;
    if (scene) {
        scene->unregisterSubtree(taken.get());
        taken->setSceneRecursive(nullptr);
    }
    taken->m_parent = nullptr;
    if (scene)
        emit scene->structureChanged();
    return taken;
}

bool SceneObject::moveTo(SceneObject* newParent, int index)
{
    // Moving into itself or into its own subtree would create a cycle, and a root has no list to
    // leave. Within the same parent, the index counts positions after this object has been
    // removed.
    if (!newParent || newParent == this || isAncestorOf(newParent) || !m_parent)
        return false;
    std::unique_ptr<SceneObject> self = m_parent->takeChild(this);
    newParent->insertChild(index, std::move(self));
    return true;
}

bool SceneObject::exchangeWithSibling(int offset)
{
    if (!m_parent)
        return false;
    const int from = indexInParent();
    // An offset of -1 swaps with the previous sibling and +1 with the next; an offset of 0 or a
    // target past either end does nothing.
    const int to = from + offset;
    if (to < 0 || to >= m_parent->childCount() || to == from)
        return false;
    std::swap(m_parent->m_children[size_t(from)], m_parent->m_children[size_t(to)]);
    if (m_scene)
        emit m_scene->structureChanged();
    return true;
}

void SceneObject::destroy()
{
    // A root has no owner here, so it is not destroyed. Otherwise callers must not touch the
    // object after this call.
    if (m_parent)
        m_parent->takeChild(this); // the returned owner deletes this object
}

void SceneObject::setSceneRecursive(Scene* scene)
{
    forEachInSubtree([scene](SceneObject* o) { o->m_scene = scene; });
}

void SceneObject::setPosition(const QVector3D& position)
{
    if (position == m_position)
        return;
    m_position = position;
    notifyChange();
}

void SceneObject::setDirection(const QVector3D& direction)
{
    // A null direction is ignored so that axesOf always has something to normalise.
    if (direction.isNull() || direction == m_direction)
        return;
    m_direction = direction;
    notifyChange();
}

void SceneObject::setUp(const QVector3D& up)
{
    if (up.isNull() || up == m_up)
        return;
    m_up = up;
    notifyChange();
}

void SceneObject::setScale(const QVector3D& scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    notifyChange();
}

// Does not notify; the angle setters call notifyChange after it. The axis, given in the object's
// own axes, is mapped to parent space, and both direction and up are rotated by the same amount.
void SceneObject::turnAxes(const QVector3D& localAxis, float degrees)
{
    if (degrees == 0.0f)
        return;
    QVector3D x, y, z;
    axesOf(m_direction, m_up, x, y, z);
    const QVector3D axis = x * localAxis.x() + y * localAxis.y() + z * localAxis.z();
    const QQuaternion turn = QQuaternion::fromAxisAndAngle(axis, degrees);
    m_direction = turn.rotatedVector(m_direction);
    m_up = turn.rotatedVector(m_up);
}

void SceneObject::setPitchAngle(float degrees)
{
    if (degrees == m_rotation.x())
        return;
    // Only the difference is turned. For example, a pitch going from 30 to 45 degrees turns the
    // object 15 degrees about its local X.
    turnAxes({1.0f, 0.0f, 0.0f}, degrees - m_rotation.x());
    m_rotation.setX(degrees);
    notifyChange();
}

void SceneObject::setTurnAngle(float degrees)
{
    if (degrees == m_rotation.y())
        return;
    turnAxes({0.0f, 1.0f, 0.0f}, degrees - m_rotation.y());
    m_rotation.setY(degrees);
    notifyChange();
}

void SceneObject::setRollAngle(float degrees)
{
    if (degrees == m_rotation.z())
        return;
    turnAxes({0.0f, 0.0f, 1.0f}, degrees - m_rotation.z());
    m_rotation.setZ(degrees);
    notifyChange();
}

void SceneObject::setRotationAngles(const QVector3D& pitchTurnRoll)
{
    // Stores the angles only; direction and up are left as they are.
    m_rotation = pitchTurnRoll;
    notifyChange();
}

void SceneObject::resetRotations()
{
    m_direction = QVector3D(0.0f, 0.0f, 1.0f);
    m_up = QVector3D(0.0f, 1.0f, 0.0f);
    m_rotation = QVector3D();
    notifyChange();
}

QMatrix4x4 SceneObject::localMatrix() const
{
    QVector3D x, y, z;
    axesOf(m_direction, m_up, x, y, z);
    QMatrix4x4 m;
    // Each column is an axis scaled by the matching scale component, and the last column is the
    // position. The matrix maps local space to parent space.
    m.setColumn(0, QVector4D(x * m_scale.x(), 0.0f));
    m.setColumn(1, QVector4D(y * m_scale.y(), 0.0f));
    m.setColumn(2, QVector4D(z * m_scale.z(), 0.0f));
    m.setColumn(3, QVector4D(m_position, 1.0f));
    return m;
}

QMatrix4x4 SceneObject::absoluteMatrix() const
{
    if (!m_parent)
        return localMatrix();
    // Parent matrices are multiplied on the left, so the root's transform is applied last.
    return m_parent->absoluteMatrix() * localMatrix();
}

QVector3D SceneObject::absolutePosition() const
{
    return parentToWorld(m_position);
}

void SceneObject::setAbsolutePosition(const QVector3D& world)
{
    setPosition(worldToParent(world));
}

QVector3D SceneObject::absoluteDirection() const
{
    QVector3D x, y, z;
    axesOf(m_direction, m_up, x, y, z);
    if (!m_parent)
        return z;
    // Normalised because a scaled parent stretches the vector.
    return unit(m_parent->absoluteMatrix().mapVector(z));
}

QVector3D SceneObject::absoluteUp() const
{
    QVector3D x, y, z;
    axesOf(m_direction, m_up, x, y, z);
    if (!m_parent)
        return y;
    return unit(m_parent->absoluteMatrix().mapVector(y));
}

QVector3D SceneObject::absoluteUpVector() const
{
    // Uses the stored up without making it perpendicular to the direction. It falls back to
    // absoluteUp when the mapped vector comes out null, for example under a parent scaled to zero.
    const QVector3D up = m_parent ? m_parent->absoluteMatrix().mapVector(m_up) : m_up;
    const QVector3D result = unit(up);
    return result.isNull() ? absoluteUp() : result;
}

QVector3D SceneObject::parentToWorld(const QVector3D& point) const
{
    return m_parent ? m_parent->absoluteMatrix().map(point) : point;
}

QVector3D SceneObject::worldToParent(const QVector3D& point) const
{
    if (!m_parent)
        return point;
    bool invertible = false;
    const QMatrix4x4 inverse = m_parent->absoluteMatrix().inverted(&invertible);
    // A parent scaled to nothing has no inverse; leave the point as it is then.
    return invertible ? inverse.map(point) : point;
}

void SceneObject::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    notifyChange();
}

bool SceneObject::isVisibleInTree() const
{
    // Any hidden ancestor hides the object.
    for (const SceneObject* o = this; o; o = o->m_parent) {
        if (!o->m_visible)
            return false;
    }
    return true;
}

void SceneObject::setTag(qint32 tag)
{
    if (tag == m_tag)
        return;
    m_tag = tag;
    notifyChange();
}

void SceneObject::setTagFloat(float value)
{
    if (value == m_tagFloat)
        return;
    m_tagFloat = value;
    notifyChange();
}

void SceneObject::setMaterial(const Material& material)
{
    // Notifies even when the material is unchanged.
    m_material = material;
    notifyChange();
}

void SceneObject::setMaterialLibrary(MaterialLibrary* library)
{
    m_materialLibrary = library;
    notifyChange();
}

void SceneObject::setLibMaterialName(const QString& name)
{
    m_libMaterialName = name;
    notifyChange();
}

void SceneObject::setMaterialLink(MaterialLibrary* library, const QString& name)
{
    m_materialLibrary = library;
    m_libMaterialName = name;
    notifyChange();
}

ResolvedMaterial SceneObject::resolvedMaterial() const
{
    // Falls back to the object's own material, with a null entry, when there is no library, the
    // name is empty or the library has no such entry.
    if (m_materialLibrary && !m_libMaterialName.isEmpty()) {
        if (const LibMaterial* entry = m_materialLibrary->materialByName(m_libMaterialName))
            return {&entry->material, entry};
    }
    return {&m_material, nullptr};
}

std::shared_ptr<const Mesh> SceneObject::mesh() const
{
    // Built once and then shared. Wire edges are computed only for a mesh that has triangles.
    if (!m_mesh) {
        auto built = std::make_shared<Mesh>();
        buildMesh(*built);
        if (!built->triangles.empty())
            computeWireEdges(*built);
        m_mesh = std::move(built);
    }
    return m_mesh;
}

void SceneObject::geometryChanged()
{
    m_mesh.reset();
    notifyChange();
}

void SceneObject::notifyChange()
{
    // Objects outside a scene change silently.
    if (m_scene)
        emit m_scene->objectChanged(this);
}

} // namespace orlanda::scene3d
