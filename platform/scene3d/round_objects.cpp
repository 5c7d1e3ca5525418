/*
 * Builds the meshes of the round primitives from two shared pieces, a lathe side and a ring cap,
 * added through one MeshBuilder per build. The setters clamp their input and pass it to
 * setShapeParam: lengths are kept at zero or above, slices and stacks are kept within fixed
 * ranges. Each buildMesh adds only the parts whose flags are on and that have some size.
 * meshSizeEstimate adds up the vertex count of every part the object could have, whether or not
 * its flag is on.
 */
#include "platform/scene3d/round_objects.h"

#include "platform/scene3d/mesh_shapes.h"

#include <algorithm>

namespace orlanda::scene3d {

namespace {

// Negative lengths become 0, so a radius or height that is dragged below zero flattens the shape
// instead of mirroring it.
float nonNegative(float v)
{
    return std::max(v, 0.0f);
}

// At least 3 slices are needed to close a ring around the axis; the upper bound keeps the vertex
// count limited.
int clampSlices(int slices)
{
    return std::clamp(slices, 3, kMaxSlices);
}

int clampStacks(int stacks)
{
    return std::clamp(stacks, 1, kMaxStacks);
}

// A side is a grid with one more column than slices and one more row than stacks. With 16 slices
// and 4 stacks this gives 17 * 5 = 85 vertices. The product is taken in qint64 so that large
// counts cannot overflow int.
qint64 latheSize(int slices, int stacks)
{
    return qint64(slices + 1) * (stacks + 1);
}

// Twice one ring of slices + 1 vertices, so 34 for 16 slices.
qint64 capSize(int slices)
{
    return 2 * qint64(slices + 1);
}

} // namespace

// Cylinder

qint64 Cylinder::meshSizeEstimate() const
{
    // Counts both caps even when a part is off. The defaults give 85 + 2 * 34 = 153.
    return latheSize(m_slices, m_stacks) + 2 * capSize(m_slices);
}

void Cylinder::setBottomRadius(float radius)
{
    setShapeParam(m_bottomRadius, nonNegative(radius));
}

void Cylinder::setTopRadius(float radius)
{
    setShapeParam(m_topRadius, nonNegative(radius));
}

void Cylinder::setHeight(float height)
{
    setShapeParam(m_height, nonNegative(height));
}

void Cylinder::setSlices(int slices)
{
    setShapeParam(m_slices, clampSlices(slices));
}

void Cylinder::setStacks(int stacks)
{
    setShapeParam(m_stacks, clampStacks(stacks));
}

// The side runs from the bottom radius at -h to the top radius at +h. A cap is skipped when its
// radius is 0, where the side already closes to a point. The caps' last argument is true for the
// top cap and false for the bottom one.
void Cylinder::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    const float h = m_height * 0.5f;
    if (m_sides)
        addLatheSide(builder, m_bottomRadius, -h, m_topRadius, h, m_slices, m_stacks, false);
    if (m_top && m_topRadius > 0.0f)
        addRingCap(builder, h, 0.0f, m_topRadius, m_slices, true);
    if (m_bottom && m_bottomRadius > 0.0f)
        addRingCap(builder, -h, 0.0f, m_bottomRadius, m_slices, false);
}

// Cone

qint64 Cone::meshSizeEstimate() const
{
    return latheSize(m_slices, m_stacks) + capSize(m_slices);
}

void Cone::setBottomRadius(float radius)
{
    setShapeParam(m_bottomRadius, nonNegative(radius));
}

void Cone::setHeight(float height)
{
    setShapeParam(m_height, nonNegative(height));
}

void Cone::setSlices(int slices)
{
    setShapeParam(m_slices, clampSlices(slices));
}

void Cone::setStacks(int stacks)
{
    setShapeParam(m_stacks, clampStacks(stacks));
}

// The side narrows from the bottom radius at -h to 0 at +h, so the apex needs no cap and only the
// bottom can be closed.
void Cone::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    const float h = m_height * 0.5f;
    if (m_sides)
        addLatheSide(builder, m_bottomRadius, -h, 0.0f, h, m_slices, m_stacks, false);
    if (m_bottom && m_bottomRadius > 0.0f)
        addRingCap(builder, -h, 0.0f, m_bottomRadius, m_slices, false);
}

// Tube

qint64 Tube::meshSizeEstimate() const
{
    // Two sides, outer and inner, plus two caps.
    return 2 * latheSize(m_slices, m_stacks) + 2 * capSize(m_slices);
}

void Tube::setBottomRadius(float radius)
{
    setShapeParam(m_bottomRadius, nonNegative(radius));
}

void Tube::setTopRadius(float radius)
{
    setShapeParam(m_topRadius, nonNegative(radius));
}

void Tube::setBottomInnerRadius(float radius)
{
    setShapeParam(m_bottomInnerRadius, nonNegative(radius));
}

void Tube::setTopInnerRadius(float radius)
{
    setShapeParam(m_topInnerRadius, nonNegative(radius));
}

void Tube::setHeight(float height)
{
    setShapeParam(m_height, nonNegative(height));
}

void Tube::setSlices(int slices)
{
    setShapeParam(m_slices, clampSlices(slices));
}

void Tube::setStacks(int stacks)
{
    setShapeParam(m_stacks, clampStacks(stacks));
}

