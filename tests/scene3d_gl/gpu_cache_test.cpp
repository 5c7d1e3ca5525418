// GPU copies of meshes and textures follow the data they were made from.
#include "tests/scene3d_gl/gl_test_scenes.h"

#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/gl/scene_renderer.h"

#include <gtest/gtest.h>

namespace orlanda::scene3d {
namespace {

using namespace testing;

// One SceneRenderer lives through the whole test, so its mesh and texture caches carry over from
// one render call to the next; SetUp skips the test when no context can be made and otherwise
// keeps the shared offscreen context current until TearDown.
class GpuCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        if (!EglOffscreenContext::available(&reason))
            GTEST_SKIP() << "No OpenGL context can be made here: " << reason.toStdString();
        m_scope = std::make_unique<EglOffscreenContext::Scope>(EglOffscreenContext::shared());
    }
    void TearDown() override
    {
        // m_scope is only null when SetUp skipped. releaseGl runs before the scope is reset, so
        // the renderer frees its GL objects while the context is still current.
        if (m_scope)
            renderer.releaseGl();
        m_scope.reset();
    }

    // Each call renders a new frame through the same renderer, with default settings at 32x32.
    QImage render(const RenderList& list) { return renderer.renderToImage(list, size, RenderSettings{}); }

    const QSize size{32, 32};
    SceneRenderer renderer;

private:
    std::unique_ptr<EglOffscreenContext::Scope> m_scope;
};

std::shared_ptr<Mesh> squareAt(float x)
{
    auto mesh = squareMesh(0.25f);
    for (MeshVertex& v : mesh->vertices)
        v.position.setX(v.position.x() + x);
    return mesh;
}

TEST_F(GpuCacheTest, ANewMeshOfTheSameObjectIsUploadedAgain)
{
    // The address of this local serves as the item's owner. The second frame keeps the same owner
    // but gets a new mesh object.
    const int owner = 0;
    RenderList list;
    list.camera = orthoCamera(1.0f, size);
    list.items.push_back(unlitItem(squareAt(-0.5f), {1, 0, 0, 1}));
    list.items[0].owner = &owner;

    QImage image = render(list);
    EXPECT_EQ(image.pixel(8, 16), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(24, 16), qRgb(0, 0, 0));

    list.items[0].mesh = squareAt(0.5f);
    image = render(list);
    EXPECT_EQ(image.pixel(8, 16), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(24, 16), qRgb(255, 0, 0));
    // The new mesh is drawn in its new place and the cache still holds one mesh, so the entry for
    // the owner is replaced rather than kept beside the old one.
    EXPECT_EQ(renderer.cachedMeshCount(), 1);
}

TEST_F(GpuCacheTest, WhatAFrameDoesNotDrawIsFreed)
{
    RenderList list;
    list.camera = orthoCamera(1.0f, size);
    RenderItem textured = unlitItem(squareAt(-0.5f), {1, 1, 1, 1});
    // Enabling the texture makes this item put an entry in the texture cache as well as the mesh
    // cache.
    textured.material.material.texture.disabled = false;
    textured.material.material.texture.image = QImage(2, 2, QImage::Format_RGB32);
    textured.material.material.texture.image.fill(Qt::green);
    list.items.push_back(textured);
    list.items.push_back(unlitItem(squareAt(0.5f), {1, 0, 0, 1}));
    render(list);
    EXPECT_EQ(renderer.cachedMeshCount(), 2);
    EXPECT_EQ(renderer.cachedTextureCount(), 1);

    // Dropping the textured item from the list means the next frame no longer draws its mesh or
    // texture, and the counts show both entries are gone.
    list.items.erase(list.items.begin());
    render(list);
    EXPECT_EQ(renderer.cachedMeshCount(), 1);
    EXPECT_EQ(renderer.cachedTextureCount(), 0);
}

TEST_F(GpuCacheTest, AnEditedPictureIsUploadedAgain)
{
    RenderList list;
    list.camera = orthoCamera(1.0f, size);
    RenderItem square = unlitItem(squareMesh(2.0f), {1, 1, 1, 1});
    Texture& texture = square.material.material.texture;
    texture.disabled = false;
    texture.textureMode = TextureMode::Replace;
    texture.image = QImage(2, 2, QImage::Format_RGB32);
    texture.image.fill(Qt::green);
    list.items.push_back(square);
    EXPECT_EQ(render(list).pixel(16, 16), qRgb(0, 255, 0));

    // The same image is refilled in place, with no new item or mesh. The blue result shows the
    // cache notices a change in the picture's contents.
    list.items[0].material.material.texture.image.fill(Qt::blue);
    EXPECT_EQ(render(list).pixel(16, 16), qRgb(0, 0, 255));
}

TEST_F(GpuCacheTest, IndicesOutsideTheVerticesAreSkipped)
{
    RenderList list;
    list.camera = orthoCamera(1.0f, size);
    auto mesh = squareMesh(2.0f);
    // Each added triangle has one index past the four vertices, and the line and wire-edge lists
    // also hold out-of-range values, the last close to the quint32 limit.
    mesh->triangles.insert(mesh->triangles.end(), {0, 1, 99, 70000, 2, 3});
    mesh->lines = {0, 12345};
    mesh->wireEdges = {1, 4000000000u};
    list.items.push_back(unlitItem(mesh, {1, 0, 0, 1}));
    // Only the square's own two triangles are valid, and they cover the centre in red.
    EXPECT_EQ(render(list).pixel(16, 16), qRgb(255, 0, 0)) << "the valid triangles";

    list.items[0].material.hiddenLine = HiddenLineShader{};
    // The same mesh is drawn again through the default hidden-line shader; the centre pixel then
    // takes that shader's look.
    EXPECT_EQ(render(list).pixel(16, 16), qRgb(35, 142, 35)) << "in the selection look";
}

} // namespace
} // namespace orlanda::scene3d
