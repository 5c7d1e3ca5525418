/*
 * Holds the shape editor's state apart from its window. A list of "first;second" text lines
 * (profile_) is the single store of points, and each change to it is pushed into two views.
 * RebuildControlLine draws the points on the y = 0 plane of the structure scene,
 * RebuildPreviewSolid maps them through ProfileNodes into the preview solid that mode_ selects,
 * and CreateMarkers puts one tagged cube per parsable line under markers_, so a picked cube leads
 * back to its line index. Prepare must run first: it sets mode_, the visible solid and target_,
 * and target_ gates the preview commands. ApplyShape then copies the preview solid into the target
 * or into a new object of the document.
 */
#include "platform/scene3d/shape_editor_model.h"

#include "platform/scene3d/camera.h"
#include "platform/scene3d/camera_operations.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/picking.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/profile_solids.h"
#include "platform/scene3d/scene.h"
#include "platform/scene3d/scene_document.h"
#include "platform/scene3d/view_ray.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace orlanda::scene3d {

namespace {

// Marker cubes are flat: their width and depth follow the points size, and their height stays this
// value.
constexpr float kMarkerHeight = 0.005f;
// The structure camera stays below the ground plane it looks up at.
constexpr float kHighestStructureCamera = -0.1f;

// Builds a T, hands ownership to parent through appendChild and names it; the static_cast takes
// the returned pointer to be the T just made.
template <typename T> T* append(SceneObject* parent, const QString& name)
{
    auto* object = static_cast<T*>(parent->appendChild(std::make_unique<T>()));
    object->setName(name);
    return object;
}

// A black, antialiased line of width 3 between two points with no node shapes, used for the two
// axes drawn on the structure grid.
Lines* axisLine(SceneObject* parent, const QString& name, QVector3D from, QVector3D to)
{
    Lines* line = append<Lines>(parent, name);
    line->setNodes({from, to});
    line->setLineColor({0, 0, 0, 1});
    line->setLineWidth(3);
    line->setAntialiased(true);
    line->setNodesAspect(NodesAspect::None);
    return line;
}

// Sets both faces together and returns early when both already match, so an unchanged object sends
// no change notification.
void setPolygonMode(SceneObject* object, PolygonMode mode)
{
    Material& material = object->material();
    if (material.front.polygonMode == mode && material.back.polygonMode == mode)
        return;
    material.front.polygonMode = mode;
    material.back.polygonMode = mode;
    object->notifyChange();
}

} // namespace

ShapeEditorModel::ShapeEditorModel()
    : preview_(std::make_unique<Scene>()), structure_(std::make_unique<Scene>())
{
    BuildPreviewScene();
    BuildStructureScene();
    // Runs the new-extrusion setup so the visible solid, control line and preview solid agree with
    // mode_ from the start; as a new-solid Prepare it also points target_ at the preview solid,
    // which the next line undoes.
    Prepare(kNewExtrusion, nullptr);
    target_ = nullptr; // no target while the window is closed
}

ShapeEditorModel::~ShapeEditorModel() = default;

// The preview camera is aimed at previewTarget_, so FrameProfile and panning steer the view by
// moving that dummy cube rather than the camera's direction.
void ShapeEditorModel::BuildPreviewScene()
{
    SceneObject* root = preview_->root();
    auto* light = append<LightSource>(root, QStringLiteral("GLLightSource1"));
    light->setPosition({10, 9, 8});
    light->setConstAttenuation(1);
    previewTarget_ = append<DummyCube>(root, QStringLiteral("GLDummyCube1"));
    previewTarget_->setCubeSize(1);
    previewTarget_->setVisibleAtRunTime(true);

    extrusion_ = append<ExtrusionSolid>(root, QStringLiteral("GLExtrusionSolid1"));
    // The preview extrusion gets exactly one contour here, because Prepare, RebuildPreviewSolid,
    // SetCubicInterpolation and ApplyShape all read and write contours().front() or contour 0.
    extrusion_->setContours({ExtrusionContour{}});
    extrusion_->setHeight(0.2f);
    extrusion_->setOutsidePart(true);
    extrusion_->setStartPart(true);
    extrusion_->setStopPart(true);
    extrusion_->setNormals(NormalsMode::Smooth);
    extrusion_->setMinSmoothAngle(5);
    revolution_ = append<RevolutionSolid>(root, QStringLiteral("GLRevolutionSolid1"));
    pipe_ = append<PipeSolid>(root, QStringLiteral("GLPipe1"));
    pipe_->setRadius(0.3f);
    pipe_->setOutsidePart(true);
    pipe_->setInsidePart(true);
    pipe_->setStartPart(true);
    pipe_->setStopPart(true);

    auto* grid = append<XYZGrid>(root, QStringLiteral("GLXYZGrid1"));
    grid->setXMin(-2);
    grid->setXMax(2);
    grid->setXStep(0.2f);
    grid->setZMin(-2);
    grid->setZMax(2);
    grid->setZStep(0.2f);
    grid->setLineColor({0.2f, 0.2f, 0.2f, 1});

    previewCamera_ = append<Camera>(root, QStringLiteral("GLCamera1"));
    previewCamera_->setFocalLength(50);
    previewCamera_->setDepthOfView(100);
    previewCamera_->setTargetObject(previewTarget_);
    previewCamera_->setPosition({-5, 3, 0});
}

