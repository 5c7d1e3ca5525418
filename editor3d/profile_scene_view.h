#pragma once

#include "platform/scene3d/shape_editor_model.h"

#include <QColor>
#include <QOpenGLWidget>

#include <functional>
#include <memory>

namespace orlanda::scene3d {
class Camera;
class Scene;
class SceneRenderer;
} // namespace orlanda::scene3d

// One of the shape editor's two views: draws a scene through a camera with a renderer of
// its own (a renderer keeps the GL objects of the one context it first drew in, so the two
// views never share one) and hands the pointer to the editor.
class ProfileSceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    using PointerHandler = std::function<void(const orlanda::scene3d::ProfilePointer&)>;

    ProfileSceneView(orlanda::scene3d::Scene& scene, orlanda::scene3d::Camera& camera,
                     const QColor& background, QWidget* parent = nullptr);
    ~ProfileSceneView() override;

    PointerHandler onPress;
    PointerHandler onMove;

    // The error of the last frame that failed (no OpenGL 3.3), empty when it drew.
    QString lastError() const { return lastError_; }
    int framesDrawn() const { return frames_; }

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    orlanda::scene3d::Scene& scene_;
    orlanda::scene3d::Camera& camera_;
    QColor background_;
    std::unique_ptr<orlanda::scene3d::SceneRenderer> renderer_;
    QString lastError_;
    int frames_ = 0;
};
