/*
 * Declares the cylinder, cone, tube and arrow line as SceneObject subclasses. Each publishes its
 * shape settings as Qt properties, whose capitalised names map to the getter and setter pairs
 * below. The part flags are inline and go straight to setShapeParam. The numeric setters are
 * defined out of line, where they clamp their values first. Each class supplies its kind, a
 * vertex-count estimate and a protected buildMesh that turns the current settings into a mesh.
 */
#pragma once

// Solids of revolution: cylinder, cone and tube stand on the Y axis, centred on the
// origin (from -Height / 2 to +Height / 2); the arrow line lies along Z and points to +Z.

#include "platform/scene3d/primitive_objects.h"

namespace orlanda::scene3d {

// A lathe side with separate bottom and top radii, so it can also be a frustum, closed by optional
// discs at either end.
class Cylinder : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float BottomRadius READ bottomRadius WRITE setBottomRadius)
    Q_PROPERTY(float TopRadius READ topRadius WRITE setTopRadius)
    Q_PROPERTY(float Height READ height WRITE setHeight)
    Q_PROPERTY(int Slices READ slices WRITE setSlices)
    Q_PROPERTY(int Stacks READ stacks WRITE setStacks)
    Q_PROPERTY(bool SidesPart READ sidesPart WRITE setSidesPart)
    Q_PROPERTY(bool TopPart READ topPart WRITE setTopPart)
    Q_PROPERTY(bool BottomPart READ bottomPart WRITE setBottomPart)

public:
    Cylinder() = default;
    ObjectKind kind() const override { return ObjectKind::Cylinder; }
    // An upper bound on vertices, counted as if every part were on.
    qint64 meshSizeEstimate() const override;

    float bottomRadius() const { return m_bottomRadius; }
    // A negative radius is stored as 0. A zero radius suppresses that end's disc.
    void setBottomRadius(float radius);
    float topRadius() const { return m_topRadius; }
    void setTopRadius(float radius);
    float height() const { return m_height; }
    void setHeight(float height);
    int slices() const { return m_slices; }
    // Clamped to 3..kMaxSlices.
    void setSlices(int slices);
    int stacks() const { return m_stacks; }
    // Clamped to 1..kMaxStacks. These are the rows along the height of the side.
    void setStacks(int stacks);
    // The three part flags choose which pieces buildMesh adds. With all three off the mesh is
    // empty.
    bool sidesPart() const { return m_sides; }
    void setSidesPart(bool on) { setShapeParam(m_sides, on); }
    bool topPart() const { return m_top; }
    void setTopPart(bool on) { setShapeParam(m_top, on); }
    bool bottomPart() const { return m_bottom; }
    void setBottomPart(bool on) { setShapeParam(m_bottom, on); }

protected:
    // Centred on the origin along Y, from -height / 2 to +height / 2.
    void buildMesh(Mesh& mesh) const override;

private:
    // The defaults make a unit-high cylinder of radius 0.5 with 16 slices and 4 stacks, closed at
    // both ends.
    float m_bottomRadius = 0.5f;
    float m_topRadius = 0.5f;
    float m_height = 1.0f;
    int m_slices = 16;
    int m_stacks = 4;
    bool m_sides = true;
    bool m_top = true;
    bool m_bottom = true;
};

// A lathe side that narrows to a point at the top, with an optional disc at the bottom only.
class Cone : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float BottomRadius READ bottomRadius WRITE setBottomRadius)
    Q_PROPERTY(float Height READ height WRITE setHeight)
    Q_PROPERTY(int Slices READ slices WRITE setSlices)
    Q_PROPERTY(int Stacks READ stacks WRITE setStacks)
    Q_PROPERTY(bool SidesPart READ sidesPart WRITE setSidesPart)
    Q_PROPERTY(bool BottomPart READ bottomPart WRITE setBottomPart)

