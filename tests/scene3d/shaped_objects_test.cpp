// Objects shaped from outlines, paths and patches: extrusions, pipes, revolved solids,
// 3D text and the teapot.

#include "platform/scene3d/extruded_text.h"
#include "platform/scene3d/profile_solids.h"
#include "platform/scene3d/teapot.h"
#include "platform/scene3d/tessellator.h"
#include "tests/scene3d/mesh_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orlanda::scene3d {
namespace {

using testing::closedSurfaceProblem;
using testing::raysEscaping;
using testing::signedVolume;
using testing::trianglesAgainstNormals;

// The corners of a square with side 2 × half lie in z = 0 and run counter-clockwise seen from +Z.
// They are reversed when clockwise is asked for.
std::vector<QVector3D> square(float half, bool clockwise)
{
    std::vector<QVector3D> s = {
        {-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    if (clockwise)
        std::reverse(s.begin(), s.end());
    return s;
}

// An empty string from closedSurfaceProblem means the surface closes. Zero triangles may wind
// against their normals, and the signed volume must match within the tolerance; the pipe's
// inside-only case shows that inward faces give a negative value.
void expectSolid(const Mesh& mesh, double volume, double tolerance)
{
    EXPECT_EQ(closedSurfaceProblem(mesh), "");
    EXPECT_EQ(trianglesAgainstNormals(mesh), 0);
    EXPECT_NEAR(signedVolume(mesh), volume, tolerance);
}

// All four winding combinations must give the same solid. Area 2×2 minus the 1×1 hole is 3, and 3
// × height 0.5 = 1.5. The bounds span the outer square from z 0 to 0.5.
TEST(ExtrusionSolid, HoleIsCutWhicheverWayTheContoursRun)
{
    for (bool outerClockwise : {false, true}) {
        for (bool innerClockwise : {false, true}) {
            ExtrusionSolid solid;
            solid.setContours({{square(1.0f, outerClockwise)}, {square(0.5f, innerClockwise)}});
            solid.setHeight(0.5f);
            SCOPED_TRACE(::testing::Message() << outerClockwise << innerClockwise);
            expectSolid(*solid.mesh(), (4.0 - 1.0) * 0.5, 1e-4);
            const MeshBounds b = solid.mesh()->bounds();
            EXPECT_EQ(b.min, QVector3D(-1, -1, 0));
            EXPECT_EQ(b.max, QVector3D(1, 1, 0.5f));
        }
    }
}

// With both end caps off, only wall vertices are checked. At 5 degrees the square's 90-degree
// corners keep split normals, so each normal points along x or y and its largest component is 1.
// At 90 degrees some corner normal is averaged and gains x and y parts above 0.1.
TEST(ExtrusionSolid, SmoothNormalsKeepCornersSharperThanTheAngle)
{
    ExtrusionSolid solid;
    solid.setContours({{square(1.0f, false)}});
    solid.setStartPart(false);
    solid.setStopPart(false);
    solid.setNormals(NormalsMode::Smooth);
    solid.setMinSmoothAngle(5.0f);
    for (const MeshVertex& v : solid.mesh()->vertices) {
        const float largest = std::max(std::abs(v.normal.x()), std::abs(v.normal.y()));
        EXPECT_FLOAT_EQ(largest, 1.0f); // a square's walls stay flat
    }
    solid.setMinSmoothAngle(90.0f);
    bool bent = false;
    for (const MeshVertex& v : solid.mesh()->vertices)
        bent |= std::abs(v.normal.x()) > 0.1f && std::abs(v.normal.y()) > 0.1f;
    EXPECT_TRUE(bent);
}

// The cubic spline passes through the square's corners. Between them it bulges outwards, so x
// exceeds 1 and the volume is above 4.0, while the mesh must still be closed.
TEST(ExtrusionSolid, CubicContourIsRoundAndStillClosed)
{
    ExtrusionSolid solid;
    ExtrusionContour contour{square(1.0f, false), SplineMode::CubicSpline, 8};
    solid.setContours({contour});
    solid.setNormals(NormalsMode::Smooth);
    const auto mesh = solid.mesh();
    EXPECT_EQ(closedSurfaceProblem(*mesh), "");
    // The curve bulges between the corners it passes through.
    EXPECT_GT(mesh->bounds().max.x(), 1.0f);
    EXPECT_GT(signedVolume(*mesh), 4.0);
}

// The path rises 2 along z, then turns a right angle and runs 2 along y. Two straight pieces give
// π × 0.25² × 4 ≈ 0.785. The 10% margin covers the corner and the 32-sided cross-section.
TEST(PipeSolid, TubeAlongABentPathWithEndDisks)
{
    PipeSolid pipe;
    pipe.setNodes({{0, 0, 0}, {0, 0, 2}, {0, 2, 2}});
    pipe.setRadius(0.25f);
    pipe.setSlices(32);
    pipe.setStartPart(true);
    pipe.setStopPart(true);
    const auto mesh = pipe.mesh();
    EXPECT_EQ(closedSurfaceProblem(*mesh), "");
    EXPECT_EQ(trianglesAgainstNormals(*mesh), 0);
    // About two straight pieces of length 2 (the corner's wedge is small).
    const double straight = M_PI * 0.25 * 0.25 * 4.0;
    EXPECT_NEAR(signedVolume(*mesh), straight, straight * 0.1);

    // This leaves only the inner wall, the same tube seen from inside, so the faces point inwards
    // and the signed volume is negative.
    pipe.setOutsidePart(false);
    pipe.setStartPart(false);
    pipe.setStopPart(false);
    pipe.setInsidePart(true);
    EXPECT_LT(signedVolume(*pipe.mesh()), 0.0); // faces into the pipe
}

// Revolution maps (a, b) to (0, b, a). The nodes therefore describe radius 0.5 along z at heights
// 0 and 1. One segment turned in 24 slices gives 24 × 2 = 48 triangles. Drawing the profile
// top-down must not turn the faces towards the axis point (0, 0.5, 0).
TEST(RevolutionSolid, FacesOutwardsWhicheverWayTheProfileIsDrawn)
{
    for (bool downwards : {false, true}) {
        RevolutionSolid wall; // radius 0.5, height 1: the wall of a cylinder
        std::vector<QVector3D> nodes = {{0, 0, 0.5f}, {0, 1, 0.5f}};
        if (downwards)
            std::reverse(nodes.begin(), nodes.end());
        wall.setNodes(nodes);
        wall.setSlices(24);
        const auto mesh = wall.mesh();
        EXPECT_EQ(mesh->triangleCount(), 48u);
        EXPECT_EQ(trianglesAgainstNormals(*mesh), 0);
        EXPECT_EQ(testing::trianglesFacingInwards(*mesh, {0, 0.5f, 0}), 0);
    }
}

// The five nodes close a rectangle with radius 0.2 to 0.5 and height 0 to 1. Half a turn gives π/2
// × (0.5² − 0.2²) × 1 ≈ 0.330, and the start and stop parts cap the two cut faces.
TEST(RevolutionSolid, PartialTurnIsClosedByTheProfile)
{
    RevolutionSolid ring;
    ring.setNodes({{0, 0, 0.2f}, {0, 0, 0.5f}, {0, 1, 0.5f}, {0, 1, 0.2f}, {0, 0, 0.2f}});
    ring.setSlices(64);
    ring.setStopAngle(180.0f);
    ring.setStartPart(true);
    ring.setStopPart(true);
    const double halfRing = M_PI / 2 * (0.25 - 0.04) * 1.0;
    expectSolid(*ring.mesh(), halfRing, halfRing * 0.01);
    // The turn runs from +Z towards +X: the half-ring lies at x >= 0.
    EXPECT_GE(ring.mesh()->bounds().min.x(), -1e-6f);
}

// Each patch gives a 9×9 grid of vertices. The height must reach ±1.575 × kScale, and 400 rays
// cast from two points inside the body must all be stopped by the surface.
TEST(Teapot, ClosedAroundItsInsideWithNormalsOutwards)
{
    Teapot teapot;
    const auto mesh = teapot.mesh();
    EXPECT_EQ(mesh->vertices.size(), size_t(Teapot::kPatchCount * 9 * 9));
    EXPECT_EQ(trianglesAgainstNormals(*mesh), 0);
    EXPECT_GT(signedVolume(*mesh), 0.0);
    const MeshBounds b = mesh->bounds();
    EXPECT_NEAR(b.min.y(), -1.575f * Teapot::kScale, 1e-5f);
    EXPECT_NEAR(b.max.y(), 1.575f * Teapot::kScale, 1e-5f);
    EXPECT_LT(b.min.x(), -0.7f); // the handle
    EXPECT_GT(b.max.x(), 0.8f);  // the spout
    // From inside the body no ray gets out: no gap at the lid or the bottom.
    EXPECT_EQ(raysEscaping(*mesh, {0, -0.1f, 0}, 400), 0);
    EXPECT_EQ(raysEscaping(*mesh, {0.3f, 0.08f, 0.1f}, 400), 0);
}

// The extrusion runs from the front face at z = 0 back to z = −0.15. The y bounds check that the
// capitals sit on the baseline and stay below 1.
TEST(ExtrudedText, LettersBecomeClosedSolids)
{
    ExtrudedText text;
    text.setText("HO8");
    text.setExtrusion(0.15f);
    const auto mesh = text.mesh();
    ASSERT_FALSE(mesh->triangles.empty());
    EXPECT_EQ(closedSurfaceProblem(*mesh), "");
    EXPECT_EQ(trianglesAgainstNormals(*mesh), 0);
    EXPECT_GT(signedVolume(*mesh), 0.0);
    const MeshBounds b = mesh->bounds();
    EXPECT_NEAR(b.min.z(), -0.15f, 1e-6f);
    EXPECT_NEAR(b.max.z(), 0.0f, 1e-6f);
    // Capitals stand on the baseline and are most of an em high.
    EXPECT_NEAR(b.min.y(), 0.0f, 0.05f);
    EXPECT_GT(b.max.y(), 0.5f);
    EXPECT_LT(b.max.y(), 1.0f);

    // Flat text is its front face only; no text, no mesh.
    text.setExtrusion(0.0f);
    // With zero extrusion, every vertex belongs to the front face facing +Z.
    for (const MeshVertex& v : text.mesh()->vertices)
        EXPECT_EQ(v.normal, QVector3D(0, 0, 1));
    text.setText("");
    EXPECT_TRUE(text.mesh()->isEmpty());
}

// The inner square runs the same way as the outer one. Odd-even fill cuts it out, 16 − 4 = 12;
// non-zero fill counts it twice and keeps 16. A NaN coordinate or a two-point contour gives no
// triangles.
TEST(Tessellator, FillRulesAndBadInput)
{
    const std::vector<QVector2D> outer = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<QVector2D> inner = {{1, 1}, {3, 1}, {3, 3}, {1, 3}}; // same direction
    auto area = [](const Tessellation& t) {
        double sum = 0;
        // i + 2 < size stops before an incomplete triple.
        for (size_t i = 0; i + 2 < t.triangles.size(); i += 3) {
            const QVector2D a = t.points[t.triangles[i]], b = t.points[t.triangles[i + 1]],
                            c = t.points[t.triangles[i + 2]];
            // This cross product of two edges is twice the triangle's signed area, so it is
            // positive only when the triangle is counter-clockwise.
            const double s = (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
            EXPECT_GT(s, 0.0); // counter-clockwise
            sum += s / 2;
        }
        return sum;
    };
    EXPECT_NEAR(area(tessellate({outer, inner}, FillRule::OddEvenFill)), 12.0, 1e-4);
    EXPECT_NEAR(area(tessellate({outer, inner}, FillRule::NonZeroFill)), 16.0, 1e-4);
    EXPECT_TRUE(tessellate({{{0, 0}, {1, 0}, {NAN, 1}}}, FillRule::OddEvenFill).triangles.empty());
    EXPECT_TRUE(tessellate({{{0, 0}, {1, 0}}}, FillRule::OddEvenFill).triangles.empty());
}

} // namespace
} // namespace orlanda::scene3d