// The camera sits at y = -5, looks along +y and has z up, so the view faces the y = 0 plane where
// the control line and markers place a point's first number on x and its second on z.
void ShapeEditorModel::BuildStructureScene()
{
    SceneObject* root = structure_->root();
    structureCamera_ = append<Camera>(root, QStringLiteral("GLCamera1"));
    structureCamera_->setPosition({0, -5, 0});
    structureCamera_->setDirection({0, 1, 0});
    structureCamera_->setUp({0, 0, 1});
    structureCamera_->setFocalLength(70);
    structureCamera_->setDepthOfView(100);
    structureCamera_->setNearPlaneBias(0.1f);

    auto* grid = append<XYZGrid>(root, QStringLiteral("GLXYZGrid1"));
    grid->setPosition({0, 0.001f, 0});
    grid->setXMin(-3);
    grid->setXMax(3);
    grid->setXStep(0.1f);
    grid->setZMin(-3);
    grid->setZMax(3);
    grid->setZStep(0.1f);
    grid->setLineColor({0.5f, 0.5f, 0.5f, 1});
    axisLine(grid, QStringLiteral("GLLines1"), {-3, 0, 0}, {3, 0, 0});
    axisLine(grid, QStringLiteral("GLLines2"), {0, 0, -3}, {0, 0, 3});

    controlLine_ = append<Lines>(root, QStringLiteral("ControlLine"));
    controlLine_->setAntialiased(true);
    controlLine_->setNodesAspect(NodesAspect::Dodecahedron);
    // Node size is a tenth of the points size: the default 0.5 gives 0.05, as SetControlPointsSize
    // also does.
    controlLine_->setNodeSize(pointsSize_ / 10);
    // An empty dummy cube that is only a parent: StructurePress picks only its children, and
    // RemoveMarkers empties it.
    markers_ = append<DummyCube>(root, QStringLiteral("ControlPoints"));
}

// 0 and 3 give Revolution, 1 and 4 Extrusion, 2 and 5 Pipe, matching the Mode values. Any other
// remainder, including the negative ones from a negative mode, falls to Revolution.
ProfileSolid ShapeEditorModel::SolidOfMode(int mode)
{
    switch (mode % 3) {
    case 1:
        return ProfileSolid::Extrusion;
    case 2:
        return ProfileSolid::Pipe;
    default:
        return ProfileSolid::Revolution;
    }
}

// Decided by kind() alone; a null object or one of another kind gives nullopt, which Prepare turns
// into a refusal.
std::optional<ShapeEditorModel::Mode> ShapeEditorModel::EditModeOf(const SceneObject* object)
{
    if (!object)
        return std::nullopt;
    switch (object->kind()) {
    case ObjectKind::Revolution:
        return kEditRevolution;
    case ObjectKind::Extrusion:
        return kEditExtrusion;
    case ObjectKind::Pipe:
        return kEditPipe;
    default:
        return std::nullopt;
    }
}

