#pragma once

#include <QColor>
#include <QOpenGLWidget>
#include <QString>

#include <memory>

namespace orlanda::scene3d {
class SceneDocument;
class SceneRenderer;
} // namespace orlanda::scene3d
class ViewportMouse;

// The main viewer `Scn`: draws the document's scene through its camera with one renderer of
// its own (OpenGL 3.3 core, 4x multisampling when the driver offers it) and hands the
// mouse to the ViewportMouse. The rubber band is drawn as an overlay after each frame.
class SceneViewer : public QOpenGLWidget {
    Q_OBJECT
public:
    SceneViewer(orlanda::scene3d::SceneDocument& document, ViewportMouse& mouse,
                QWidget* parent = nullptr);
    ~SceneViewer() override;

    QColor background() const { return background_; }
    void setBackground(const QColor& color);
    bool faceCulling() const { return faceCulling_; }
    void setFaceCulling(bool on);
    // Samples of the multisampled frames (0: none); 4 at start.
    int antialiasing() const { return samples_; }
    void setAntialiasing(int samples);
    // Samples the next frame is drawn with: none while a mouse button is held, so that
    // drags stay quick; the frame after the release is multisampled again.
    int frameSamples() const;
    // Draws the scene once off-screen at 320 x 240 and throws the picture away, so that the
    // drawing context loads the textures again; then repaints.
    void RefreshTextures();
    // The error of the last frame that failed (no OpenGL 3.3), empty when it drew.
    QString lastError() const { return lastError_; }
    int framesDrawn() const { return frames_; }

signals:
    void statusText(const QString& text);
    void clicked();

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncViewport();

    orlanda::scene3d::SceneDocument& document_;
    ViewportMouse& mouse_;
    std::unique_ptr<orlanda::scene3d::SceneRenderer> renderer_;
    QColor background_{Qt::black};
    bool faceCulling_ = false;
    QString lastError_;
    int frames_ = 0;
    QPoint pressPosition_;
    int samples_ = 4;
    bool dragging_ = false;
};
