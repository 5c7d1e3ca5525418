#pragma once

// The base of every scene object: a node of the scene tree with a transformation, a
// material (own colours or a link to a library entry by name), two user fields and the
// mesh its kind builds. Published properties are Qt properties, so a property grid can
// list and edit them and the streams carry them by name.
//
//   auto sphere = std::make_unique<Sphere>();
//   sphere->setName("Sphere2");
//   Sphere* s = static_cast<Sphere*>(scnObjects->appendChild(std::move(sphere)));
//   s->setRadius(0.5f);                  // the mesh is rebuilt on its next use
//   std::shared_ptr<const Mesh> m = s->mesh();
//
// Objects are owned by their parent; remove them with destroy() or
// parent->takeChild(), never with delete.

#include "platform/scene3d/material.h"
#include "platform/scene3d/material_library.h"
#include "platform/scene3d/mesh.h"

#include <QMatrix4x4>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector3D>
#include <QVector4D>

#include <memory>
#include <vector>

namespace orlanda::scene3d {

class Scene;

enum class ObjectKind {
    Root,
    Dummy,
    Grid,
    Lines,
    Sphere,
    Cube,
    Cylinder,
    Cone,
    Torus,
    Plane,
    Disk,
    Dodecahedron,
    ExtrudedText,
    Teapot,
    Tube,
    ArrowLine,
    FreeFormMesh,
    Extrusion,
    Pipe,
    Revolution,
    LightSource,
    Camera,
};

// How the line segments of a mesh are drawn: unlit, in one colour.
struct LineLook {
    QVector4D color{1.0f, 1.0f, 1.0f, 1.0f};
    float width = 1.0f; // pixels
    bool smooth = false;
};

// The material an object is drawn with: a library entry when its link resolves, else its
// own. libMaterial is null for the object's own material.
struct ResolvedMaterial {
    const Material* material = nullptr;
    const LibMaterial* libMaterial = nullptr;
};

class SceneObject : public QObject {
    Q_OBJECT
    // Name and the three angles are written to streams by hand (see scene_stream.cpp):
    // renaming keeps names unique and setting an angle turns the object.
    Q_PROPERTY(QString Name READ name WRITE setName STORED false)
    Q_PROPERTY(QVector3D Position READ position WRITE setPosition)
    Q_PROPERTY(QVector3D Direction READ direction WRITE setDirection)
    Q_PROPERTY(QVector3D Up READ up WRITE setUp)
    Q_PROPERTY(QVector3D Scale READ scale WRITE setScale)
    Q_PROPERTY(float PitchAngle READ pitchAngle WRITE setPitchAngle STORED false)
    Q_PROPERTY(float TurnAngle READ turnAngle WRITE setTurnAngle STORED false)
    Q_PROPERTY(float RollAngle READ rollAngle WRITE setRollAngle STORED false)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_PROPERTY(qint32 Tag READ tag WRITE setTag)
    Q_PROPERTY(float TagFloat READ tagFloat WRITE setTagFloat)

public:
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    virtual ObjectKind kind() const = 0;

    quint64 uid() const { return m_uid; } // unique in the process, never reused
    QString name() const { return m_name; }
    // Inside a scene a name already used by another object gets the smallest suffix
    // "_2", "_3", ... that makes it unique; name() tells what it became.
    void setName(const QString& name);

