#pragma once

#include <vector>

namespace orlanda::scene3d {
class Scene;
class SceneObject;
} // namespace orlanda::scene3d

// The 3D scene the model and render benchmarks share: 50 primitives of ten kinds in a
// 10 x 5 grid around the origin, named Object0..Object49, each turned a little, and a dummy
// at the origin for a camera to aim at. Materials, lights and the camera are the caller's.
struct FiftyPrimitiveScene {
    orlanda::scene3d::SceneObject* target = nullptr;
    std::vector<orlanda::scene3d::SceneObject*> objects;
};
FiftyPrimitiveScene AddFiftyPrimitives(orlanda::scene3d::Scene& scene);
