/*
 * Turns a Scene and one of its cameras into a RenderList. A depth-first walk over the root's
 * children adds one RenderItem per visible object that draws a non-empty mesh. Returning at a
 * hidden object skips its whole subtree. Lights are copied from the scene's light list, whatever
 * their carrier's visibility, keeping shining ones up to kMaxLights. The camera's view matrix and
 * its projection for the viewport's aspect complete the list.
 */
#include "platform/scene3d/gl/scene_render_list.h"

#include "platform/scene3d/camera.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/material_library.h"
#include "platform/scene3d/scene.h"

namespace orlanda::scene3d {

namespace {

void collectItems(const SceneObject& object, std::vector<RenderItem>& items)
{
    // Returning before the child loop hides every descendant as well.
    if (!object.isVisible())
        return;
    if (object.drawsMesh()) {
        std::shared_ptr<const Mesh> mesh = object.mesh();
        if (mesh && !mesh->isEmpty()) {
            RenderItem item;
            item.mesh = std::move(mesh);
            item.model = object.absoluteMatrix();
            const ResolvedMaterial resolved = object.resolvedMaterial();
            // A library material that resolves wins; otherwise the object's own material is used.
            item.material.material = resolved.material ? *resolved.material : object.material();
            if (const LibMaterial* entry = resolved.libMaterial) {
                item.material.textureOffset = entry->textureOffset;
                item.material.textureScale = entry->textureScale;
                if (entry->shader)
                    item.material.hiddenLine = *entry->shader;
            }
            item.lineLook = object.lineLook();
            // Keyed by the object rather than the mesh, so a rebuilt mesh of the same object
            // reuses its cached GPU entry.
            item.owner = &object;
            items.push_back(std::move(item));
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        collectItems(*object.child(i), items);
}

RenderLight renderLight(const LightSource& source)
{
    RenderLight light;
    light.position = source.worldLightPosition();
    light.ambient = source.ambient();
    light.diffuse = source.diffuse();
    light.specular = source.specular();
    light.constantAttenuation = source.constAttenuation();
    light.linearAttenuation = source.linearAttenuation();
    light.quadraticAttenuation = source.quadraticAttenuation();
    light.spotDirection = source.worldSpotDirection();
    // A non-spot light gets 180 degrees, which the header defines as lighting every direction.
    light.spotCutoff = source.lightStyle() == LightSource::LightStyle::Spot ? source.spotCutOff() : 180.0f;
    light.spotExponent = source.spotExponent();
    return light;
}

} // namespace

RenderList buildRenderList(const Scene& scene, const Camera& camera, const QSize& viewport)
{
    RenderList list;
    const SceneObject* root = scene.root();
    // The root itself is never turned into an item; only its descendants are walked.
    for (int i = 0; i < root->childCount(); ++i)
        collectItems(*root->child(i), list.items);
    for (const LightSource* source : scene.lights()) {
        if (!source->isShining())
            continue;
        list.lights.push_back(renderLight(*source));
        // Checked after each push, so at most kMaxLights (8) lights are kept and later shining
        // ones are dropped.
        if (int(list.lights.size()) == kMaxLights)
            break;
    }
    list.camera.view = camera.viewMatrix();
    list.camera.projection = camera.projectionMatrix(viewport);
    return list;
}

} // namespace orlanda::scene3d