// Follows mode_, so the answer changes as soon as Prepare stores a new mode.
SceneObject* ShapeEditorModel::PreviewSolid() const
{
    switch (SolidOfMode(mode_)) {
    case ProfileSolid::Extrusion:
        return extrusion_;
    case ProfileSolid::Pipe:
        return pipe_;
    case ProfileSolid::Revolution:
        break;
    }
    return revolution_;
}

// A target replaces the given mode with the edit mode of its kind. The profile is then rebuilt
// either from the target's nodes or as an empty list for a new solid.
bool ShapeEditorModel::Prepare(int mode, SceneObject* target)
{
    if (target) {
        const std::optional<Mode> editMode = EditModeOf(target);
        if (!editMode)
            return false;
        mode = *editMode;
    }
    // The range is checked after a target has supplied the mode, and both refusals return before
    // any member is touched, so a refused call leaves the editor as it was.
    if (mode < kEditRevolution || mode > kNewPipe)
        return false;
    mode_ = mode;
    RemoveMarkers();
    createPoints_ = false;
    editPoints_ = false;
    controlLine_->setNodesAspect(NodesAspect::Dodecahedron);
    // Exactly one of the three preview solids stays visible: the one PreviewSolid gives for the
    // new mode_.
    for (SceneObject* solid :
         {static_cast<SceneObject*>(extrusion_), static_cast<SceneObject*>(revolution_),
          static_cast<SceneObject*>(pipe_)})
        solid->setVisible(solid == PreviewSolid());
    // Cleared before the refill below; a new solid therefore starts with no points.
    profile_.clear();

    const ProfileSolid solid = SolidOfMode(mode_);
    if (target) {
        // The preview takes the target's nodes as they are; its height, radius, stop angle
        // and interpolation stay the preview's own.
        std::vector<QVector3D> nodes;
        // Only the first contour's nodes are taken, and an extrusion without contours yields an
        // empty profile. The preview contour keeps its own spline mode, since only its nodes are
        // replaced.
        if (auto* extrusion = qobject_cast<ExtrusionSolid*>(target)) {
            if (!extrusion->contours().empty())
                nodes = extrusion->contours().front().nodes;
            ExtrusionContour contour = extrusion_->contours().front();
            contour.nodes = nodes;
            extrusion_->setContour(0, contour);
        } else if (auto* path = qobject_cast<NodePathSolid*>(target)) {
            nodes = path->nodes();
            static_cast<NodePathSolid*>(PreviewSolid())->setNodes(nodes);
        }
        // Nodes become text through PointOfNode, written with the user's decimal mark. For
        // example, a pipe node (2, 0, 1) gives the point (1, 2) and the line "1;2".
        for (const QVector3D& node : nodes) {
            const ProfilePoint point = PointOfNode(solid, node);
            profile_ << ProfileLine(float(point.first), float(point.second), decimalMark);
        }
        target_ = target;
        RebuildControlLine();
    } else {
        // With an empty profile, both the control line and the preview solid become empty; target_
        // then points at the preview solid, so the slider, interpolation and wireframe commands
        // act on it.
        RebuildControlLine();
        RebuildPreviewSolid();
        target_ = PreviewSolid();
    }
    return true;
}

// An extrusion profile lies in the x/y plane (ProfileNode gives (a, b, 0)), so its camera looks
// from +z. The other solids use the y/z plane and are seen from -x.
void ShapeEditorModel::ResetNewSolidCamera()
{
    previewCamera_->setPosition(
        SolidOfMode(mode_) == ProfileSolid::Extrusion ? QVector3D(0, 3, 5) : QVector3D(-5, 3, 0));
    previewTarget_->setPosition({0, 0, 0});
}

// Only target_ is cleared; the profile, mode and both scenes stay as they are until the next
// Prepare.
void ShapeEditorModel::Close()
{
    target_ = nullptr;
}

// ProfileNodes skips unparsable lines. For an extrusion, only contour 0's nodes are replaced and
// its spline mode stays; the other solids get a new node list.
void ShapeEditorModel::RebuildPreviewSolid()
{
    std::vector<QVector3D> nodes = ProfileNodes(SolidOfMode(mode_), profile_);
    if (SolidOfMode(mode_) == ProfileSolid::Extrusion) {
        ExtrusionContour contour = extrusion_->contours().front();
        contour.nodes = std::move(nodes);
        extrusion_->setContour(0, contour);
    } else {
        static_cast<NodePathSolid*>(PreviewSolid())->setNodes(std::move(nodes));
    }
}

