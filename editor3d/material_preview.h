#pragma once

#include <QColor>
#include <QOpenGLWidget>
#include <QTimer>

#include <memory>

namespace orlanda::scene3d {
class Camera;
class MaterialLibrary;
class Scene;
class SceneRenderer;
class Sphere;
} // namespace orlanda::scene3d

// The material preview `mp_viewer`: its own small scene (GLScene2) of one omni light, a
// hidden dummy at the origin and the sphere GLSphere1 linked to the project's library,
// seen by a camera aimed at the dummy. While spinning, a 20 ms timer turns the sphere by
// one degree a tick.
class MaterialPreview : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit MaterialPreview(orlanda::scene3d::MaterialLibrary& library, QWidget* parent = nullptr);
    ~MaterialPreview() override;

    // Links the sphere to the library material of that name (none: its own colours).
    void ShowMaterial(const QString& name);
    void SetSpinning(bool on);
    bool IsSpinning() const { return timer_.isActive(); }
    // One timer tick: the sphere turns by a degree, back to 0 at 360.
    void Spin();

    orlanda::scene3d::Scene& PreviewScene() { return *scene_; }
    orlanda::scene3d::Sphere* PreviewSphere() const { return sphere_; }
    int framesDrawn() const { return frames_; }

protected:
    void paintGL() override;

private:
    std::unique_ptr<orlanda::scene3d::Scene> scene_;
    orlanda::scene3d::Sphere* sphere_ = nullptr;
    orlanda::scene3d::Camera* camera_ = nullptr;
    orlanda::scene3d::MaterialLibrary& library_;
    std::unique_ptr<orlanda::scene3d::SceneRenderer> renderer_;
    QTimer timer_;
    int frames_ = 0;
};
