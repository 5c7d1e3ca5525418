// The renderer drawing in a QOpenGLWidget's context, as the 3D viewer uses it.
#include "platform/scene3d/gl/offscreen_render.h"
#include "platform/scene3d/gl/scene_renderer.h"
#include "tests/scene3d_gl/gl_test_scenes.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QSurfaceFormat>
#include <QTest>

#include <memory>

namespace orlanda::scene3d {
namespace {

// Red square over the middle half of the view on a grey background.
RenderList redSquare()
{
    RenderList list;
    RenderItem item;
    item.mesh = testing::squareMesh(0.5f);
    // noLighting keeps the colour flat, so checks can expect exactly 0xff0000.
    item.material.material.noLighting = true;
    item.material.material.front.diffuse = {1, 0, 0, 1};
    list.items.push_back(item);
    // With an orthographic box from -1 to 1 each way, the same part of the scene fills the view at
    // any pixel size, so both the 80 by 80 widget and a 64 by 32 image show the square in the
    // middle.
    list.camera.view.lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    list.camera.projection.ortho(-1, 1, -1, 1, 0.1f, 100);
    return list;
}

class Viewer : public QOpenGLWidget {
public:
    Viewer()
    {
        QSurfaceFormat format;
        // Requests a 3.3 core context with a 24-bit depth buffer in the constructor, because
        // setFormat has no effect once the widget's context exists.
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        setFormat(format);
        resize(80, 80);
        settings.background = QColor(100, 100, 100);
    }

    SceneRenderer renderer;
    RenderList list = redSquare();
    RenderSettings settings;
    QString error;
    int frames = 0;

protected:
    void paintGL() override
    {
        try {
            const qreal ratio = devicePixelRatioF();
            // QOpenGLWidget draws into its own framebuffer object, not 0, so the renderer is
            // pointed at defaultFramebufferObject. The size is scaled by the device pixel ratio to
            // give the framebuffer's real pixels.
            renderer.renderInto(defaultFramebufferObject(), list,
                QSize(int(width() * ratio), int(height() * ratio)), settings);
            // Counts only paints that finished without throwing.
            ++frames;
        } catch (const std::exception& e) {
            // Exceptions are stored rather than allowed out of paintGL, so a test can report the
            // message.
            error = QString::fromUtf8(e.what());
        }
    }
};

class ViewerContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewer = std::make_unique<Viewer>();
        viewer->show();
        if (!QTest::qWaitForWindowExposed(viewer.get()) || !viewer->context()
            || !viewer->context()->isValid())
            GTEST_SKIP() << "No OpenGL context for a QOpenGLWidget on this display.";
    }

    std::unique_ptr<Viewer> viewer;
};

TEST_F(ViewerContextTest, DrawsTheSceneInTheWidget)
{
    // grabFramebuffer runs paintGL, so frames and error are set before they are read.
    const QImage frame = viewer->grabFramebuffer();
    ASSERT_TRUE(viewer->error.isEmpty()) << viewer->error.toStdString();
    ASSERT_GT(viewer->frames, 0);
    const int w = frame.width();
    const int h = frame.height();
    // The mask drops alpha; 0x646464 is the grey of 100, 100, 100 set in Viewer.
    EXPECT_EQ(frame.pixel(w / 2, h / 2) & 0xffffff, 0xff0000u);
    EXPECT_EQ(frame.pixel(2, 2) & 0xffffff, 0x646464u);
    EXPECT_EQ(frame.pixel(w - 3, h - 3) & 0xffffff, 0x646464u);
}

TEST_F(ViewerContextTest, OverlayAppearsOverTheWidgetFrame)
{
    viewer->settings.overlay = [](QPainter& painter, const QSize& size) {
        // Paints a four-pixel band across the top over the scene, so row 1 is navy and row 10
        // stays the grey background.
        painter.fillRect(QRect(0, 0, size.width(), 4), QColor(0, 0, 128));
    };
    const QImage frame = viewer->grabFramebuffer();
    EXPECT_EQ(frame.pixel(10, 1) & 0xffffff, 0x000080u);
    EXPECT_EQ(frame.pixel(10, 10) & 0xffffff, 0x646464u);
}

TEST_F(ViewerContextTest, SamplesAskedForSmoothTheEdgesOfTheWidgetFrame)
{
    // A 30-degree turn gives the square slanted edges, where smoothing leaves pixels that are
    // neither red nor grey.
    viewer->list.items[0].model.rotate(30, 0, 0, 1);
    auto mixedPixels = [&] {
        const QImage frame = viewer->grabFramebuffer();
        int mixed = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb p = frame.pixel(x, y) & 0xffffff;
                mixed += p != 0xff0000u && p != 0x646464u;
            }
        }
        return mixed;
    };
    // Without samples, every pixel is either red or grey.
    EXPECT_EQ(mixedPixels(), 0);
    viewer->settings.samples = 4;
    EXPECT_GT(mixedPixels(), 20);
    EXPECT_TRUE(viewer->error.isEmpty()) << viewer->error.toStdString();
    // Switching back needs no new surface.
    viewer->settings.samples = 0;
    EXPECT_EQ(mixedPixels(), 0);
}

TEST_F(ViewerContextTest, OffscreenRenderInTheViewerContextKeepsItsFramebuffer)
{
    viewer->makeCurrent();
    GLint before = -1;
    // Records the draw framebuffer bound in the widget's context, to check that renderOffscreen
    // puts it back.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &before);
    RenderSettings settings;
    settings.background = QColor(0, 0, 255);
    settings.samples = 4;
    const QImage image = renderOffscreen(redSquare(), QSize(64, 32), settings);
    GLint after = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &after);
    // The widget's context is still current after renderOffscreen returns.
    EXPECT_EQ(QOpenGLContext::currentContext(), viewer->context());
    viewer->doneCurrent();

    EXPECT_EQ(after, before);
    ASSERT_EQ(image.size(), QSize(64, 32));
    EXPECT_EQ(image.pixel(32, 16), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
    // The widget still draws its own frame afterwards.
    EXPECT_EQ(viewer->grabFramebuffer().pixel(2, 2) & 0xffffff, 0x646464u);
}

TEST_F(ViewerContextTest, GlObjectsAreFreedWithTheContext)
{
    viewer->grabFramebuffer();
    // One mesh, the red square, is cached after one frame.
    EXPECT_EQ(viewer->renderer.cachedMeshCount(), 1);
    // Destroying the widget's context frees the renderer's objects while it still can.
    QOpenGLContext* context = viewer->context();
    bool destroyed = false;
    QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [&] { destroyed = true; });
    // A second renderer draws once in the viewer's context, so its cached objects belong to that
    // context too.
    auto renderer = std::make_unique<SceneRenderer>();
    viewer->makeCurrent();
    renderer->render(redSquare(), QSize(8, 8), RenderSettings{});
    viewer->doneCurrent();
    EXPECT_EQ(renderer->cachedMeshCount(), 1);
    // Deleting the widget destroys its context; the test expects aboutToBeDestroyed to fire and
    // the second renderer to have emptied its cache by the time reset returns.
    viewer.reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(renderer->cachedMeshCount(), 0);
}

} // namespace
} // namespace orlanda::scene3d