// Each parsable line becomes a node at (first, 0, second) in every mode. An unparsable line is
// left out, so the node count can be below the line count.
void ShapeEditorModel::RebuildControlLine()
{
    std::vector<QVector3D> nodes;
    nodes.reserve(size_t(profile_.size()));
    for (const QString& line : profile_) {
        if (const std::optional<ProfilePoint> point = ParseProfileLine(line))
            nodes.emplace_back(float(point->first), 0.0f, float(point->second));
    }
    controlLine_->setNodes(std::move(nodes));
}

void ShapeEditorModel::SetCreatePoints(bool on)
{
    createPoints_ = on;
    if (on)
        editPoints_ = false; // the markers stay until "Edit Points" is released
}

// Editing builds one marker per point from the profile as it is now, and hides the control line's
// node shapes so each point is drawn once. Releasing it removes the markers and shows the node
// shapes again.
void ShapeEditorModel::SetEditPoints(bool on)
{
    editPoints_ = on;
    if (on) {
        createPoints_ = false;
        CreateMarkers();
        controlLine_->setNodesAspect(NodesAspect::None);
    } else {
        RemoveMarkers();
        controlLine_->setNodesAspect(NodesAspect::Dodecahedron);
    }
}

// Starts from an empty markers_. Each marker's tag is the index of its line in profile_, so a drag
// or delete finds its line directly; unparsable lines get no marker and leave a gap in the tags.
void ShapeEditorModel::CreateMarkers()
{
    RemoveMarkers();
    const float size = pointsSize_ / 10;
    for (int i = 0; i < profile_.size(); ++i) {
        const std::optional<ProfilePoint> point = ParseProfileLine(profile_[i]);
        if (!point)
            continue;
        auto* marker = append<Cube>(markers_, QStringLiteral("cp_%1").arg(i));
        marker->setPosition({float(point->first), 0, float(point->second)});
        marker->setCubeWidth(size);
        marker->setCubeDepth(size);
        marker->setCubeHeight(kMarkerHeight);
        // Unlit, so the diffuse colour that PaintMarkers switches between red and green shows as
        // set.
        marker->material().noLighting = true;
        marker->material().front.diffuse = kMarkerColor;
        marker->setTag(i);
    }
}

// Destroys from the last child backwards; the loop ends only when destroy takes the child out of
// markers_.
void ShapeEditorModel::RemoveMarkers()
{
    while (markers_->childCount() > 0)
        markers_->child(markers_->childCount() - 1)->destroy();
}

// Green for picked_, red for all others; a notification is sent only for markers whose colour
// actually changed.
void ShapeEditorModel::PaintMarkers()
{
    for (int i = 0; i < markers_->childCount(); ++i) {
        SceneObject* marker = markers_->child(i);
        const QVector4D color = marker == picked_ ? kPickedMarkerColor : kMarkerColor;
        if (marker->material().front.diffuse != color) {
            marker->material().front.diffuse = color;
            marker->notifyChange();
        }
    }
}

// Clamped to 0..2, so node sizes run from 0 to 0.2; a value of 5 becomes 2, giving 0.2. Only width
// and depth change, so markers stay flat.
void ShapeEditorModel::SetControlPointsSize(float value)
{
    pointsSize_ = std::clamp(value, 0.0f, 2.0f);
    controlLine_->setNodeSize(pointsSize_ / 10);
    for (int i = 0; i < markers_->childCount(); ++i) {
        if (auto* marker = qobject_cast<Cube*>(markers_->child(i))) {
            marker->setCubeWidth(pointsSize_ / 10);
            marker->setCubeDepth(pointsSize_ / 10);
        }
    }
}

// The ground's x becomes the first number and its z the second, matching RebuildControlLine.
// Markers are not rebuilt, so a new point gets no marker until CreateMarkers runs again.
void ShapeEditorModel::AddPoint(const QVector3D& ground)
{
    profile_ << ProfileLine(ground.x(), ground.z(), QLatin1Char('.'));
    RebuildPreviewSolid();
    RebuildControlLine();
}

