/*
 * An OpenGL widget that draws the document's scene through the document's camera with a
 * SceneRenderer of its own and passes mouse input to a ViewportMouse held by reference. Change
 * signals from the scene and the material library, like repaint requests from the mouse handler,
 * only schedule update(), so a burst of them becomes one paintGL. A button press sets dragging_,
 * which turns multisampling off until no button is held any more. The viewport size is pushed to
 * the mouse handler on initialisation, resize, press and move, and render exceptions are caught
 * and kept in lastError_ so they do not leave paintGL.
 */
#include "editor3d/scene_viewer.h"

#include "editor3d/viewport_mouse.h"
#include "platform/scene3d/gl/scene_render_list.h"
#include "platform/scene3d/gl/scene_renderer.h"
#include "platform/scene3d/scene_document.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>

using namespace orlanda::scene3d;

namespace {

// Packs Qt's button and modifier flags into the plain struct the mouse handler takes; only the
// left and right buttons and shift, alt and ctrl are carried.
ViewportPointer pointerOf(const QPoint& position, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers)
{
    ViewportPointer p;
    p.position = position;
    p.left = buttons.testFlag(Qt::LeftButton);
    p.right = buttons.testFlag(Qt::RightButton);
    p.shift = modifiers.testFlag(Qt::ShiftModifier);
    p.alt = modifiers.testFlag(Qt::AltModifier);
    p.ctrl = modifiers.testFlag(Qt::ControlModifier);
    return p;
}

} // namespace

SceneViewer::SceneViewer(SceneDocument& document, ViewportMouse& mouse, QWidget* parent)
    : QOpenGLWidget(parent), document_(document), mouse_(mouse),
      renderer_(std::make_unique<SceneRenderer>())
{
    setObjectName(QStringLiteral("Scn"));
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    // Multisampling is the renderer's (SceneRenderer::renderInto), so that it can be left
    // out while dragging and changed at any time.
    format.setSamples(0);
    // The format is set in the constructor, before QOpenGLWidget creates its context, since it
    // applies only at that point.
    setFormat(format);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 64);
    // One frame per event-loop turn however many moves ask for one.
    mouse_.repaint = [this] { update(); };
    connect(&document_.scene(), &Scene::objectChanged, this, [this] { update(); });
    connect(&document_.scene(), &Scene::structureChanged, this, [this] { update(); });
    connect(&document_.library(), &MaterialLibrary::changed, this, [this] { update(); });
}

SceneViewer::~SceneViewer()
{
    // The mouse handler may outlive the viewer; clearing the callback stops it from calling update
    // on a deleted widget.
    mouse_.repaint = nullptr;
    // Free the GL objects while the context is still there.
    if (context()) {
        makeCurrent();
        renderer_->releaseGl();
        doneCurrent();
    }
}

void SceneViewer::setBackground(const QColor& color)
{
    background_ = color;
    update();
}

void SceneViewer::setAntialiasing(int samples)
{
    // A negative count is clamped: -2 becomes 0, which means no multisampling.
    samples_ = std::max(samples, 0);
    update();
}

int SceneViewer::frameSamples() const
{
    return dragging_ ? 0 : samples_;
}

void SceneViewer::RefreshTextures()
{
    const Camera* camera = document_.camera();
    if (camera && context() && isValid()) {
        makeCurrent();
        // The picture is drawn at a fixed size and its result is not kept; only the loading side
        // effect matters.
        const QSize size(320, 240);
        RenderSettings settings;
        settings.background = background_;
        settings.faceCulling = faceCulling_;
        // A failure is recorded in lastError_, and the viewer still repaints afterwards.
        try {
            renderer_->renderToImage(buildRenderList(document_.scene(), *camera, size), size,
                                     settings);
        } catch (const std::exception& e) {
            lastError_ = QString::fromUtf8(e.what());
        }
        doneCurrent();
    }
    update();
}

void SceneViewer::setFaceCulling(bool on)
{
    faceCulling_ = on;
    update();
}

void SceneViewer::syncViewport()
{
    // Each side is kept at least 1. Example: a widget collapsed to 0 x 300 reports 1 x 300.
    mouse_.viewport = size().expandedTo(QSize(1, 1));
}

void SceneViewer::resizeEvent(QResizeEvent* event)
{
    QOpenGLWidget::resizeEvent(event);
    syncViewport();
}

void SceneViewer::initializeGL()
{
    syncViewport();
}

void SceneViewer::paintGL()
{
    const Camera* camera = document_.camera();
    if (!camera)
        return;
    const qreal ratio = devicePixelRatioF();
    // Device pixels, at least 1 per side. Example: 800 x 600 at ratio 1.5 gives 1200 x 900.
    const QSize pixels(qMax(1, int(width() * ratio)), qMax(1, int(height() * ratio)));
    RenderSettings settings;
    settings.background = background_;
    settings.faceCulling = faceCulling_;
    settings.samples = frameSamples();
    // Only while a rubber band is dragged: the overlay costs a picture of the whole view
    // painted and uploaded every frame.
    if (mouse_.rubberBandActive()) {
        settings.overlay = [this, ratio](QPainter& painter, const QSize&) {
            // The band is taken while the overlay is drawn. It is in widget coordinates, so the
            // painter is scaled by the same ratio as the frame.
            const QRect band = mouse_.takeRubberBandForOverlay();
            if (band.isNull())
                return;
            painter.scale(ratio, ratio);
            painter.setPen(QPen(QColor(0, 0, 128), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(band);
        };
    }
    try {
        // defaultFramebufferObject is the widget's own framebuffer, not framebuffer 0.
        renderer_->renderInto(defaultFramebufferObject(),
                              buildRenderList(document_.scene(), *camera, pixels), pixels,
                              settings);
        // Only a frame that drew clears the error and counts towards framesDrawn.
        lastError_.clear();
        ++frames_;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
}

void SceneViewer::mousePressEvent(QMouseEvent* event)
{
    syncViewport();
    pressPosition_ = event->position().toPoint();
    // Any button starts a drag, so the frames drawn while it is held have no multisampling.
    dragging_ = true;
    mouse_.press(pointerOf(pressPosition_, event->buttons(), event->modifiers()));
    update();
}

void SceneViewer::mouseMoveEvent(QMouseEvent* event)
{
    syncViewport();
    emit statusText(
        mouse_.move(pointerOf(event->position().toPoint(), event->buttons(), event->modifiers())));
    // A hover only changes the status text; a frame costs tens of milliseconds on a software
    // renderer.
    if (event->buttons() != Qt::NoButton)
        update();
}

void SceneViewer::mouseReleaseEvent(QMouseEvent* event)
{
    mouse_.release(pointerOf(event->position().toPoint(), event->buttons(), event->modifiers()));
    // The drag lasts while any button is still held. Example: releasing left while right is down
    // keeps dragging_ true.
    dragging_ = event->buttons() != Qt::NoButton;
    update();
    // clicked is emitted on every release inside the widget, after a drag as well.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void SceneViewer::wheelEvent(QWheelEvent* event)
{
    // Without focus the wheel does not zoom, and the ignored event goes on to the parent, so
    // scrolling past the viewer scrolls the page.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    mouse_.wheel(event->angleDelta().y());
    update();
}

void SceneViewer::leaveEvent(QEvent* event)
{
    QOpenGLWidget::leaveEvent(event);
    // The status line is emptied when the pointer leaves the viewer.
    emit statusText(QString());
}
