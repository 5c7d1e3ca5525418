#pragma once

// The document of a 3D project: the scene with its fixed editor objects, the project's
// material library, the selection set with its primary object and the object commands that
// work on them (adding primitives, delete, copy and paste as object streams, resets). No
// widgets and no clipboard: the window moves the bytes.
//
//   SceneDocument doc;                      // the fixed scene of a new project
//   SceneObject* s = doc.AddPrimitive(0);   // "Sphere2" under ScnObjects
//   doc.ReplaceSelection(s);                // s now shows the selection look
//   QByteArray bytes = doc.CopyObject(s);   // s shows its own material again
//   doc.PasteObject(bytes);                 // "obj_3", not selected

#include "platform/scene3d/camera.h"
#include "platform/scene3d/library_stream_cache.h"
#include "platform/scene3d/material_library.h"
#include "platform/scene3d/scene.h"

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace orlanda::scene3d {

class DummyCube;
class Lines;
class XYZGrid;

// The library material of the selection look.
inline const QString kSelectionMaterialName = QStringLiteral("MatSelection");
// TagFloat of an object whose library material the user assigned.
constexpr float kMaterialMarkValue = 5.0f;

// The colours the preferences give the scene.
struct SceneColors {
    QColor grid{179, 179, 179};
    QColor gridBold{0, 0, 0};
    QColor selectionBrush{35, 142, 35};
    QColor selectionEdges{0, 255, 0};
};

// Primitive kinds of the "Objects" panel; 8, 11, 12 and 13 add nothing.
enum PrimitiveKind {
    kSpherePrimitive = 0,
    kCubePrimitive = 1,
    kCylinderPrimitive = 2,
    kConePrimitive = 3,
    kTorusPrimitive = 4,
    kPlanePrimitive = 5,
    kDiskPrimitive = 6,
    kDodecahedronPrimitive = 7,
    kTextPrimitive = 9,
    kTeapotPrimitive = 10,
    kTubePrimitive = 14,
    kArrowPrimitive = 15,
};

// What an undo step puts back: the scene and the library as streams, the material list the
// marks refer to and the selection. The view (camera, its target, shown axes and grid) is
// written as a new project has it and never restored, so camera moves are not undone.
struct SceneSnapshot {
    QByteArray scene;
    QByteArray library;
    QStringList materialList;
    QStringList selection;
    QString primary;

    qint64 byteSize() const;
    // Same objects, materials and list (the selection aside).
    bool sameContent(const SceneSnapshot& other) const
    {
        // An unchanged library is one shared stream: its data is the same, not just equal.
        const bool sameLibrary = (library.constData() == other.library.constData() &&
                                  library.size() == other.library.size()) ||
                                 library == other.library;
        return scene == other.scene && sameLibrary && materialList == other.materialList;
    }
};

class SceneDocument {
public:
    explicit SceneDocument(const SceneColors& colors = {});
    ~SceneDocument();
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    Scene& scene() { return *m_scene; }
    const Scene& scene() const { return *m_scene; }
    MaterialLibrary& library() { return *m_library; }
    const MaterialLibrary& library() const { return *m_library; }
    Camera* camera() const;
    SceneObject* scnObjects() const;
    SceneObject* cameraTarget() const;
    SceneObject* grid() const; // GLXYZGrid1
    SceneObject* axes() const; // Internal_Axes__
    SceneObject* internalObjects() const { return m_internalObjects; }
    SceneObject* FindObjectByName(const QString& name) const;

    // Takes every top-level object of `loaded` (left empty) in place of the scene's own, and
    // the handles to the fixed objects become the loaded objects of their names; the
    // selection set empties. The caller has checked that those objects are all there.
    void ReplaceScene(Scene& loaded);

    // Grid and bold-line colours and the selection shader's colours.
    void ApplyColors(const SceneColors& colors);

    // Object classes.
    bool IsInternalObject(const SceneObject* object) const;
    static bool IsLightCarrier(const SceneObject* object);
    bool IsTopLevel(const SceneObject* object) const;

    // Adds a primitive of the kind as the last child of ScnObjects, named with its prefix
    // and the child count (the next free count when that name is taken); null for kinds
    // that add nothing.
    SceneObject* AddPrimitive(int kind);
    // An empty free-form mesh for an imported file: the file name cut before its first ".",
    // "_" and the child count.
    SceneObject* AddMeshObject(const QString& fileName);

    // The selection set: names in order, and the primary object.
    const QStringList& Selection() const { return m_selection; }
    SceneObject* Primary() const { return m_primary; }
    void SetPrimary(SceneObject* object) { m_primary = object; }
    void HighlightSelection();
    void RestoreSelectionMaterials();
    void ClearSelection();
    void ReplaceSelection(SceneObject* object);
    void AddToSelection(const QString& name) { m_selection.append(name); }
    // Restores, replaces the set by the names and highlights.
    void SetSelection(const QStringList& names);
    void SelectAllTopLevel();
    // Objects of the set that still exist, in set order.
    std::vector<SceneObject*> SelectedObjects() const;

    // The Material page's list, by which a material mark restores a library link.
    void SetMaterialListNames(const QStringList& names) { m_materialListNames = names; }

    // Deletes every object of the set from the last name to the first; the primary object
    // becomes none. False when the set was empty.
    bool DeleteSelection();
    // The object stream of one object with its subtree, its own material link restored.
    QByteArray CopyObject(SceneObject* object);
    // Copy, then remove and destroy the object; it leaves the set and the primary object.
    QByteArray CutObject(SceneObject* object);
    // Reads an object stream and appends it under ScnObjects as "obj_<count>" (the next free
    // count when taken). Foreign or damaged data adds nothing and returns null.
    SceneObject* PasteObject(const QByteArray& data);
    // Copies and pastes every selected object in set order, then clears the set.
    std::vector<SceneObject*> DuplicateSelection();

    // The Reset panel. False when the set is empty.
    bool ResetTransformations();
    bool ResetScale();
    bool ResetRotations();
    void ResetCameraPosition();

    // Undo's snapshots. Restoring keeps the view as it is and selects the snapshot's
    // objects that exist.
    SceneSnapshot TakeSnapshot();
    void RestoreSnapshot(const SceneSnapshot& snapshot);
    // The selection only, for a snapshot whose content is unchanged.
    void NoteSelection(SceneSnapshot& snapshot) const;

    // Part of the window state kept with the document: set while the Transformations panel
    // is being filled from the primary object.
    bool updatingPanel = false;

private:
    // What snapshots leave out: the camera and its target, shown axes and grid, and the
    // colours the preferences give grid and selection look.
    struct ViewState;
    ViewState CurrentView() const;
    void SetView(const ViewState& view);

    void BuildFixedScene();
    QString GeneratedName(const QString& prefix) const;

    std::unique_ptr<MaterialLibrary> m_library;
    // Snapshots of an unchanged library share one stream.
    LibraryStreamCache m_libraryStream;
    std::unique_ptr<Scene> m_scene;
    QStringList m_selection;
    QPointer<SceneObject> m_primary;
    QStringList m_materialListNames;
    QPointer<XYZGrid> m_grid;
    QPointer<Lines> m_boldLines[2];
    QPointer<SceneObject> m_internalObjects;
    QPointer<SceneObject> m_axes;
    QPointer<SceneObject> m_scnObjects;
    QPointer<SceneObject> m_target;
    QPointer<Camera> m_camera;
};

QVector4D colorVector(const QColor& color);

} // namespace orlanda::scene3d