    // Tree.
    Scene* scene() const { return m_scene; }
    SceneObject* parentObject() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    SceneObject* child(int index) const { return m_children.at(size_t(index)).get(); }
    int indexInParent() const;
    bool isAncestorOf(const SceneObject* other) const;
    SceneObject* appendChild(std::unique_ptr<SceneObject> child);
    SceneObject* insertChild(int index, std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> takeChild(SceneObject* child);
    // Moves this object, with its subtree, to another parent at a position (clamped).
    // Refused (false) when the new parent is this object or below it.
    bool moveTo(SceneObject* newParent, int index);
    // Swaps this object with its neighbour in the parent's children (-1 previous, +1 next).
    bool exchangeWithSibling(int offset);
    // Removes this object and its subtree from the tree and destroys them.
    void destroy();
    // Depth-first, this object first.
    template <typename F> void forEachInSubtree(F&& visit);
    template <typename F> void forEachInSubtree(F&& visit) const;

    // Transformation, relative to the parent.
    QVector3D position() const { return m_position; }
    void setPosition(const QVector3D& position);
    QVector3D direction() const { return m_direction; }
    void setDirection(const QVector3D& direction); // a null vector is ignored
    QVector3D up() const { return m_up; }
    void setUp(const QVector3D& up); // a null vector is ignored
    QVector3D scale() const { return m_scale; }
    void setScale(const QVector3D& scale);
    // Setting an angle turns Direction and Up by the difference to the old angle:
    // pitch around the object's right axis, turn around its up axis, roll around its
    // direction (right-hand rule, degrees).
    float pitchAngle() const { return m_rotation.x(); }
    float turnAngle() const { return m_rotation.y(); }
    float rollAngle() const { return m_rotation.z(); }
    void setPitchAngle(float degrees);
    void setTurnAngle(float degrees);
    void setRollAngle(float degrees);
    // Stores the three angles without turning the object (streams).
    void setRotationAngles(const QVector3D& pitchTurnRoll);
    QVector3D rotationAngles() const { return m_rotation; }
    // Direction (0, 0, 1), up (0, 1, 0), angles 0.
    void resetRotations();

    QMatrix4x4 localMatrix() const;
    QMatrix4x4 absoluteMatrix() const;
    QVector3D absolutePosition() const;
    // Sets the position so that the object's origin lands on a world point.
    void setAbsolutePosition(const QVector3D& world);
    QVector3D absoluteDirection() const; // unit length
    QVector3D absoluteUp() const;        // unit length, square to the direction
    // The stored up vector in world space (unit length), as a camera uses it: not squared
    // with the direction.
    QVector3D absoluteUpVector() const;
    // Converts between world coordinates and the coordinates of this object's parent.
    QVector3D parentToWorld(const QVector3D& point) const;
    QVector3D worldToParent(const QVector3D& point) const;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // Visible and every ancestor visible: drawn and pickable.
    bool isVisibleInTree() const;

    qint32 tag() const { return m_tag; }
    void setTag(qint32 tag);
    float tagFloat() const { return m_tagFloat; }
    void setTagFloat(float value);

    // Material. Edit through material() and call notifyChange() afterwards.
    Material& material() { return m_material; }
    const Material& material() const { return m_material; }
    void setMaterial(const Material& material);
    MaterialLibrary* materialLibrary() const { return m_materialLibrary; }
    void setMaterialLibrary(MaterialLibrary* library);
    QString libMaterialName() const { return m_libMaterialName; }
    void setLibMaterialName(const QString& name);
    void setMaterialLink(MaterialLibrary* library, const QString& name);
    virtual ResolvedMaterial resolvedMaterial() const;

    // The object's geometry in local space, built on first use after a change.
    std::shared_ptr<const Mesh> mesh() const;
    // About how many vertices mesh() will hold, from the parameters alone (no building).
    virtual qint64 meshSizeEstimate() const { return 0; }
    virtual LineLook lineLook() const { return {}; }
    // Whether the renderer draws the mesh (a dummy cube's edges only when asked to).
    virtual bool drawsMesh() const { return true; }

    // Tells the scene (and the viewers) that the object changed.
    void notifyChange();

protected:
    SceneObject();
    // Fills an empty mesh from the kind's parameters.
    virtual void buildMesh(Mesh& mesh) const = 0;
    // A parameter that shapes the mesh changed.
    void geometryChanged();
    // Set a field and notify when it changed; setShapeParam also rebuilds the mesh.
    template <typename T> void setParam(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        notifyChange();
    }
    template <typename T> void setShapeParam(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        geometryChanged();
    }

private:
    friend class Scene;
    void attachTo(SceneObject* parent, int index, std::unique_ptr<SceneObject> self);
    void setSceneRecursive(Scene* scene);
    void turnAxes(const QVector3D& localAxis, float degrees);

    quint64 m_uid;
    QString m_name;
    Scene* m_scene = nullptr;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;

    QVector3D m_position{0.0f, 0.0f, 0.0f};
    QVector3D m_direction{0.0f, 0.0f, 1.0f};
    QVector3D m_up{0.0f, 1.0f, 0.0f};
    QVector3D m_scale{1.0f, 1.0f, 1.0f};
    QVector3D m_rotation{0.0f, 0.0f, 0.0f};
    bool m_visible = true;
    qint32 m_tag = 0;
    float m_tagFloat = 0.0f;

    Material m_material;
    QPointer<MaterialLibrary> m_materialLibrary;
    QString m_libMaterialName;

    mutable std::shared_ptr<const Mesh> m_mesh;
};

template <typename F> void SceneObject::forEachInSubtree(F&& visit)
{
    visit(this);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->forEachInSubtree(visit);
}

template <typename F> void SceneObject::forEachInSubtree(F&& visit) const
{
    visit(this);
    for (size_t i = 0; i < m_children.size(); ++i)
        static_cast<const SceneObject*>(m_children[i].get())->forEachInSubtree(visit);
}

} // namespace orlanda::scene3d
