#pragma once

// Enumerations shared by several object kinds, published to Qt's property system.

#include <QObject>

namespace orlanda::scene3d {

class SceneEnums {
    Q_GADGET
public:
    // How a path runs through its nodes: straight segments, or a smooth cubic curve
    // (Catmull-Rom) that passes through every node.
    enum class SplineMode { Linear, CubicSpline };
    Q_ENUM(SplineMode)

    // What marks the nodes of a line object.
    enum class NodesAspect { None, Cube, Sphere, Dodecahedron };
    Q_ENUM(NodesAspect)

    // Shading of profile solids: one normal per face, or normals averaged across edges
    // flatter than the solid's minimum smooth angle.
    enum class NormalsMode { Flat, Smooth };
    Q_ENUM(NormalsMode)
};

using SplineMode = SceneEnums::SplineMode;
using NodesAspect = SceneEnums::NodesAspect;
using NormalsMode = SceneEnums::NormalsMode;

} // namespace orlanda::scene3d
