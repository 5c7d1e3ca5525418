#pragma once

// Solids made from nodes the user draws in the shape editor:
// - ExtrusionSolid: closed contours in the XY plane (z of the nodes is ignored) pushed
//   from z = 0 to z = Height; the start polygon faces -Z, the stop polygon +Z. Contours
//   inside others are holes (odd-even rule).
// - PipeSolid: a round tube of Radius along a path through its nodes.
// - RevolutionSolid: a profile in the YZ plane (radius z, height y; x is ignored) turned
//   around the Y axis from StartAngle to StopAngle (degrees, 0 at +Z, growing towards +X).

#include "platform/scene3d/object_enums.h"
#include "platform/scene3d/scene_object.h"

#include <vector>

namespace orlanda::scene3d {

constexpr int kMaxProfileNodes = 1 << 20;

struct ExtrusionContour {
    std::vector<QVector3D> nodes;
    SplineMode splineMode = SplineMode::Linear;
    int division = 10; // steps per node of a cubic spline

    bool operator==(const ExtrusionContour&) const = default;
};

class ExtrusionSolid : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float Height READ height WRITE setHeight)
    Q_PROPERTY(bool OutsidePart READ outsidePart WRITE setOutsidePart)
    Q_PROPERTY(bool StartPart READ startPart WRITE setStartPart)
    Q_PROPERTY(bool StopPart READ stopPart WRITE setStopPart)
    Q_PROPERTY(orlanda::scene3d::SceneEnums::NormalsMode Normals READ normals WRITE setNormals)
    Q_PROPERTY(float MinSmoothAngle READ minSmoothAngle WRITE setMinSmoothAngle)

public:
    static constexpr int kMaxContours = 4096;

    ExtrusionSolid() = default;
    ObjectKind kind() const override { return ObjectKind::Extrusion; }
    qint64 meshSizeEstimate() const override;

    const std::vector<ExtrusionContour>& contours() const { return m_contours; }
    // Cut to kMaxContours contours of kMaxProfileNodes nodes.
    void setContours(std::vector<ExtrusionContour> contours);
    // Replaces one contour, appending when index is the count.
    void setContour(int index, const ExtrusionContour& contour);
    void clearContours();

    float height() const { return m_height; }
    void setHeight(float height) { setShapeParam(m_height, height); }
    bool outsidePart() const { return m_outside; }
    void setOutsidePart(bool on) { setShapeParam(m_outside, on); }
    bool startPart() const { return m_start; }
    void setStartPart(bool on) { setShapeParam(m_start, on); }
    bool stopPart() const { return m_stop; }
    void setStopPart(bool on) { setShapeParam(m_stop, on); }
    NormalsMode normals() const { return m_normals; }
    void setNormals(NormalsMode mode) { setShapeParam(m_normals, mode); }
    // Walls that bend by at most this many degrees are shaded smooth (Normals Smooth).
    float minSmoothAngle() const { return m_minSmoothAngle; }
    void setMinSmoothAngle(float degrees);

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    std::vector<ExtrusionContour> m_contours;
    float m_height = 1.0f;
    bool m_outside = true;
    bool m_start = true;
    bool m_stop = true;
    NormalsMode m_normals = NormalsMode::Flat;
    float m_minSmoothAngle = 5.0f;
};

// Shared by pipes and revolved solids: a path of nodes and how it is interpolated.
class NodePathSolid : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(
        orlanda::scene3d::SceneEnums::SplineMode SplineMode READ splineMode WRITE setSplineMode)
    Q_PROPERTY(int Division READ division WRITE setDivision)
    Q_PROPERTY(int Slices READ slices WRITE setSlices)

public:
    const std::vector<QVector3D>& nodes() const { return m_nodes; }
    void setNodes(std::vector<QVector3D> nodes); // cut to kMaxProfileNodes
    void addNode(const QVector3D& node);
    void clearNodes();

    SplineMode splineMode() const { return m_splineMode; }
    void setSplineMode(SplineMode mode) { setShapeParam(m_splineMode, mode); }
    int division() const { return m_division; }
    void setDivision(int division);
    int slices() const { return m_slices; } // around the pipe, or across the turn
    void setSlices(int slices);