public:
    Cone() = default;
    ObjectKind kind() const override { return ObjectKind::Cone; }
    // Counts one side and one disc.
    qint64 meshSizeEstimate() const override;

    float bottomRadius() const { return m_bottomRadius; }
    // A negative radius is stored as 0, and a zero radius then drops the bottom disc.
    void setBottomRadius(float radius);
    float height() const { return m_height; }
    void setHeight(float height);
    int slices() const { return m_slices; }
    void setSlices(int slices);
    int stacks() const { return m_stacks; }
    void setStacks(int stacks);
    bool sidesPart() const { return m_sides; }
    void setSidesPart(bool on) { setShapeParam(m_sides, on); }
    bool bottomPart() const { return m_bottom; }
    void setBottomPart(bool on) { setShapeParam(m_bottom, on); }

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    // The apex is at +height / 2 and the base at -height / 2.
    float m_bottomRadius = 0.5f;
    float m_height = 1.0f;
    int m_slices = 16;
    int m_stacks = 4;
    bool m_sides = true;
    bool m_bottom = true;
};

// An annulus: a thick-walled tube with outer and inner radii at top and bottom.
class Tube : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float BottomRadius READ bottomRadius WRITE setBottomRadius)
    Q_PROPERTY(float TopRadius READ topRadius WRITE setTopRadius)
    Q_PROPERTY(float BottomInnerRadius READ bottomInnerRadius WRITE setBottomInnerRadius)
    Q_PROPERTY(float TopInnerRadius READ topInnerRadius WRITE setTopInnerRadius)
    Q_PROPERTY(float Height READ height WRITE setHeight)
    Q_PROPERTY(int Slices READ slices WRITE setSlices)
    Q_PROPERTY(int Stacks READ stacks WRITE setStacks)
    Q_PROPERTY(bool OutsidePart READ outsidePart WRITE setOutsidePart)
    Q_PROPERTY(bool InsidePart READ insidePart WRITE setInsidePart)
    Q_PROPERTY(bool TopPart READ topPart WRITE setTopPart)
    Q_PROPERTY(bool BottomPart READ bottomPart WRITE setBottomPart)

public:
    Tube() = default;
    ObjectKind kind() const override { return ObjectKind::Tube; }
    // Counts two sides and two ring caps.
    qint64 meshSizeEstimate() const override;

    float bottomRadius() const { return m_bottomRadius; }
    void setBottomRadius(float radius);
    float topRadius() const { return m_topRadius; }
    void setTopRadius(float radius);
    float bottomInnerRadius() const { return m_bottomInnerRadius; }
    // An inner radius above the outer one is stored as given. buildMesh limits it to the outer
    // radius when it builds the mesh.
    void setBottomInnerRadius(float radius);
    float topInnerRadius() const { return m_topInnerRadius; }
    void setTopInnerRadius(float radius);
    float height() const { return m_height; }
    void setHeight(float height);
    int slices() const { return m_slices; }
    void setSlices(int slices);
    int stacks() const { return m_stacks; }
    void setStacks(int stacks);
    bool outsidePart() const { return m_outside; }
    void setOutsidePart(bool on) { setShapeParam(m_outside, on); }
    // The inner wall, built facing in towards the axis.
    bool insidePart() const { return m_inside; }
    void setInsidePart(bool on) { setShapeParam(m_inside, on); }
    // The ring caps join the inner and outer walls at each end. A cap whose inner radius reaches
    // its outer one is left out.
    bool topPart() const { return m_top; }
    void setTopPart(bool on) { setShapeParam(m_top, on); }
    bool bottomPart() const { return m_bottom; }
    void setBottomPart(bool on) { setShapeParam(m_bottom, on); }

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    // The defaults give walls 0.2 thick (0.3 to 0.5) and a single stack, which is enough for
    // straight walls.
    float m_bottomRadius = 0.5f;
    float m_topRadius = 0.5f;
    float m_bottomInnerRadius = 0.3f;
    float m_topInnerRadius = 0.3f;
    float m_height = 1.0f;
    int m_slices = 16;
    int m_stacks = 1;
    bool m_outside = true;
    bool m_inside = true;
    bool m_top = true;
    bool m_bottom = true;
};

