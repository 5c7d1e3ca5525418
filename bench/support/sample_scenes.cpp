/*
 * Appends to a scene's root a dummy cube that cameras can aim at, then fifty primitives laid out
 * in a grid. It returns the cube and the primitives in creation order so callers can style them.
 */
#include "bench/support/sample_scenes.h"

#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/round_objects.h"
#include "platform/scene3d/scene.h"

using namespace orlanda::scene3d;

namespace {

std::unique_ptr<SceneObject> primitive(int index)
{
    // index % 10 cycles through ten kinds, so fifty objects give five of each kind.
    switch (index % 10) {
    case 0:
        return std::make_unique<Sphere>();
    case 1:
        return std::make_unique<Cube>();
    case 2:
        return std::make_unique<Cylinder>();
    case 3:
        return std::make_unique<Cone>();
    case 4:
        return std::make_unique<Torus>();
    case 5:
        return std::make_unique<Plane>();
    case 6:
        return std::make_unique<Disk>();
    case 7:
        return std::make_unique<Dodecahedron>();
    case 8:
        return std::make_unique<Tube>();
    default:
        return std::make_unique<ArrowLine>();
    }
}

} // namespace

FiftyPrimitiveScene AddFiftyPrimitives(Scene& scene)
{
    FiftyPrimitiveScene result;
    SceneObject* root = scene.root();
    result.target = root->appendChild(std::make_unique<DummyCube>());
    for (int i = 0; i < 50; ++i) {
        SceneObject* object = root->appendChild(primitive(i));
        object->setName(QStringLiteral("Object%1").arg(i));
        // Ten columns at x = -4.5..4.5 and five rows at z = -3, -1.5, 0, 1.5, 3; for example
        // object 23 sits at (-1.5, 0, 0).
        object->setPosition({float(i % 10) - 4.5f, 0.0f, float(i / 10) * 1.5f - 3.0f});
        // Turn grows by 17 per object, up to 833 for object 49.
        object->setTurnAngle(float(i * 17));
        result.objects.push_back(object);
    }
    return result;
}
