#pragma once

// Objects that help the user find their way rather than being part of a picture: dummy
// cubes (invisible anchors), grids and lines with nodes.

#include "platform/scene3d/object_enums.h"
#include "platform/scene3d/scene_object.h"

namespace orlanda::scene3d {

// An anchor for children and camera targets. Its mesh is the wire frame of a cube of
// CubeSize; the renderer draws it only when VisibleAtRunTime is set.
class DummyCube : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float CubeSize READ cubeSize WRITE setCubeSize)
    Q_PROPERTY(QVector4D EdgeColor READ edgeColor WRITE setEdgeColor)
    Q_PROPERTY(bool VisibleAtRunTime READ visibleAtRunTime WRITE setVisibleAtRunTime)

public:
    DummyCube() = default;
    ObjectKind kind() const override { return ObjectKind::Dummy; }
    bool drawsMesh() const override { return m_visibleAtRunTime; }
    LineLook lineLook() const override { return {m_edgeColor, 1.0f, false}; }
    qint64 meshSizeEstimate() const override { return 24; }

    float cubeSize() const { return m_cubeSize; }
    void setCubeSize(float size);
    QVector4D edgeColor() const { return m_edgeColor; }
    void setEdgeColor(const QVector4D& color) { setParam(m_edgeColor, color); }
    bool visibleAtRunTime() const { return m_visibleAtRunTime; }
    void setVisibleAtRunTime(bool visible) { setParam(m_visibleAtRunTime, visible); }

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    float m_cubeSize = 1.0f;
    QVector4D m_edgeColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_visibleAtRunTime = false;
};

// Straight lines at regular steps. Lines parallel to X are drawn (when XLines is set) at
// every Y value of the Y range and every Z value of the Z range, and likewise for the
// other axes. The default is a ground-plane grid: X and Z lines at Y = 0.
class XYZGrid : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float XMin READ xMin WRITE setXMin)
    Q_PROPERTY(float XMax READ xMax WRITE setXMax)
    Q_PROPERTY(float XStep READ xStep WRITE setXStep)
    Q_PROPERTY(float YMin READ yMin WRITE setYMin)
    Q_PROPERTY(float YMax READ yMax WRITE setYMax)
    Q_PROPERTY(float YStep READ yStep WRITE setYStep)
    Q_PROPERTY(float ZMin READ zMin WRITE setZMin)
    Q_PROPERTY(float ZMax READ zMax WRITE setZMax)
    Q_PROPERTY(float ZStep READ zStep WRITE setZStep)
    Q_PROPERTY(bool XLines READ xLines WRITE setXLines)
    Q_PROPERTY(bool YLines READ yLines WRITE setYLines)
    Q_PROPERTY(bool ZLines READ zLines WRITE setZLines)
    Q_PROPERTY(QVector4D LineColor READ lineColor WRITE setLineColor)
    Q_PROPERTY(float LineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(bool Antialiased READ antialiased WRITE setAntialiased)

public:
    // Values per axis beyond this are dropped, so a tiny step cannot flood memory.
    static constexpr int kMaxValuesPerAxis = 1001;

    XYZGrid() = default;
    ObjectKind kind() const override { return ObjectKind::Grid; }
    LineLook lineLook() const override { return {m_lineColor, m_lineWidth, m_antialiased}; }
    qint64 meshSizeEstimate() const override;

    float xMin() const { return m_range[0].min; }
    void setXMin(float v) { setShapeParam(m_range[0].min, v); }
    float xMax() const { return m_range[0].max; }
    void setXMax(float v) { setShapeParam(m_range[0].max, v); }
    float xStep() const { return m_range[0].step; }
    void setXStep(float v) { setShapeParam(m_range[0].step, v); }
    float yMin() const { return m_range[1].min; }
    void setYMin(float v) { setShapeParam(m_range[1].min, v); }
    float yMax() const { return m_range[1].max; }
    void setYMax(float v) { setShapeParam(m_range[1].max, v); }
    float yStep() const { return m_range[1].step; }
    void setYStep(float v) { setShapeParam(m_range[1].step, v); }
    float zMin() const { return m_range[2].min; }
    void setZMin(float v) { setShapeParam(m_range[2].min, v); }
    float zMax() const { return m_range[2].max; }
    void setZMax(float v) { setShapeParam(m_range[2].max, v); }
    float zStep() const { return m_range[2].step; }
    void setZStep(float v) { setShapeParam(m_range[2].step, v); }
    bool xLines() const { return m_lines[0]; }
    void setXLines(bool on) { setShapeParam(m_lines[0], on); }
    bool yLines() const { return m_lines[1]; }
    void setYLines(bool on) { setShapeParam(m_lines[1], on); }
    bool zLines() const { return m_lines[2]; }
    void setZLines(bool on) { setShapeParam(m_lines[2], on); }
    QVector4D lineColor() const { return m_lineColor; }
    void setLineColor(const QVector4D& color) { setParam(m_lineColor, color); }
    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width);
    bool antialiased() const { return m_antialiased; }
    void setAntialiased(bool on) { setParam(m_antialiased, on); }

    // The values of one axis (0 X, 1 Y, 2 Z): min, min + step, ... up to max; just min
    // when the step is not positive or the range is empty.
    std::vector<float> axisValues(int axis) const;

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    struct Range {
        float min, max, step;
    };
    Range m_range[3] = {{-1.0f, 1.0f, 0.1f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.1f}};
    bool m_lines[3] = {true, false, true};
    QVector4D m_lineColor{0.5f, 0.5f, 0.5f, 1.0f};
    float m_lineWidth = 1.0f;
    bool m_antialiased = false;
};