// A round rod along Z with optional cone heads at either end. Height is the whole length,
// heads included: the rod runs between the heads' bases.
class ArrowLine : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(float BottomRadius READ bottomRadius WRITE setBottomRadius)
    Q_PROPERTY(float TopRadius READ topRadius WRITE setTopRadius)
    Q_PROPERTY(float Height READ height WRITE setHeight)
    Q_PROPERTY(float TopArrowHeadHeight READ topArrowHeadHeight WRITE setTopArrowHeadHeight)
    Q_PROPERTY(float TopArrowHeadRadius READ topArrowHeadRadius WRITE setTopArrowHeadRadius)
    Q_PROPERTY(
        float BottomArrowHeadHeight READ bottomArrowHeadHeight WRITE setBottomArrowHeadHeight)
    Q_PROPERTY(
        float BottomArrowHeadRadius READ bottomArrowHeadRadius WRITE setBottomArrowHeadRadius)
    Q_PROPERTY(int Slices READ slices WRITE setSlices)
    Q_PROPERTY(int Stacks READ stacks WRITE setStacks)
    Q_PROPERTY(bool LinePart READ linePart WRITE setLinePart)
    Q_PROPERTY(bool TopArrowPart READ topArrowPart WRITE setTopArrowPart)
    Q_PROPERTY(bool BottomArrowPart READ bottomArrowPart WRITE setBottomArrowPart)

public:
    ArrowLine() = default;
    ObjectKind kind() const override { return ObjectKind::ArrowLine; }
    // Counts the rod and both heads with all their discs, whichever parts are on.
    qint64 meshSizeEstimate() const override;

    float bottomRadius() const { return m_bottomRadius; }
    void setBottomRadius(float radius);
    float topRadius() const { return m_topRadius; }
    void setTopRadius(float radius);
    float height() const { return m_height; }
    // The whole length. A head is cut to this length, and heads that together exceed it shrink
    // until their bases meet in the middle.
    void setHeight(float height);
    float topArrowHeadHeight() const { return m_topHeadHeight; }
    // Only used while the top head is on. When it is off the rod runs to the top end and is closed
    // by a disc of the top radius.
    void setTopArrowHeadHeight(float height);
    float topArrowHeadRadius() const { return m_topHeadRadius; }
    // A zero radius drops the head, and its base disc with it.
    void setTopArrowHeadRadius(float radius);
    float bottomArrowHeadHeight() const { return m_bottomHeadHeight; }
    void setBottomArrowHeadHeight(float height);
    float bottomArrowHeadRadius() const { return m_bottomHeadRadius; }
    void setBottomArrowHeadRadius(float radius);
    int slices() const { return m_slices; }
    void setSlices(int slices);
    int stacks() const { return m_stacks; }
    void setStacks(int stacks);
    // The rod between the head bases. It is left out when the heads use up the whole height.
    bool linePart() const { return m_line; }
    void setLinePart(bool on) { setShapeParam(m_line, on); }
    bool topArrowPart() const { return m_topArrow; }
    void setTopArrowPart(bool on) { setShapeParam(m_topArrow, on); }
    bool bottomArrowPart() const { return m_bottomArrow; }
    void setBottomArrowPart(bool on) { setShapeParam(m_bottomArrow, on); }

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    float m_bottomRadius = 0.1f;
    float m_topRadius = 0.1f;
    // With these defaults only the top head is on: the rod spans the lower half and the head the
    // upper half of a unit length.
    float m_height = 1.0f;
    float m_topHeadHeight = 0.5f;
    float m_topHeadRadius = 0.2f;
    float m_bottomHeadHeight = 0.5f;
    float m_bottomHeadRadius = 0.2f;
    int m_slices = 16;
    int m_stacks = 4;
    bool m_line = true;
    bool m_topArrow = true;
    bool m_bottomArrow = false;
};

} // namespace orlanda::scene3d