std::optional<QVector3D> ShapeEditorModel::GroundPoint(const QPoint& position,
                                                       const QSize& viewport) const
{
    // ProfilePointer counts y from the top; the ray code takes it from the bottom, so y = 80 in a
    // viewport 600 high becomes 520.
    const QPointF window(position.x(), viewport.height() - position.y());
    // Intersects with y = 0, the plane the control line and markers lie in; nullopt when the ray
    // does not meet it.
    return intersectViewRayWithPlane(*structureCamera_, viewport, window, Axis::Y, 0.0f);
}

// Every press replaces picked_ (null when no marker lies under the pointer) and repaints the
// markers, before any point is created or any tool is released.
void ShapeEditorModel::StructurePress(const ProfilePointer& pointer, const QSize& viewport)
{
    previousStructure_ = pointer.position;
    // A 3 × 3 pixel box centred on the pointer, so a press within one pixel of a marker still
    // picks it.
    const QRect around(pointer.position.x() - 1, pointer.position.y() - 1, 3, 3);
    SceneObject* hit = pickNearestObject(
        *structure_, *structureCamera_, viewport, around,
        [this](const SceneObject* object) { return object->parentObject() == markers_; });
    picked_ = hit;
    PaintMarkers();

    if (createPoints_ && pointer.left) {
        if (const std::optional<QVector3D> ground = GroundPoint(pointer.position, viewport))
            AddPoint(*ground);
    }
    if (pointer.right) {
        SetCreatePoints(false);
        SetEditPoints(false);
    }
    // The ground point under the press becomes the start of a drag, so StructureMove moves the
    // marker by the ground distance travelled rather than snapping its centre to the pointer.
    if (picked_) {
        if (const std::optional<QVector3D> ground = GroundPoint(pointer.position, viewport))
            anchor_ = *ground;
    }
}

void ShapeEditorModel::StructureMove(const ProfilePointer& pointer, const QSize& viewport)
{
    // Deltas are the previous position minus the current one, so moving the pointer left or up
    // gives positive values.
    const float dx = float(previousStructure_.x() - pointer.position.x());
    const float dy = float(previousStructure_.y() - pointer.position.y());
    previousStructure_ = pointer.position;
    // While a marker is picked, the camera gestures are off. The marker moves by the ground delta:
    // with anchor_ (1, 0, 1) and the ground now at (1.5, 0, 0.5), it moves by (0.5, 0, -0.5).
    if (picked_) {
        if (!pointer.left)
            return;
        const std::optional<QVector3D> ground = GroundPoint(pointer.position, viewport);
        if (!ground)
            return;
        const QVector3D moved = picked_->position() + (*ground - anchor_);
        picked_->setPosition(moved);
        const int index = picked_->tag();
        if (index >= 0 && index < profile_.size()) {
            // The line at the marker's tag is rewritten with the user's decimal mark. The node at
            // the same index is set directly, and the bound keeps setNode inside the control line,
            // which holds only parsable lines.
            profile_[index] = ProfileLine(moved.x(), moved.z(), decimalMark);
            if (index < int(controlLine_->nodes().size()))
                controlLine_->setNode(index, {moved.x(), 0.0f, moved.z()});
            RebuildPreviewSolid();
        }
        // The anchor follows the pointer, so the next move adds only its own delta.
        anchor_ = *ground;
        return;
    }
    // Intensities below 0.1 count as 0.1, and a higher intensity divides the motion more. With an
    // intensity of 1, an 80 pixel Ctrl+left drag moves the camera one unit in eye space.
    const float pan = float(std::max(panIntensity, 0.1));
    if (pointer.ctrl && pointer.left) {
        moveInEyeSpace(*structureCamera_, 0, -dx / 80 / pan, -dy / 80 / pan);
    } else if (pointer.alt && pointer.right) {
        QVector3D position = structureCamera_->position();
        // Raising or lowering moves the camera by dy / 97 but never above -0.1. For example, y =
        // -0.15 with dy = 97 would give 0.85 and is held at -0.1.
        position.setY(std::min(position.y() + dy / 97, kHighestStructureCamera));
        structureCamera_->setPosition(position);
    }
}

void ShapeEditorModel::PreviewPress(const ProfilePointer& pointer)
{
    previousPreview_ = pointer.position;
}

