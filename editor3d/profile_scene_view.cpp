/*
 * Draws the shape editor's scene through one camera into this widget and passes mouse presses and
 * drags to the editor as ProfilePointer values. It repaints on object or structure changes in the
 * scene and after each handled mouse event. A failed render stores its message for lastError, and
 * a successful one clears that message and counts a frame.
 */
#include "editor3d/profile_scene_view.h"

#include "platform/scene3d/camera.h"
#include "platform/scene3d/gl/scene_render_list.h"
#include "platform/scene3d/gl/scene_renderer.h"
#include "platform/scene3d/scene.h"

#include <QMouseEvent>
#include <QSurfaceFormat>

using namespace orlanda::scene3d;

namespace {

// The button flags are the buttons held at the event, so a press includes the button just pressed.
ProfilePointer pointerOf(const QMouseEvent& event)
{
    ProfilePointer pointer;
    pointer.position = event.position().toPoint();
    pointer.left = event.buttons().testFlag(Qt::LeftButton);
    pointer.right = event.buttons().testFlag(Qt::RightButton);
    pointer.alt = event.modifiers().testFlag(Qt::AltModifier);
    pointer.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    return pointer;
}

} // namespace

ProfileSceneView::ProfileSceneView(Scene& scene, Camera& camera, const QColor& background,
                                   QWidget* parent)
    : QOpenGLWidget(parent), scene_(scene), camera_(camera), background_(background),
      renderer_(std::make_unique<SceneRenderer>())
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(4);
    setFormat(format);
    setMinimumSize(64, 64);
    // With StrongFocus the view takes keyboard focus both by click and by Tab.
    setFocusPolicy(Qt::StrongFocus);
    connect(&scene_, &Scene::objectChanged, this, [this] { update(); });
    connect(&scene_, &Scene::structureChanged, this, [this] { update(); });
}

ProfileSceneView::~ProfileSceneView()
{
    // Free the GL objects while the context is still there.
    if (context()) {
        makeCurrent();
        renderer_->releaseGl();
        doneCurrent();
    }
}

void ProfileSceneView::paintGL()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qMax(1, int(width() * ratio)), qMax(1, int(height() * ratio)));
    RenderSettings settings;
    settings.background = background_;
    // With culling off, faces are drawn whichever way they point.
    settings.faceCulling = false;
    try {
        renderer_->render(buildRenderList(scene_, camera_, pixels), pixels, settings);
        // Clearing the error on success keeps lastError about the latest frame only.
        lastError_.clear();
        ++frames_;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
}

void ProfileSceneView::mousePressEvent(QMouseEvent* event)
{
    // The handlers are optional; the view repaints either way.
    if (onPress)
        onPress(pointerOf(*event));
    update();
}

void ProfileSceneView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with no button held are dropped, so onMove only ever sees drags.
    if (event->buttons() == Qt::NoButton)
        return;
    if (onMove)
        onMove(pointerOf(*event));
    update();
}
