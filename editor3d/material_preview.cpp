/*
 * Shows one library material on a spinning sphere in a small scene of its own: a light, a hidden
 * dummy cube and the sphere, seen by a camera aimed at the dummy. ShowMaterial relinks the sphere
 * to a library material by name. SetSpinning starts or stops a 20 ms timer whose ticks call Spin.
 * Changes to the preview scene's objects and edits to the library both schedule a repaint. The
 * widget owns its renderer, and the destructor frees that renderer's GL objects before the scene
 * goes.
 */
#include "editor3d/material_preview.h"

#include "platform/scene3d/camera.h"
#include "platform/scene3d/gl/scene_render_list.h"
#include "platform/scene3d/gl/scene_renderer.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/material_library.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/scene.h"

#include <QSurfaceFormat>

using namespace orlanda::scene3d;

MaterialPreview::MaterialPreview(MaterialLibrary& library, QWidget* parent)
    : QOpenGLWidget(parent), scene_(std::make_unique<Scene>()), library_(library),
      renderer_(std::make_unique<SceneRenderer>())
{
    setObjectName(QStringLiteral("mp_viewer"));
    setAccessibleName(QStringLiteral("Material Preview"));
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(4); // small: multisampling costs little here
    setFormat(format);
    setMinimumSize(120, 120);

    SceneObject* root = scene_->root();
    // appendChild hands back the child as its base type; each cast names the type just created.
    auto* light = static_cast<LightSource*>(root->appendChild(std::make_unique<LightSource>()));
    light->setPosition({10, 9, 8});
    light->setConstAttenuation(1.0f);
    auto* dummy = static_cast<DummyCube*>(root->appendChild(std::make_unique<DummyCube>()));
    // The dummy only gives the camera something to aim at, so it is kept out of the picture.
    dummy->setVisible(false);
    sphere_ = static_cast<Sphere*>(root->appendChild(std::make_unique<Sphere>()));
    sphere_->setName(QStringLiteral("GLSphere1"));
    sphere_->setRadius(0.5f);
    sphere_->setSlices(32);
    sphere_->setStacks(32);
    // Giving the sphere the library lets it resolve the names that ShowMaterial links later.
    sphere_->setMaterialLibrary(&library_);
    camera_ = static_cast<Camera*>(root->appendChild(std::make_unique<Camera>()));
    camera_->setPosition({3, 2.5f, 2});
    camera_->setFocalLength(50.0f);
    camera_->setDepthOfView(100.0f);
    camera_->setTargetObject(dummy);

    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &MaterialPreview::Spin);
    // Repaints are driven by signals, so a turn from Spin or a material edit shows without further
    // calls.
    connect(scene_.get(), &Scene::objectChanged, this, [this] { update(); });
    connect(&library_, &MaterialLibrary::changed, this, [this] { update(); });
}

MaterialPreview::~MaterialPreview()
{
    // A widget that was never shown has no context and so no GL objects to free; GL deletes need
    // their own context current.
    if (context()) {
        makeCurrent();
        renderer_->releaseGl();
        doneCurrent();
    }
    // The sphere links to the library, which may go first; the scene goes with this widget.
    scene_.reset();
}

void MaterialPreview::ShowMaterial(const QString& name)
{
    sphere_->setMaterialLink(&library_, name);
    // The new link is announced to the scene after it is set.
    sphere_->notifyChange();
}

void MaterialPreview::SetSpinning(bool on)
{
    if (on)
        timer_.start();
    else
        timer_.stop();
}

void MaterialPreview::Spin()
{
    // The angle wraps at 360: 359 + 1 = 360 becomes 0, so an angle that starts in [0, 360) stays
    // there.
    const float turn = sphere_->turnAngle() + 1.0f;
    sphere_->setTurnAngle(turn >= 360.0f ? 0.0f : turn);
}

void MaterialPreview::paintGL()
{
    const qreal ratio = devicePixelRatioF();
    // The size is in device pixels and at least 1×1: a 120×120 widget at ratio 1.5 renders
    // 180×180, and a collapsed widget still gets 1×1.
    const QSize pixels(qMax(1, int(width() * ratio)), qMax(1, int(height() * ratio)));
    RenderSettings settings;
    settings.background = palette().color(QPalette::Window);
    try {
        renderer_->render(buildRenderList(*scene_, *camera_, pixels), pixels, settings);
        ++frames_;
    } catch (const std::exception&) {
        // No OpenGL 3.3 here: the preview stays empty; the main viewer reports the reason.
    }
}
