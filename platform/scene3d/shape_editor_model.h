#pragma once

// What the shape editor works on, without a window: the profile (the only point store),
// the mode and target, the preview scene with its three solids, the structure scene with
// its control line and point markers, and every command of the editor. The window turns
// mouse events into ProfilePointer values and shows the two scenes.
//
//   ShapeEditorModel editor;
//   editor.Prepare(ShapeEditorModel::kNewExtrusion, nullptr);
//   editor.ResetNewSolidCamera();
//   editor.SetCreatePoints(true);
//   editor.StructurePress({{120, 80}, true}, viewSize); // a point where the ground is hit
//   editor.ApplyShape(&document);                       // "Extrusion4" under ScnObjects

#include "platform/scene3d/scene_object.h"
#include "platform/scene3d/shape_profile.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QVector3D>

#include <memory>
#include <optional>

namespace orlanda::scene3d {

class Camera;
class DummyCube;
class ExtrusionSolid;
class Lines;
class PipeSolid;
class RevolutionSolid;
class Scene;
class SceneDocument;

struct ProfilePointer {
    QPoint position; // viewer pixels, origin at the top left
    bool left = false;
    bool right = false;
    bool alt = false;
    bool ctrl = false;
};

class ShapeEditorModel {
public:
    // Modes: editing an existing solid (0..2) or making a new one (3..5).
    enum Mode : quint8 {
        kEditRevolution = 0,
        kEditExtrusion = 1,
        kEditPipe = 2,
        kNewRevolution = 3,
        kNewExtrusion = 4,
        kNewPipe = 5,
    };
    enum class ApplyResult { Applied, EmptyProfile, No3DProject };

    // Marker colours: red, and green for the picked one.
    static constexpr QVector4D kMarkerColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr QVector4D kPickedMarkerColor{0.0f, 1.0f, 0.0f, 1.0f};
    // Half the edge of the box "Frame Selection" shows around a single point.
    static constexpr float kFixedFrameHalfSize = 0.5f;

    ShapeEditorModel();
    ~ShapeEditorModel();
    ShapeEditorModel(const ShapeEditorModel&) = delete;
    ShapeEditorModel& operator=(const ShapeEditorModel&) = delete;

    static ProfileSolid SolidOfMode(int mode);
    // The edit mode of a scene object, or none when it is no profile solid.
    static std::optional<Mode> EditModeOf(const SceneObject* object);

    Scene& PreviewScene() { return *preview_; }
    Scene& StructureScene() { return *structure_; }
    Camera* PreviewCamera() const { return previewCamera_; }
    Camera* StructureCamera() const { return structureCamera_; }
    DummyCube* PreviewTarget() const { return previewTarget_; }
    ExtrusionSolid* PreviewExtrusion() const { return extrusion_; }
    RevolutionSolid* PreviewRevolution() const { return revolution_; }
    PipeSolid* PreviewPipe() const { return pipe_; }
    // The preview solid of the current mode.
    SceneObject* PreviewSolid() const;
    Lines* ControlLine() const { return controlLine_; }
    SceneObject* Markers() const { return markers_; }
    SceneObject* PickedMarker() const { return picked_; }

    int mode() const { return mode_; }
    SceneObject* Target() const { return target_; }
    const QStringList& Profile() const { return profile_; }

    // The user's decimal mark, for points written by dragging and by opening on a solid.
    QChar decimalMark = QLatin1Char('.');
    // The "Camera Pan" mouse intensity (higher is slower; below 0.1 counts as 0.1).
    double panIntensity = 1.0;

    // Opening: a target gives the edit mode of its kind (one of another kind is refused
    // with false). Resets the markers, the point tools and the profile.
    bool Prepare(int mode, SceneObject* target);
    // For a new solid: the preview camera back at its start, looking at the origin.
    void ResetNewSolidCamera();
    // Closing the window: no target any more.
    void Close();

    void RebuildPreviewSolid();
    void RebuildControlLine();

    // Point tools ("Create CP", "Edit Points"): each releases the other; editing shows a
    // marker per point and hides the control line's node shapes.
    bool CreatePoints() const { return createPoints_; }
    bool EditPoints() const { return editPoints_; }
    void SetCreatePoints(bool on);
    void SetEditPoints(bool on);
    void CreateMarkers();
    void RemoveMarkers();

    // "Control Points Size: ": node size of the control line and markers, value / 10.
    float ControlPointsSize() const { return pointsSize_; }
    void SetControlPointsSize(float value);

    // Appends a point at a ground position, written with "." as the decimal mark.
    void AddPoint(const QVector3D& ground);
    // Where the structure camera's ray through a viewer pixel meets the ground plane.
    std::optional<QVector3D> GroundPoint(const QPoint& position, const QSize& viewport) const;

    // The structure view's pointer: picking markers, creating and dragging points, moving
    // the camera.
    void StructurePress(const ProfilePointer& pointer, const QSize& viewport);
    void StructureMove(const ProfilePointer& pointer, const QSize& viewport);
    // The preview's pointer: moving the camera around its target.
    void PreviewPress(const ProfilePointer& pointer);
    void PreviewMove(const ProfilePointer& pointer);

    // Removes the picked marker's point; false when no marker is picked.
    bool DeletePickedPoint();
    // Replaces the profile (a file was loaded); releases the point tools.
    void LoadProfile(const QStringList& lines);

    // Commands of the preview, all doing nothing without a target.
    void SetSlider(int value);
    void SetCubicInterpolation(bool on);
    void SetWireframe(bool on);
    // Aims the preview camera at the profile's centre; false for an empty profile.
    bool FrameProfile();

    // OK: writes the profile into the target (modes 0..2) or appends a new solid to the
    // document (modes 3..5; none given: No3DProject and nothing changes). An empty profile
    // changes nothing.
    ApplyResult ApplyShape(SceneDocument* activeDocument);

private:
    void BuildPreviewScene();
    void BuildStructureScene();
    void PaintMarkers();
    void AppendNewSolid(SceneDocument& document);

    std::unique_ptr<Scene> preview_;
    std::unique_ptr<Scene> structure_;
    Camera* previewCamera_ = nullptr;
    Camera* structureCamera_ = nullptr;
    DummyCube* previewTarget_ = nullptr;
    ExtrusionSolid* extrusion_ = nullptr;
    RevolutionSolid* revolution_ = nullptr;
    PipeSolid* pipe_ = nullptr;
    Lines* controlLine_ = nullptr;
    SceneObject* markers_ = nullptr;

    int mode_ = kNewExtrusion;
    QPointer<SceneObject> target_;
    QStringList profile_;
    bool createPoints_ = false;
    bool editPoints_ = false;
    float pointsSize_ = 0.5f;
    QPointer<SceneObject> picked_;
    QVector3D anchor_;
    QPoint previousStructure_;
    QPoint previousPreview_;
};

} // namespace orlanda::scene3d