protected:
    NodePathSolid() = default;
    qint64 pathPointEstimate() const;

private:
    std::vector<QVector3D> m_nodes;
    SplineMode m_splineMode = SplineMode::Linear;
    int m_division = 10;
    int m_slices = 16;
};

class PipeSolid : public NodePathSolid {
    Q_OBJECT
    Q_PROPERTY(float Radius READ radius WRITE setRadius)
    Q_PROPERTY(bool OutsidePart READ outsidePart WRITE setOutsidePart)
    Q_PROPERTY(bool InsidePart READ insidePart WRITE setInsidePart)
    Q_PROPERTY(bool StartPart READ startPart WRITE setStartPart)
    Q_PROPERTY(bool StopPart READ stopPart WRITE setStopPart)

public:
    PipeSolid() = default;
    ObjectKind kind() const override { return ObjectKind::Pipe; }
    qint64 meshSizeEstimate() const override;

    float radius() const { return m_radius; }
    void setRadius(float radius);
    bool outsidePart() const { return m_outside; }
    void setOutsidePart(bool on) { setShapeParam(m_outside, on); }
    // The wall seen from within the pipe.
    bool insidePart() const { return m_inside; }
    void setInsidePart(bool on) { setShapeParam(m_inside, on); }
    bool startPart() const { return m_start; } // disk closing the first end
    void setStartPart(bool on) { setShapeParam(m_start, on); }
    bool stopPart() const { return m_stop; } // disk closing the last end
    void setStopPart(bool on) { setShapeParam(m_stop, on); }

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    float m_radius = 0.1f;
    bool m_outside = true;
    bool m_inside = false;
    bool m_start = false;
    bool m_stop = false;
};

class RevolutionSolid : public NodePathSolid {
    Q_OBJECT
    Q_PROPERTY(float StartAngle READ startAngle WRITE setStartAngle)
    Q_PROPERTY(float StopAngle READ stopAngle WRITE setStopAngle)
    Q_PROPERTY(bool OutsidePart READ outsidePart WRITE setOutsidePart)
    Q_PROPERTY(bool StartPart READ startPart WRITE setStartPart)
    Q_PROPERTY(bool StopPart READ stopPart WRITE setStopPart)
    Q_PROPERTY(orlanda::scene3d::SceneEnums::NormalsMode Normals READ normals WRITE setNormals)
    Q_PROPERTY(float MinSmoothAngle READ minSmoothAngle WRITE setMinSmoothAngle)

public:
    RevolutionSolid() = default;
    ObjectKind kind() const override { return ObjectKind::Revolution; }
    qint64 meshSizeEstimate() const override;

    float startAngle() const { return m_startAngle; }
    void setStartAngle(float degrees) { setShapeParam(m_startAngle, degrees); }
    // At most one full turn past the start.
    float stopAngle() const { return m_stopAngle; }
    void setStopAngle(float degrees) { setShapeParam(m_stopAngle, degrees); }
    bool outsidePart() const { return m_outside; }
    void setOutsidePart(bool on) { setShapeParam(m_outside, on); }
    // The profile, closed, filling the cut at either end of a partial turn.
    bool startPart() const { return m_start; }
    void setStartPart(bool on) { setShapeParam(m_start, on); }
    bool stopPart() const { return m_stop; }
    void setStopPart(bool on) { setShapeParam(m_stop, on); }
    NormalsMode normals() const { return m_normals; }
    void setNormals(NormalsMode mode) { setShapeParam(m_normals, mode); }
    float minSmoothAngle() const { return m_minSmoothAngle; }
    void setMinSmoothAngle(float degrees);

    // The turn actually made, in degrees, within -360..360.
    float sweep() const;

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    float m_startAngle = 0.0f;
    float m_stopAngle = 360.0f;
    bool m_outside = true;
    bool m_start = false;
    bool m_stop = false;
    NormalsMode m_normals = NormalsMode::Smooth;
    float m_minSmoothAngle = 30.0f;
};

} // namespace orlanda::scene3d
