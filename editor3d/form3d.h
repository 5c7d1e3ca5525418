#pragma once
// Tform3d: the window of one 3D project, living in a page of the main window's pager.
//
// It owns the document (SceneDocument: the scene, the material library and the selection
// set) and composes the parts that act on it: the side pages "Create" (primitive buttons,
// TransformPanel), "Edit" (ObjectInspector, light, camera, structure), "Material" and
// "Scene Tree" (SceneTreePanel), the command strip, the mode strip and the viewer `Scn`
// (SceneViewer) whose mouse work is ViewportMouse's. The rest of the studio is reached
// through the host.

#include "projects/project_host.h"
#include "projects/project_window.h"

#include <QPointer>
#include <array>
#include <memory>

class CollapsiblePanel;
class LightPanel;
class MaterialPage;
class ObjectInspector;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QTabWidget;
class SceneHistory;
class SceneTreePanel;
class SceneViewer;
class SpinEdit;
class TfrmExtrusion;
class TransformPanel;
class ViewportMouse;

namespace orlanda::scene3d {
class SceneDocument;
class SceneObject;
} // namespace orlanda::scene3d

class Tform3d : public ProjectWindow {
    Q_OBJECT
public:
    // The private clipboard format of copied objects: the scene layer's object stream.
    static const QString kObjectMimeType;

    // The host is not owned and must outlive the window.
    explicit Tform3d(ProjectHost& host, QWidget* parent = nullptr);
    ~Tform3d() override;

    ProjectKind kind() const override { return ProjectKind::Project3D; }
    QUndoStack* UndoStack() const override;
    SceneHistory& History() const { return *history_; }
    // A file was read into the document: the undo steps before it are gone.
    void SceneReplaced();

    orlanda::scene3d::SceneDocument& Document() { return *document_; }
    ViewportMouse& Mouse() { return *mouse_; }
    SceneViewer* Scn() const { return scn_; }
    TransformPanel* Transformations() const { return transformPanel_; }
    SceneTreePanel* SceneTree() const { return treePanel_; }
    ObjectInspector* Inspector() const;
    QTabWidget* SidePages() const { return sidePages_; }
    MaterialPage* Materials() const { return materialPage_; }
    LightPanel* Lights() const { return lightPanel_; }

    // Operations other parts call.
    orlanda::scene3d::SceneObject* AddPrimitive(int kind);
    orlanda::scene3d::SceneObject* FindObjectByName(const QString& name) const;
    void HighlightSelection();
    void RestoreSelectionMaterials();
    void SelectAllTopLevel();
    void RefreshTransformPanel();
    void ApplyTransformPanel();
    void BuildInspector();
    void RebuildSceneTree();
    // Refills the Material page's list from the library (after a load, say).
    void FillMaterialList();
    void ShowLightPanel();
    // "Refresh Textures": asks, then has the viewer load its textures again.
    void RefreshTextures();
    // The antialiasing list's entry: the viewer's samples, then "Refresh Scene".
    void ChooseAntialiasing(const QString& entry);
    void ApplySceneSettings(const ProjectPreferences& preferences);
    void ApplyPanelStyle();
    // Reads a mesh file into a new free-form mesh object; a failure goes to the error hook
    // and leaves the empty object in the scene.
    void ImportMesh(const QString& fileName);

    // Object commands; the clipboard ones use the system clipboard.
    void CopyObject();
    void CutObject();
    void ReadClipboardObject();
    void DeleteCommand() override;
    void DuplicateCommand() override;
    void RefreshScene();

    void ApplyPreferences(const ProjectPreferences& preferences) override;
    void RefreshTheme(const ThemeColors&) override { ApplyPanelStyle(); }

    QAction* actDelObject = nullptr;
    QAction* actDupli = nullptr;
    QAction* actRefreshScn = nullptr;
    QAction* actRefreshTexture = nullptr;
    // "Render Scene" and "Send scene to 2D...": the studio answers the two signals with its
    // render dialog and the send dialog.
    QAction* actRenderPrew = nullptr;
    QAction* actSendTo2d = nullptr;

signals:
    void RenderRequested();
    void SendRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchShapeEditor(TfrmExtrusion* editor);
    QWidget* buildCreatePage();
    QWidget* buildEditPage();
    QWidget* buildCommandStrip();
    QWidget* buildModeStrip();
    void chooseMode(int index, bool checked);
    void askForMeshFile();
    void pageChanged(int index);
    void afterSelectionChange();
    void showRestoredStep();

    ProjectHost& host_;
    std::unique_ptr<orlanda::scene3d::SceneDocument> document_;
    std::unique_ptr<ViewportMouse> mouse_;
    SceneHistory* history_ = nullptr;
    SceneViewer* scn_ = nullptr;
    QTabWidget* sidePages_ = nullptr;
    TransformPanel* transformPanel_ = nullptr;
    SceneTreePanel* treePanel_ = nullptr;
    CollapsiblePanel* selectionProperties_ = nullptr;
    QPointer<ObjectInspector> inspector_;
    SpinEdit* focalLength_ = nullptr;
    MaterialPage* materialPage_ = nullptr;
    LightPanel* lightPanel_ = nullptr;
    std::array<QAbstractButton*, 8> modeButtons_{};
    std::array<QAbstractButton*, 3> axisButtons_{};
};
