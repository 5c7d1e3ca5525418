#pragma once
// TfrmExtrusion: the shape editor, one window for the whole program, shown without blocking
// the main window. The user draws a profile in the structure view (left), sees the solid in
// the 3D preview (right) and turns it into a new extrusion, pipe or revolved solid of the
// active 3D project, or writes it back into the solid it was opened on. Everything it does
// is ShapeEditorModel's; the window shows the two scenes and turns clicks into commands.
//
//   TfrmExtrusion::SetSharedBuilder([&] { return new TfrmExtrusion(host, mainWindow); });
//   TfrmExtrusion::Shared()->OpenForNewSolid(ShapeEditorModel::kNewPipe);   // built here

#include "platform/scene3d/shape_editor_model.h"
#include "projects/project_host.h"

#include <QWidget>
#include <functional>

class ProfileSceneView;
class QAbstractButton;
class QGridLayout;
class QVBoxLayout;
class QLabel;
class QSlider;
class SpinEdit;

class TfrmExtrusion : public QWidget {
    Q_OBJECT
public:
    using ShapeEditorModel = orlanda::scene3d::ShapeEditorModel;

    // The host is not owned and must outlive the window. The newest editor made is the one
    // Shared() gives.
    explicit TfrmExtrusion(ProjectHost& host, QWidget* parent = nullptr);
    ~TfrmExtrusion() override;

    // The program's shape editor, built by the shared builder when there is none yet; null
    // without a builder.
    static TfrmExtrusion* Shared();
    // Start-up plugs in how the program's editor is built; it is built on first use.
    static void SetSharedBuilder(std::function<TfrmExtrusion*()> build);

    ShapeEditorModel& Model() { return model_; }
    ProfileSceneView* StructureView() const { return structureView_; }
    ProfileSceneView* PreviewView() const { return previewView_; }

    // Opens for a new solid of the mode's kind (3, 4 or 5), the preview camera reset.
    void OpenForNewSolid(int mode);
    // Opens on an existing extrusion, pipe or revolved solid; false for other objects.
    bool OpenOnObject(orlanda::scene3d::SceneObject* target);
    void PrepareShapeEditor(int mode, orlanda::scene3d::SceneObject* target);

    // The buttons' commands.
    void ApplyShape();
    void DeletePoint();
    void SaveProfile();
    void LoadProfile();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildStructureArea();
    QWidget* buildPreviewArea();
    QWidget* buildButtonStrip();
    // The OpenGL views are made when the editor first opens: a hidden one would still turn
    // the start-up window into one flushed through OpenGL.
    void ensureViews();
    void readPreferences();
    void syncTools();
    void refreshViews();

    ProjectHost& host_;
    ShapeEditorModel model_;
    QVBoxLayout* structureLayout_ = nullptr;
    QGridLayout* previewLayout_ = nullptr;
    ProfileSceneView* structureView_ = nullptr;
    ProfileSceneView* previewView_ = nullptr;
    SpinEdit* pointsSize_ = nullptr;
    QAbstractButton* createCP_ = nullptr;
    QAbstractButton* editPoints_ = nullptr;
    QWidget* direction_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* help_ = nullptr;
};