// Ctrl+left pans, Alt+left orbits around the target, and Alt+right scales the distance by
// 1.1^(dy/17): dy = 17 gives 1.1 and dy = -17 about 0.909. Only panning uses the pan intensity.
void ShapeEditorModel::PreviewMove(const ProfilePointer& pointer)
{
    const float dx = float(previousPreview_.x() - pointer.position.x());
    const float dy = float(previousPreview_.y() - pointer.position.y());
    previousPreview_ = pointer.position;
    const float pan = float(std::max(panIntensity, 0.1));
    if (pointer.ctrl && pointer.left) {
        // The camera follows its target by the same step, taken in the frame both had
        // before it: a pan, not a turn.
        const QVector3D before = previewTarget_->absolutePosition();
        moveTargetInEyeSpace(*previewCamera_, 0, dx / 80 / pan, -dy / 80 / pan);
        previewCamera_->setAbsolutePosition(previewCamera_->absolutePosition() +
                                            previewTarget_->absolutePosition() - before);
    } else if (pointer.alt && pointer.left) {
        orbitAroundTarget(*previewCamera_, dy, dx);
    } else if (pointer.alt && pointer.right) {
        adjustDistanceToTarget(*previewCamera_, std::pow(1.1f, dy / 17));
    }
}

// Returns true whenever a marker is picked, even when its tag lies outside the profile and no line
// is removed.
bool ShapeEditorModel::DeletePickedPoint()
{
    if (!picked_)
        return false;
    const int index = picked_->tag();
    if (index >= 0 && index < profile_.size())
        profile_.removeAt(index);
    // Markers are recreated from the shortened profile, so each tag again equals its line's new
    // index; without this, later tags would point one line too far.
    RemoveMarkers();
    RebuildPreviewSolid();
    RebuildControlLine();
    CreateMarkers();
    picked_ = nullptr;
    return true;
}

// Releasing the tools first removes the markers, whose tags refer to the old lines. Without a
// target, only the text is replaced and the scenes keep what they showed.
void ShapeEditorModel::LoadProfile(const QStringList& lines)
{
    SetCreatePoints(false);
    SetEditPoints(false);
    profile_ = lines;
    if (target_) {
        RebuildPreviewSolid();
        RebuildControlLine();
    }
}

// The slider is clamped to 0..360 and scaled by SliderParameter: an extrusion height of value /
// 250 (250 gives 1), a pipe radius of value / 360, or a revolution stop angle equal to the value.
// Only the preview solid changes; ApplyShape copies the value over.
void ShapeEditorModel::SetSlider(int value)
{
    if (!target_)
        return;
    const float parameter = SliderParameter(SolidOfMode(mode_), std::clamp(value, 0, 360));
    switch (SolidOfMode(mode_)) {
    case ProfileSolid::Extrusion:
        extrusion_->setHeight(parameter);
        break;
    case ProfileSolid::Pipe:
        pipe_->setRadius(parameter);
        break;
    case ProfileSolid::Revolution:
        revolution_->setStopAngle(parameter);
        break;
    }
}

// The spline mode goes to both the preview solid and the control line, so the structure view draws
// the same curve the solid uses.
void ShapeEditorModel::SetCubicInterpolation(bool on)
{
    if (!target_)
        return;
    const SplineMode spline = on ? SplineMode::CubicSpline : SplineMode::Linear;
    if (SolidOfMode(mode_) == ProfileSolid::Extrusion) {
        ExtrusionContour contour = extrusion_->contours().front();
        contour.splineMode = spline;
        extrusion_->setContour(0, contour);
    } else {
        static_cast<NodePathSolid*>(PreviewSolid())->setSplineMode(spline);
    }
    controlLine_->setSplineMode(spline);
}

// When target_ is a preview solid (a new shape), the loop sets it a second time, which
// setPolygonMode skips because nothing changes.
void ShapeEditorModel::SetWireframe(bool on)
{
    if (!target_)
        return;
    const PolygonMode mode = on ? PolygonMode::Lines : PolygonMode::Fill;
    setPolygonMode(target_, mode);
    for (SceneObject* solid :
         {static_cast<SceneObject*>(extrusion_), static_cast<SceneObject*>(revolution_),
          static_cast<SceneObject*>(pipe_)})
        setPolygonMode(solid, mode);
}