// The inner wall is the only side passed true as its last argument. Caps are rings from the inner
// to the outer radius. A cap is dropped when the two radii are equal, since that ring has no area.
// With the defaults, 0.3 to 0.5, both caps are built.
void Tube::buildMesh(Mesh& mesh) const
{
    MeshBuilder builder(mesh);
    const float h = m_height * 0.5f;
    // An inner radius larger than the outer one would turn the wall inside out.
    const float bottomInner = std::min(m_bottomInnerRadius, m_bottomRadius);
    const float topInner = std::min(m_topInnerRadius, m_topRadius);
    if (m_outside)
        addLatheSide(builder, m_bottomRadius, -h, m_topRadius, h, m_slices, m_stacks, false);
    if (m_inside)
        addLatheSide(builder, bottomInner, -h, topInner, h, m_slices, m_stacks, true);
    if (m_top && m_topRadius > topInner)
        addRingCap(builder, h, topInner, m_topRadius, m_slices, true);
    if (m_bottom && m_bottomRadius > bottomInner)
        addRingCap(builder, -h, bottomInner, m_bottomRadius, m_slices, false);
}

// ArrowLine

qint64 ArrowLine::meshSizeEstimate() const
{
    // The most the arrow can hold: the rod and two heads as sides, plus four caps (two rod ends
    // and two head bases).
    return 3 * latheSize(m_slices, m_stacks) + 4 * capSize(m_slices);
}

void ArrowLine::setBottomRadius(float radius)
{
    setShapeParam(m_bottomRadius, nonNegative(radius));
}

void ArrowLine::setTopRadius(float radius)
{
    setShapeParam(m_topRadius, nonNegative(radius));
}

void ArrowLine::setHeight(float height)
{
    setShapeParam(m_height, nonNegative(height));
}

void ArrowLine::setTopArrowHeadHeight(float height)
{
    setShapeParam(m_topHeadHeight, nonNegative(height));
}

void ArrowLine::setTopArrowHeadRadius(float radius)
{
    setShapeParam(m_topHeadRadius, nonNegative(radius));
}

void ArrowLine::setBottomArrowHeadHeight(float height)
{
    setShapeParam(m_bottomHeadHeight, nonNegative(height));
}

void ArrowLine::setBottomArrowHeadRadius(float radius)
{
    setShapeParam(m_bottomHeadRadius, nonNegative(radius));
}

void ArrowLine::setSlices(int slices)
{
    setShapeParam(m_slices, clampSlices(slices));
}

void ArrowLine::setStacks(int stacks)
{
    setShapeParam(m_stacks, clampStacks(stacks));
}

void ArrowLine::buildMesh(Mesh& mesh) const
{
    // Built standing on Y, then laid along Z.
    MeshBuilder builder(mesh);
    const float h = m_height * 0.5f;
    float topBase = h, bottomBase = -h;
    // A head is never longer than the whole arrow. Example: height 1 and a top head of 0.5 give h
    // = 0.5 and topBase = 0, so the head spans 0..0.5 and the rod spans -0.5..0.
    if (m_topArrow)
        topBase = h - std::min(m_topHeadHeight, m_height);
    if (m_bottomArrow)
        bottomBase = -h + std::min(m_bottomHeadHeight, m_height);
    // Example: height 1 with both heads 0.8 gives topBase = -0.3 and bottomBase = 0.3. Both become
    // 0, so the tips stay at the ends and the rod has no length.
    if (topBase < bottomBase) // heads longer than the arrow: they meet in the middle
        topBase = bottomBase = (topBase + bottomBase) * 0.5f;

    // No rod is built when it has no length, which includes heads that together cover the whole
    // height.
    if (m_line && topBase > bottomBase) {
        addLatheSide(builder, m_bottomRadius, bottomBase, m_topRadius, topBase, m_slices, m_stacks,
                     false);
        // A rod end gets its own disc only where no head sits on it.
        if (!m_topArrow && m_topRadius > 0.0f)
            addRingCap(builder, topBase, 0.0f, m_topRadius, m_slices, true);
        if (!m_bottomArrow && m_bottomRadius > 0.0f)
            addRingCap(builder, bottomBase, 0.0f, m_bottomRadius, m_slices, false);
    }
    if (m_topArrow && m_topHeadRadius > 0.0f) {
        // The cone widens from its tip at +h down to its base. The base disc, passed false, closes
        // the underside of the head.
        addLatheSide(builder, m_topHeadRadius, topBase, 0.0f, h, m_slices, m_stacks, false);
        addRingCap(builder, topBase, 0.0f, m_topHeadRadius, m_slices, false);
    }
    if (m_bottomArrow && m_bottomHeadRadius > 0.0f) {
        // The mirror of the top head: the tip is at -h and the base disc is passed true.
        addLatheSide(builder, 0.0f, -h, m_bottomHeadRadius, bottomBase, m_slices, m_stacks, false);
        addRingCap(builder, bottomBase, 0.0f, m_bottomHeadRadius, m_slices, true);
    }
    // A 90 degree turn about X takes (0, 1, 0) to (0, 0, 1). It is applied from the first vertex,
    // so it moves everything added above.
    QMatrix4x4 layDown;
    layDown.rotate(90.0f, 1.0f, 0.0f, 0.0f); // +Y becomes +Z
    transformVertices(mesh, 0, layDown);
}

} // namespace orlanda::scene3d