// A polyline (or a smooth curve) through nodes, with marks at the nodes. Its mesh holds
// the line segments and, as triangles, the node marks; resolvedMaterial() gives the marks
// NodeColor.
class Lines : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float LineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(QVector4D LineColor READ lineColor WRITE setLineColor)
    Q_PROPERTY(bool Antialiased READ antialiased WRITE setAntialiased)
    Q_PROPERTY(
        orlanda::scene3d::SceneEnums::NodesAspect NodesAspect READ nodesAspect WRITE setNodesAspect)
    Q_PROPERTY(QVector4D NodeColor READ nodeColor WRITE setNodeColor)
    Q_PROPERTY(float NodeSize READ nodeSize WRITE setNodeSize)
    Q_PROPERTY(
        orlanda::scene3d::SceneEnums::SplineMode SplineMode READ splineMode WRITE setSplineMode)
    Q_PROPERTY(int Division READ division WRITE setDivision)

public:
    static constexpr int kMaxNodes = 1 << 20;

    Lines();
    ObjectKind kind() const override { return ObjectKind::Lines; }
    LineLook lineLook() const override { return {m_lineColor, m_lineWidth, m_antialiased}; }
    qint64 meshSizeEstimate() const override;
    ResolvedMaterial resolvedMaterial() const override;

    const std::vector<QVector3D>& nodes() const { return m_nodes; }
    void setNodes(std::vector<QVector3D> nodes); // cut to kMaxNodes
    void addNode(const QVector3D& node);
    void setNode(int index, const QVector3D& node);
    void clearNodes();

    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width);
    QVector4D lineColor() const { return m_lineColor; }
    void setLineColor(const QVector4D& color) { setParam(m_lineColor, color); }
    bool antialiased() const { return m_antialiased; }
    void setAntialiased(bool on) { setParam(m_antialiased, on); }
    NodesAspect nodesAspect() const { return m_nodesAspect; }
    void setNodesAspect(NodesAspect aspect) { setShapeParam(m_nodesAspect, aspect); }
    QVector4D nodeColor() const { return m_nodeColor; }
    void setNodeColor(const QVector4D& color);
    float nodeSize() const { return m_nodeSize; }
    void setNodeSize(float size);
    SplineMode splineMode() const { return m_splineMode; }
    void setSplineMode(SplineMode mode) { setShapeParam(m_splineMode, mode); }
    int division() const { return m_division; }
    void setDivision(int division);

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    std::vector<QVector3D> m_nodes;
    float m_lineWidth = 1.0f;
    QVector4D m_lineColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_antialiased = false;
    NodesAspect m_nodesAspect = NodesAspect::Cube;
    QVector4D m_nodeColor{0.0f, 0.0f, 1.0f, 1.0f};
    float m_nodeSize = 0.1f;
    SplineMode m_splineMode = SplineMode::Linear;
    int m_division = 10;
    Material m_nodeMaterial;
};

} // namespace orlanda::scene3d
