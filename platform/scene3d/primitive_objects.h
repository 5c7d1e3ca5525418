#pragma once

// Solid primitives centred on their origin: cube, sphere, plane, disk, torus and
// dodecahedron. Flat ones (plane, disk) and the torus lie in the XY plane and face +Z.

#include "platform/scene3d/scene_object.h"

namespace orlanda::scene3d {

// Bounds of the tessellation parameters of every kind: enough for any icon, small enough
// that a hostile file cannot ask for millions of vertices per object.
constexpr int kMaxSlices = 256;
constexpr int kMaxStacks = 256;

class Cube : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float CubeWidth READ cubeWidth WRITE setCubeWidth)
    Q_PROPERTY(float CubeHeight READ cubeHeight WRITE setCubeHeight)
    Q_PROPERTY(float CubeDepth READ cubeDepth WRITE setCubeDepth)

public:
    Cube() = default;
    ObjectKind kind() const override { return ObjectKind::Cube; }
    qint64 meshSizeEstimate() const override { return 24; }

    float cubeWidth() const { return m_size.x(); } // along X
    void setCubeWidth(float width);
    float cubeHeight() const { return m_size.y(); } // along Y
    void setCubeHeight(float height);
    float cubeDepth() const { return m_size.z(); } // along Z
    void setCubeDepth(float depth);

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    QVector3D m_size{1.0f, 1.0f, 1.0f};
};

// Poles on the Y axis.
class Sphere : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float Radius READ radius WRITE setRadius)
    Q_PROPERTY(int Slices READ slices WRITE setSlices)
    Q_PROPERTY(int Stacks READ stacks WRITE setStacks)

public:
    Sphere() = default;
    ObjectKind kind() const override { return ObjectKind::Sphere; }
    qint64 meshSizeEstimate() const override { return qint64(m_slices + 1) * (m_stacks + 1); }

    float radius() const { return m_radius; }
    void setRadius(float radius);
    int slices() const { return m_slices; } // around the Y axis, 3..kMaxSlices
    void setSlices(int slices);
    int stacks() const { return m_stacks; } // pole to pole, 2..kMaxStacks
    void setStacks(int stacks);

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    float m_radius = 0.5f;
    int m_slices = 16;
    int m_stacks = 16;
};

// A rectangle; its texture repeats XTiles times across and YTiles times up.
class Plane : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float Width READ width WRITE setWidth)
    Q_PROPERTY(float Height READ height WRITE setHeight)
    Q_PROPERTY(int XTiles READ xTiles WRITE setXTiles)
    Q_PROPERTY(int YTiles READ yTiles WRITE setYTiles)

public:
    static constexpr int kMaxTiles = 1000;

    Plane() = default;
    ObjectKind kind() const override { return ObjectKind::Plane; }
    qint64 meshSizeEstimate() const override { return 4; }

    float width() const { return m_width; }
    void setWidth(float width);
    float height() const { return m_height; }
    void setHeight(float height);
    int xTiles() const { return m_xTiles; }
    void setXTiles(int tiles);
    int yTiles() const { return m_yTiles; }
    void setYTiles(int tiles);

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    float m_width = 1.0f;
    float m_height = 1.0f;
    int m_xTiles = 1;
    int m_yTiles = 1;
};

// A disk or ring, or a sector of one: angles in degrees counter-clockwise from +X.
class Disk : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float InnerRadius READ innerRadius WRITE setInnerRadius)
    Q_PROPERTY(float OuterRadius READ outerRadius WRITE setOuterRadius)
    Q_PROPERTY(int Slices READ slices WRITE setSlices)
    Q_PROPERTY(int Loops READ loops WRITE setLoops)
    Q_PROPERTY(float StartAngle READ startAngle WRITE setStartAngle)
    Q_PROPERTY(float SweepAngle READ sweepAngle WRITE setSweepAngle)

public:
    Disk() = default;
    ObjectKind kind() const override { return ObjectKind::Disk; }
    qint64 meshSizeEstimate() const override { return qint64(m_slices + 1) * (m_loops + 1); }

    float innerRadius() const { return m_innerRadius; }
    void setInnerRadius(float radius);
    float outerRadius() const { return m_outerRadius; }
    void setOuterRadius(float radius);
    int slices() const { return m_slices; }
    void setSlices(int slices);
    int loops() const { return m_loops; } // rings from inner to outer radius
    void setLoops(int loops);
    float startAngle() const { return m_startAngle; }
    void setStartAngle(float degrees) { setShapeParam(m_startAngle, degrees); }
    float sweepAngle() const { return m_sweepAngle; } // -360..360
    void setSweepAngle(float degrees);

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    float m_innerRadius = 0.0f;
    float m_outerRadius = 0.5f;
    int m_slices = 16;
    int m_loops = 2;
    float m_startAngle = 0.0f;
    float m_sweepAngle = 360.0f;
};

// A ring around the Z axis: its tube of MinorRadius runs around a circle of MajorRadius.
class Torus : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float MajorRadius READ majorRadius WRITE setMajorRadius)
    Q_PROPERTY(float MinorRadius READ minorRadius WRITE setMinorRadius)
    Q_PROPERTY(int Rings READ rings WRITE setRings)
    Q_PROPERTY(int Sides READ sides WRITE setSides)

public:
    Torus() = default;
    ObjectKind kind() const override { return ObjectKind::Torus; }
    qint64 meshSizeEstimate() const override { return qint64(m_rings + 1) * (m_sides + 1); }

    float majorRadius() const { return m_majorRadius; }
    void setMajorRadius(float radius);
    float minorRadius() const { return m_minorRadius; }
    void setMinorRadius(float radius);
    int rings() const { return m_rings; } // steps around the Z axis
    void setRings(int rings);
    int sides() const { return m_sides; } // steps around the tube
    void setSides(int sides);

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    float m_majorRadius = 0.4f;
    float m_minorRadius = 0.1f;
    int m_rings = 25;
    int m_sides = 15;
};

// A regular dodecahedron with its corners on a sphere of radius 0.5.
class Dodecahedron : public SceneObject {
    Q_OBJECT

public:
    static constexpr float kCircumradius = 0.5f;

    Dodecahedron() = default;
    ObjectKind kind() const override { return ObjectKind::Dodecahedron; }
    qint64 meshSizeEstimate() const override { return 60; }

protected:
    void buildMesh(Mesh& mesh) const override;
};

} // namespace orlanda::scene3d
