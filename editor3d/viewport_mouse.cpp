/*
 * Turns the 3D viewer's pointer events into selection, camera moves and object edits on the shared
 * SceneDocument. press picks the object under the pointer and sets the primary object and the
 * selection. move takes the pixel delta since the last event and lets moveCamera act on modifier
 * keys or camera modes. On left drags, manipulate then moves, rotates or scales the selection.
 * release either reports the finished drag or selects what lies in the last rubber-band rectangle.
 * lastDragPoint_ carries the Move point from event to event.
 */
#include "editor3d/viewport_mouse.h"

#include "platform/scene3d/camera_operations.h"
#include "platform/scene3d/picking.h"
#include "platform/scene3d/view_ray.h"

#include <algorithm>

using namespace orlanda::scene3d;

// Each intensity is at least 0.1; e.g. a preference of 0 becomes 0.1, ten times the speed of an
// intensity of 1.
void ViewportMouse::setIntensities(const std::array<double, IntensityCount>& values)
{
    for (int i = 0; i < IntensityCount; ++i)
        intensities_[i] = std::max(values[i], 0.1);
}

// E.g. (120, 80) gives "{X, Y} = [120, 80]".
QString ViewportMouse::StatusText(const QPoint& position)
{
    return QStringLiteral("{X, Y} = [%1, %2]").arg(position.x()).arg(position.y());
}

void ViewportMouse::refreshPanel()
{
    if (refreshTransformPanel)
        refreshTransformPanel();
}

// Two axes choose the plane through the object that holds them and return where the view ray meets
// it. One axis maps pixels straight to length at 135 pixels per unit over k; e.g. X alone, x = 270
// and k = 1 give (2, 0, 0).
QVector3D ViewportMouse::DragPoint(int x, int y, const SceneObject* object) const
{
    if (!object)
        return {0, 0, 0};
    const float k = float(intensities_[MoveManipulator]);
    // Pixel y grows downward, so h - y measures from the bottom edge.
    const int h = viewport.height();
    std::optional<Axis> plane;
    float value = 0;
    if (axisX && axisZ && !axisY) {
        plane = Axis::Y;
        value = object->position().y();
    } else if (axisX && axisY && !axisZ) {
        plane = Axis::Z;
        value = object->position().z();
    } else if (axisY && axisZ && !axisX) {
        plane = Axis::X;
        value = object->position().x();
    } else if (axisX && !axisY && !axisZ) {
        return {x / 135.0f / k, 0, 0};
    } else if (axisY && !axisX && !axisZ) {
        return {0, (h - y) / 135.0f / k, 0};
    } else if (axisZ && !axisX && !axisY) {
        // Z alone follows horizontal motion with the sign flipped: moving right lowers Z.
        return {0, 0, -x / 135.0f / k};
    } else if (axisX && axisY && axisZ) {
        // All three: the ground plane through the object, as with X and Z.
        plane = Axis::Y;
        value = object->position().y();
    }
    const Camera* camera = document_.camera();
    if (!plane || !camera)
        return lastDragPoint_; // no axis: nothing moves
    // The pixel point is divided by k before the ray is cast, so a higher Move intensity moves the
    // hit point less per pixel.
    const std::optional<QVector3D> hit =
        intersectViewRayWithPlane(*camera, viewport, QPointF(x / k, (h - y) / k), *plane, value);
    // A ray parallel to the plane (or meeting it behind the camera) keeps the object still.
    return hit ? *hit : lastDragPoint_;
}

void ViewportMouse::press(const ViewportPointer& pointer)
{
    const QPoint p = pointer.position;
    // Ctrl at press starts a rubber band; move re-reads the keys and drops it when Alt or Shift is
    // also held.
    rubberBand_ = pointer.ctrl;
    buttonDown_ = true;
    previous_ = pressed_ = current_ = p;
    // A click without a drag selects what lies under the pointer, not an old rectangle.
    lastRubberBand_ = QRect(p, p);

    SceneObject* picked = nullptr;
    // Picks within a 3×3 square centred on the pointer. With no camera nothing is picked, and the
    // selection is cleared.
    if (const Camera* camera = document_.camera())
        picked = pickNearestObject(document_.scene(), *camera, viewport,
                                   QRect(p.x() - 1, p.y() - 1, 3, 3));
    // An internal object under the pointer counts as a click on empty space.
    if (document_.IsInternalObject(picked))
        picked = nullptr;
    document_.SetPrimary(picked);
    if (picked) {
        // Clicking an object replaces a selection of at most one object but adds to a larger one.
        if (document_.Selection().size() <= 1)
            document_.ClearSelection();
        document_.AddToSelection(picked->name());
        document_.HighlightSelection();
        // Seeds the drag, so the first move's delta is measured from the press point.
        lastDragPoint_ = DragPoint(p.x(), p.y(), picked);
    } else {
        document_.ClearSelection();
    }
    if (selectionChosen)
        selectionChosen();
    refreshPanel();
}

QString ViewportMouse::move(const ViewportPointer& pointer)
{
    const QPoint p = pointer.position;
    rubberBand_ = pointer.ctrl && !pointer.alt && !pointer.shift;
    // Previous minus current: a drag right or down gives negative dx or dy, and each camera and
    // manipulator formula signs its axis with this in mind.
    const float dx = float(previous_.x() - p.x());
    const float dy = float(previous_.y() - p.y());
    previous_ = current_ = p;
    if (rubberBand_ && repaint)
        repaint();
    moveCamera(pointer, dx, dy);
    // Cleared at every move; manipulate sets it again whenever it edits objects.
    document_.updatingPanel = false;
    if (pointer.left)
        manipulate(pointer, dx, dy);
    return StatusText(p);
}

