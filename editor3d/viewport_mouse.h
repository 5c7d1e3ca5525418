#pragma once
// What the mouse does in the 3D viewer, without the viewer: picking and rubber-band
// selection, the eight mouse modes with their axis constraints and intensities, the camera
// shortcuts and the wheel. The viewer turns its events into ViewportPointer values and
// calls press/move/release; the window supplies the panel refresh and the repaint.
//
//   ViewportMouse mouse(document);
//   mouse.viewport = viewer.size();
//   mouse.mode = ViewportMouse::Mode::Move;
//   mouse.press({{100, 80}, true});
//   mouse.move({{120, 80}, true});           // the picked object follows the pointer
//   mouse.release({{120, 80}, true});

#include "platform/scene3d/scene_document.h"
#include "projects/project_preferences.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector3D>

#include <array>
#include <functional>

struct ViewportPointer {
    QPoint position;
    bool left = false;
    bool right = false;
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

class ViewportMouse {
public:
    enum class Mode { Select, Move, Rotate, Scale, Orbit, Zoom, Translate, Pan };
    // The seven intensities of the preferences; higher is slower.
    using Intensity = ProjectPreferences::Intensity;
    using enum ProjectPreferences::Intensity;

    explicit ViewportMouse(orlanda::scene3d::SceneDocument& document) : document_(document) {}

    Mode mode = Mode::Select;
    bool axisX = true;
    bool axisY = false;
    bool axisZ = true;
    QSize viewport{1, 1};
    // Below 0.1 (the preferences allow 0) counts as 0.1, so no speed is divided by zero.
    void setIntensities(const std::array<double, IntensityCount>& values);
    double intensity(Intensity which) const { return intensities_[which]; }

    // Filled by the window: refreshes the Transformations panel from the primary object,
    // and repaints the viewer at once (so the rubber band follows the pointer).
    std::function<void()> refreshTransformPanel;
    std::function<void()> repaint;
    // A press chose the selection; a manipulator drag ended ("Move", "Rotate", "Scale"):
    // one undo step however far it went.
    std::function<void()> selectionChosen;
    std::function<void(const QString& step)> dragFinished;

    void press(const ViewportPointer& pointer);
    // Returns the status-bar text "{X, Y} = [X, Y]".
    QString move(const ViewportPointer& pointer);
    void release(const ViewportPointer& pointer);
    void wheel(int delta);

    // The post-render hook: the rectangle to outline while a rubber band is dragged (then
    // also kept as the last rubber-band rectangle), or an empty one.
    QRect takeRubberBandForOverlay();
    QRect lastRubberBand() const { return lastRubberBand_; }
    bool rubberBandActive() const { return buttonDown_ && rubberBand_; }

    // The Move manipulator's point for a pointer position in viewer pixels.
    QVector3D DragPoint(int x, int y, const orlanda::scene3d::SceneObject* object) const;
    QVector3D lastDragPoint() const { return lastDragPoint_; }

    static QString StatusText(const QPoint& position);

private:
    void moveCamera(const ViewportPointer& pointer, float dx, float dy);
    void manipulate(const ViewportPointer& pointer, float dx, float dy);
    void refreshPanel();

    orlanda::scene3d::SceneDocument& document_;
    std::array<double, IntensityCount> intensities_{1, 1, 1, 1, 1, 1, 1};
    QPoint previous_;
    QPoint current_;
    QPoint pressed_;
    bool buttonDown_ = false;
    bool rubberBand_ = false;
    QVector3D lastDragPoint_;
    QRect lastRubberBand_;
};