// Centres the preview target on the profile. A single point or a profile enclosing no area also
// moves the camera to a fixed distance.
bool ShapeEditorModel::FrameProfile()
{
    std::vector<ProfilePoint> points;
    for (const QString& line : profile_) {
        if (const std::optional<ProfilePoint> point = ParseProfileLine(line))
            points.push_back(*point);
    }
    if (points.empty())
        return false;
    // The centroid of the area under the path, in single precision.
    float s = 0, sx = 0, sy = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float x0 = float(points[i].first), y0 = float(points[i].second);
        const float x1 = float(points[i + 1].first), y1 = float(points[i + 1].second);
        // s sums trapezoids of the path over the first axis. For the points (0, 0) and (2, 2): s =
        // 2, k = 8, sx = 8/3, so cx = 4/3.
        s += (y0 + y1) / 2 * (x1 - x0);
        const float k = 2 * x0 * y0 + x0 * y1 + x1 * y0 + 2 * x1 * y1;
        sx += (x1 - x0) / 6 * k;
        sy += (y0 - y1) / 6 * k;
    }
    float cx = 0, cy = 0;
    bool fixedBox = false;
    // A zero sum or a non-finite quotient falls back to the middle of the bounds. For a single
    // point (1, 2), s stays 0 and the centre is (1, 2).
    if (s != 0 && std::isfinite(sx / s) && std::isfinite(sy / s)) {
        cx = sx / s;
        cy = sy / s;
    } else {
        // One point, or points enclosing no area: the middle of their bounds, shown in a
        // box of a fixed size.
        float minX = float(points[0].first), maxX = minX;
        float minY = float(points[0].second), maxY = minY;
        for (const ProfilePoint& p : points) {
            minX = std::min(minX, float(p.first));
            maxX = std::max(maxX, float(p.first));
            minY = std::min(minY, float(p.second));
            maxY = std::max(maxY, float(p.second));
        }
        // Halving each bound before adding keeps the sum finite even for floats near their largest
        // values.
        cx = minX / 2 + maxX / 2;
        cy = minY / 2 + maxY / 2;
        fixedBox = true;
    }
    QVector3D centre = previewTarget_->position();
    // The centre is placed in the plane ProfileNode uses for the solid, as (a, b, 0), (b, 0, a) or
    // (0, b, a). The remaining coordinate keeps the target's previous value.
    switch (SolidOfMode(mode_)) {
    case ProfileSolid::Extrusion:
        centre.setX(cx);
        centre.setY(cy);
        break;
    case ProfileSolid::Pipe:
        centre.setX(cy);
        centre.setZ(cx);
        break;
    case ProfileSolid::Revolution:
        centre.setY(cy);
        centre.setZ(cx);
        break;
    }
    previewTarget_->setPosition(centre);
    if (fixedBox) {
        // The camera keeps its direction from the centre. If it sits on the centre, it uses the
        // direction of its start position (-5, 3, 0).
        QVector3D away = previewCamera_->position() - centre;
        if (away.lengthSquared() < 1e-12f)
            away = QVector3D(-5, 3, 0);
        const float halfAngle = qDegreesToRadians(previewCamera_->fieldOfView() / 2);
        // The distance fits a box of half-size kFixedFrameHalfSize in the view. With a 60° field,
        // tan 30° ≈ 0.577, giving 0.5 / 0.577 + 0.5 ≈ 1.37; the 0.01 radian floor keeps tan away
        // from zero.
        const float distance =
            kFixedFrameHalfSize / std::tan(std::max(halfAngle, 0.01f)) + kFixedFrameHalfSize;
        previewCamera_->setPosition(centre + away.normalized() * distance);
    }
    return true;
}