void ViewportMouse::moveCamera(const ViewportPointer& pointer, float dx, float dy)
{
    Camera* camera = document_.camera();
    if (!camera)
        return;
    const bool left = pointer.left;
    // Several branches can run on one event; e.g. Shift-left in Orbit mode both orbits and
    // translates.
    if ((left && pointer.alt) || (mode == Mode::Orbit && left)) {
        const float cr = float(intensities_[CameraRotate]);
        orbitAroundTarget(*camera, dy / cr, dx / cr);
    }
    if ((pointer.right && pointer.alt) || (mode == Mode::Zoom && left))
        adjustDistanceToTarget(*camera, dragZoomRatio(dy, float(intensities_[CameraZoom])));
    if ((left && pointer.shift) || (mode == Mode::Translate && left)) {
        // The step scales with the distance to the target over the focal length; e.g. distance 10,
        // focal length 1.2 and intensity 1 give a ratio of 1.
        const float ratio = distanceToTarget(*camera) * 0.12f / camera->focalLength() /
                            float(intensities_[CameraTranslate]);
        const QVector3D v = groundDelta(*camera, dx, -dy, ratio);
        camera->setAbsolutePosition(camera->absolutePosition() + v);
        // The target moves by the same vector, so the direction from camera to target is
        // unchanged.
        if (SceneObject* target = camera->targetObject())
            target->setAbsolutePosition(target->absolutePosition() + v);
    }
    if (mode == Mode::Pan && left) {
        const float cp = float(intensities_[CameraPan]);
        // 130 pixels per unit at intensity 1; target and camera shift by the same eye-space
        // amount.
        const float right = dx / 130.0f / cp;
        const float up = -dy / 130.0f / cp;
        moveTargetInEyeSpace(*camera, 0, right, up);
        moveInEyeSpace(*camera, 0, right, up);
    }
}

void ViewportMouse::manipulate(const ViewportPointer& pointer, float dx, float dy)
{
    // One drag point from the primary object serves the whole selection, and each object moves by
    // p minus the last point.
    const QVector3D p = DragPoint(current_.x(), current_.y(), document_.Primary());
    const QStringList names = document_.Selection();
    const bool single = names.size() == 1;
    for (const QString& name : names) {
        SceneObject* object = document_.FindObjectByName(name);
        // Objects are skipped while lastDragPoint_ is the zero vector, which DragPoint returns
        // when there is no primary object.
        if (!object || document_.IsInternalObject(object) || lastDragPoint_.isNull())
            continue;
        if (mode == Mode::Move) {
            // Of a group only the top-level members move, or a child would move twice.
            if (!document_.IsTopLevel(object) && names.size() > 1)
                continue;
            // Objects move only on a plain drag; Alt and Shift drags belong to the camera.
            if (!rubberBand_ && !pointer.alt && !pointer.shift && !pointer.right) {
                document_.updatingPanel = true;
                object->setPosition(object->position() + p - lastDragPoint_);
            }
        } else if (mode == Mode::Rotate) {
            document_.updatingPanel = true;
            const float mr = float(intensities_[RotateManipulator]);
            // Each event turns by half the pixel delta over the intensity. With X and Z both on, Z
            // takes -dy instead of dx, so the two axes follow different pointer directions.
            if (axisX)
                object->setPitchAngle(object->pitchAngle() - dx / 2 / mr);
            if (axisY)
                object->setTurnAngle(object->turnAngle() + dy / 2 / mr);
            if (axisZ)
                object->setRollAngle(object->rollAngle() + (axisX ? -dy : dx) / 2 / mr);
        } else if (mode == Mode::Scale) {
            document_.updatingPanel = true;
            const float ms = float(intensities_[ScaleManipulator]);
            QVector3D scale = object->scale();
            // 120 pixels per unit of scale at intensity 1; nothing bounds the result, so a long
            // drag can take a component to 0 or below.
            if (axisX)
                scale.setX(scale.x() - dx / 120 / ms);
            if (axisY)
                scale.setY(scale.y() + dy / 120 / ms);
            if (axisZ)
                scale.setZ(scale.z() + (axisX ? -dy : dx) / 120 / ms);
            object->setScale(scale);
        }
        // The panel follows the drag live only when one object is selected.
        if (single)
            refreshPanel();
    }
    // Stored even when every object was skipped, so the next delta starts from here.
    lastDragPoint_ = p;
}

void ViewportMouse::release(const ViewportPointer&)
{
    buttonDown_ = false;
    // Without a rubber band, Move, Rotate and Scale report one undo step, indexed by mode minus
    // Move; other modes report nothing.
    if (!rubberBand_) {
        static const char* const steps[] = {"Move", "Rotate", "Scale"};
        if (dragFinished && mode >= Mode::Move && mode <= Mode::Scale)
            dragFinished(QLatin1String(steps[int(mode) - int(Mode::Move)]));
        return;
    }
    QStringList names;
    // Replaces the selection with everything in the last outlined rectangle; without a camera the
    // selection is set to an empty list.
    if (const Camera* camera = document_.camera()) {
        for (const PickHit& hit :
             pickObjects(document_.scene(), *camera, viewport, lastRubberBand_))
            names.append(hit.object->name());
    }
    document_.SetSelection(names);
    if (selectionChosen)
        selectionChosen();
}

void ViewportMouse::wheel(int delta)
{
    if (Camera* camera = document_.camera())
        adjustDistanceToTarget(*camera, wheelZoomRatio(delta));
}

QRect ViewportMouse::takeRubberBandForOverlay()
{
    if (!rubberBandActive())
        return {};
    // normalized() gives a positive width and height when dragging up or left; the kept rectangle
    // is what release selects from.
    lastRubberBand_ = QRect(pressed_, current_).normalized();
    return lastRubberBand_;
}