ShapeEditorModel::ApplyResult ShapeEditorModel::ApplyShape(SceneDocument* activeDocument)
{
    if (profile_.isEmpty())
        return ApplyResult::EmptyProfile;
    // New-solid modes (3..5) need a document with a ScnObjects node and leave the document
    // untouched without one.
    if (mode_ >= kNewRevolution) {
        if (!activeDocument || !activeDocument->scnObjects())
            return ApplyResult::No3DProject;
        AppendNewSolid(*activeDocument);
        return ApplyResult::Applied;
    }
    if (!target_)
        return ApplyResult::Applied; // the object went away while the editor was open
    if (auto* extrusion = qobject_cast<ExtrusionSolid*>(target_.data())) {
        // The target's first contour keeps its other settings; only its nodes and spline mode come
        // from the preview. An extrusion without contours starts from a default one.
        ExtrusionContour contour =
            extrusion->contours().empty() ? ExtrusionContour{} : extrusion->contours().front();
        contour.nodes = extrusion_->contours().front().nodes;
        contour.splineMode = extrusion_->contours().front().splineMode;
        extrusion->setContour(0, contour);
        extrusion->setHeight(extrusion_->height());
    } else if (auto* pipe = qobject_cast<PipeSolid*>(target_.data())) {
        pipe->setNodes(pipe_->nodes());
        pipe->setRadius(pipe_->radius());
        pipe->setSplineMode(pipe_->splineMode());
    } else if (auto* revolution = qobject_cast<RevolutionSolid*>(target_.data())) {
        revolution->setNodes(revolution_->nodes());
        revolution->setStopAngle(revolution_->stopAngle());
        revolution->setSplineMode(revolution_->splineMode());
    }
    target_->notifyChange();
    return ApplyResult::Applied;
}

// Copies the preview solid of the mode into a new object under ScnObjects, including its parts
// flags, radius, height or stop angle.
void ShapeEditorModel::AppendNewSolid(SceneDocument& document)
{
    SceneObject* scnObjects = document.scnObjects();
    const ProfileSolid solid = SolidOfMode(mode_);
    SceneObject* added = nullptr;
    QString prefix;
    if (solid == ProfileSolid::Revolution) {
        auto* revolution = static_cast<RevolutionSolid*>(
            scnObjects->appendChild(std::make_unique<RevolutionSolid>()));
        revolution->setNodes(revolution_->nodes());
        revolution->setStopAngle(revolution_->stopAngle());
        revolution->setSplineMode(revolution_->splineMode());
        revolution->setVisible(true);
        added = revolution;
        prefix = QStringLiteral("Rev");
    } else if (solid == ProfileSolid::Extrusion) {
        auto* extrusion = static_cast<ExtrusionSolid*>(
            scnObjects->appendChild(std::make_unique<ExtrusionSolid>()));
        ExtrusionContour contour;
        contour.nodes = extrusion_->contours().front().nodes;
        contour.splineMode = extrusion_->contours().front().splineMode;
        extrusion->setContours({contour});
        extrusion->setOutsidePart(extrusion_->outsidePart());
        extrusion->setStartPart(extrusion_->startPart());
        extrusion->setStopPart(extrusion_->stopPart());
        extrusion->setHeight(extrusion_->height());
        added = extrusion;
        prefix = QStringLiteral("Extrusion");
    } else {
        auto* pipe =
            static_cast<PipeSolid*>(scnObjects->appendChild(std::make_unique<PipeSolid>()));
        pipe->setNodes(pipe_->nodes());
        pipe->setRadius(pipe_->radius());
        pipe->setOutsidePart(pipe_->outsidePart());
        pipe->setInsidePart(pipe_->insidePart());
        pipe->setStartPart(pipe_->startPart());
        pipe->setStopPart(pipe_->stopPart());
        pipe->setSplineMode(pipe_->splineMode());
        added = pipe;
        prefix = QStringLiteral("Pipe");
    }
    // Numbered by the scene root's child count, not that of ScnObjects. If the name exists, the
    // ScnObjects count is appended: a root of 4 children and 7 objects gives "Extrusion4", or
    // "Extrusion4_7" when that is taken.
    QString name = prefix + QString::number(document.scene().root()->childCount());
    if (document.FindObjectByName(name))
        name += QLatin1Char('_') + QString::number(scnObjects->childCount());
    added->setName(name);
    // Tag and tagFloat are taken from the preview solid of the mode.
    added->setTag(PreviewSolid()->tag());
    added->setTagFloat(PreviewSolid()->tagFloat());
    added->notifyChange();
}

} // namespace orlanda::scene3d
