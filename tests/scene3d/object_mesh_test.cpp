// Mesh generation of every object kind with its default parameters: counts, bounds,
// closed surfaces and outward normals.

#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/object_factory.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/round_objects.h"
#include "tests/scene3d/mesh_checks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orlanda::scene3d {
namespace {

using testing::badNormals;
using testing::closedSurfaceProblem;
using testing::signedVolume;
using testing::trianglesAgainstNormals;
using testing::trianglesFacingInwards;

// Closed: a watertight surface. Overlapping: solid parts that overlap (faces outwards,
// encloses volume, but parts are not stitched together). Open: flat, facing +Z.
enum Shape { Closed, ClosedConvex, Overlapping, Open, LinesOnly };

// One row of the parameterised test: the expected counts and bounds of an object kind's default
// mesh, and the shape that decides which surface checks apply.
struct KindCase {
    ObjectKind kind;
    size_t vertices;
    size_t triangles;
    size_t lines;
    QVector3D min, max;
    Shape shape;
    float boundsTolerance = 1e-5f; // tessellations that miss the true extremes need more
};

// Lets gtest name each case by its kind in test names and failure messages, instead of printing
// raw bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << kindName(c.kind).toStdString();
}

class DefaultMeshTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(DefaultMeshTest, CountsBoundsAndOrientation)
{
    const KindCase& c = GetParam();
    std::unique_ptr<SceneObject> object = createObject(c.kind);
    ASSERT_TRUE(object);
    const std::shared_ptr<const Mesh> mesh = object->mesh();

    EXPECT_EQ(mesh->vertices.size(), c.vertices);
    EXPECT_EQ(mesh->triangleCount(), c.triangles);
    EXPECT_EQ(mesh->lineCount(), c.lines);
    const MeshBounds bounds = mesh->bounds();
    ASSERT_FALSE(bounds.empty);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.min[axis], c.min[axis], c.boundsTolerance) << "axis " << axis;
        EXPECT_NEAR(bounds.max[axis], c.max[axis], c.boundsTolerance) << "axis " << axis;
    }
    // The estimate must be an upper bound on the vertex count.
    EXPECT_LE(qint64(mesh->vertices.size()), object->meshSizeEstimate());

    // Line-only meshes have no triangles, so the normal and winding checks below would tell
    // nothing about them.
    if (c.shape == LinesOnly)
        return;
    EXPECT_EQ(badNormals(*mesh), 0);
    EXPECT_EQ(trianglesAgainstNormals(*mesh), 0);
    switch (c.shape) {
    case ClosedConvex:
        EXPECT_EQ(trianglesFacingInwards(*mesh, bounds.center()), 0);
        // Convex shapes must also pass every check of a closed surface.
        [[fallthrough]];
    case Closed:
        EXPECT_EQ(closedSurfaceProblem(*mesh), "");
        EXPECT_GT(signedVolume(*mesh), 0.0);
        break;
    // Parts that overlap leave edges unmatched, so only the enclosed volume is checked.
    case Overlapping:
        EXPECT_GT(signedVolume(*mesh), 0.0);
        break;
    case Open:
        // Flat shapes lie in the XY plane, so every normal must be exactly +Z.
        for (const MeshVertex& v : mesh->vertices)
            EXPECT_EQ(v.normal, QVector3D(0, 0, 1));
        break;
    case LinesOnly:
        break;
    }
}

// The expected counts follow the default tessellation. For the sphere, 17 × 17 vertices and 2 × 16
// × 15 triangles equal 2 × 16 × 16 minus one triangle per slice at each pole. The grid uses two
// vertices per line, 84 for 42, and the dummy's 12 cube edges use 24.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, DefaultMeshTest,
    ::testing::Values(
        KindCase{ObjectKind::Cube, 24, 12, 0, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, ClosedConvex},
        KindCase{ObjectKind::Sphere,
                 17 * 17,
                 2 * 16 * 15,
                 0,
                 {-0.5, -0.5, -0.5},
                 {0.5, 0.5, 0.5},
                 ClosedConvex},
        KindCase{ObjectKind::Plane, 4, 2, 0, {-0.5, -0.5, 0}, {0.5, 0.5, 0}, Open},
        // Two loops of 16 slices: a fan round the centre, then a ring of quads.
        KindCase{ObjectKind::Disk, 3 * 17, 16 + 32, 0, {-0.5, -0.5, 0}, {0.5, 0.5, 0}, Open},
        KindCase{ObjectKind::Torus,
                 26 * 16,
                 2 * 25 * 15,
                 0,
                 {-0.5, -0.5, -0.1},
                 {0.5, 0.5, 0.1},
                 Closed,
                 5e-3f},
        KindCase{ObjectKind::Cylinder,
                 5 * 17 + 2 * 34,
                 2 * 16 * 4 + 2 * 16,
                 0,
                 {-0.5, -0.5, -0.5},
                 {0.5, 0.5, 0.5},
                 ClosedConvex},
        // The stack at the apex has one triangle per slice.
        KindCase{ObjectKind::Cone,
                 5 * 17 + 34,
                 16 * 7 + 16,
                 0,
                 {-0.5, -0.5, -0.5},
                 {0.5, 0.5, 0.5},
                 ClosedConvex},
        KindCase{ObjectKind::Tube, 4 * 34, 4 * 32, 0, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, Closed},
        // Rod from z -0.5 to 0 with its end cap, head from 0 to 0.5 with its base.
        KindCase{ObjectKind::ArrowLine,
                 85 + 34 + 85 + 34,
                 128 + 16 + 112 + 16,
                 0,
                 {-0.2, -0.2, -0.5},
                 {0.2, 0.2, 0.5},
                 Overlapping},
        KindCase{ObjectKind::Grid, 84, 0, 42, {-1, 0, -1}, {1, 0, 1}, LinesOnly},
        KindCase{ObjectKind::Dummy, 24, 0, 12, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, LinesOnly}));

TEST(DodecahedronMesh, IsClosedWithTwelveRegularFaces)
{
    Dodecahedron d;
    auto mesh = d.mesh();
    // Twelve pentagons with five unshared corners each give 60 vertices, and three triangles per
    // pentagon give 36.
    EXPECT_EQ(mesh->vertices.size(), 60u);
    EXPECT_EQ(mesh->triangleCount(), 36u);
    EXPECT_EQ(closedSurfaceProblem(*mesh), "");
    EXPECT_EQ(trianglesFacingInwards(*mesh, {}), 0);
    EXPECT_EQ(trianglesAgainstNormals(*mesh), 0);
    // Every corner lies at the same distance from the origin, as on the circumscribed sphere of a
    // regular dodecahedron centred there.
    for (const MeshVertex& v : mesh->vertices)
        EXPECT_NEAR(v.position.length(), Dodecahedron::kCircumradius, 1e-5f);
    // Pentagons, not triangles, in the wire frame: 30 edges.
    EXPECT_EQ(mesh->wireEdges.size(), 60u);
}

TEST(ArrowLineMesh, BothHeadsMeetWithoutRodWhenTheyFillTheHeight)
{
    // The axis sign's Y arrow: height 1 with two heads of 0.5.
    ArrowLine arrow;
    arrow.setBottomArrowPart(true);
    auto mesh = arrow.mesh();
    const MeshBounds b = mesh->bounds();
    EXPECT_NEAR(b.min.z(), -0.5f, 1e-6f);
    EXPECT_NEAR(b.max.z(), 0.5f, 1e-6f);
    // Two heads, each with 112 side triangles and a 16-triangle base as in the default arrow case,
    // and no rod triangles between them.
    EXPECT_EQ(mesh->triangleCount(), 2u * (112 + 16));
    EXPECT_EQ(trianglesAgainstNormals(*mesh), 0);
    EXPECT_GT(signedVolume(*mesh), 0.0);
}

TEST(WireEdges, OutlineFlatFacesWithoutDiagonals)
{
    Cube cube;
    // wireEdges holds two indices per edge. The cube's 12 edges give 24 entries and the plane's 4
    // outline edges give 8, so the diagonals splitting each quad are left out.
    EXPECT_EQ(cube.mesh()->wireEdges.size(), 2u * 12);
    Plane plane;
    EXPECT_EQ(plane.mesh()->wireEdges.size(), 2u * 4);
}

TEST(MeshCache, RebuiltOnlyAfterAShapeChange)
{
    Sphere sphere;
    const auto first = sphere.mesh();
    // The same shared pointer comes back as long as nothing that shapes the mesh has changed.
    EXPECT_EQ(sphere.mesh(), first);
    sphere.setPosition({1, 2, 3}); // moves, does not reshape
    EXPECT_EQ(sphere.mesh(), first);
    sphere.setSlices(8);
    const auto second = sphere.mesh();
    // A new serial marks the rebuilt mesh. Eight slices give 8 + 1 = 9 in place of 17 in the first
    // factor, and the second factor of 17 stays.
    EXPECT_NE(second->serial, first->serial);
    EXPECT_EQ(second->vertices.size(), 9u * 17);
}

TEST(ParameterBounds, HostileValuesAreClamped)
{
    Sphere sphere;
    sphere.setSlices(1 << 30);
    sphere.setStacks(-5);
    // Out-of-range values are clamped rather than refused: slices down to kMaxSlices, stacks up to
    // 2, and a negative radius to 0.
    EXPECT_EQ(sphere.slices(), kMaxSlices);
    EXPECT_EQ(sphere.stacks(), 2);
    sphere.setRadius(-1.0f);
    EXPECT_EQ(sphere.radius(), 0.0f);

    XYZGrid grid;
    grid.setXStep(1e-9f);
    grid.setXMin(-1e9f);
    grid.setXMax(1e9f);
    // A step of 1e-9 over a range of 2e9 would ask for about 2e18 values; the count is capped at
    // kMaxValuesPerAxis instead.
    EXPECT_EQ(grid.axisValues(0).size(), size_t(XYZGrid::kMaxValuesPerAxis));
    EXPECT_LE(grid.mesh()->vertices.size(), size_t(2 * 2 * XYZGrid::kMaxValuesPerAxis * 21));
}

TEST(GridMesh, GroundPlaneOfTheNewProject)
{
    XYZGrid grid;
    grid.setXMin(-10);
    grid.setXMax(10);
    grid.setXStep(0.5f);
    grid.setZMin(-10);
    grid.setZMax(10);
    grid.setZStep(0.5f);
    auto mesh = grid.mesh();
    // From -10 to 10 in steps of 0.5 there are 41 values per axis, so 41 lines run along each of
    // the two axes, 82 in all.
    EXPECT_EQ(mesh->lineCount(), 41u * 2);
    for (const MeshVertex& v : mesh->vertices)
        EXPECT_EQ(v.position.y(), 0.0f);
    EXPECT_EQ(mesh->bounds().min, QVector3D(-10, 0, -10));
    EXPECT_EQ(mesh->bounds().max, QVector3D(10, 0, 10));
}

TEST(LinesMesh, SegmentsThroughNodesAndMarksAtThem)
{
    Lines lines;
    lines.setNodes({{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    lines.setNodesAspect(NodesAspect::None);
    // Three nodes joined in order give two segments.
    EXPECT_EQ(lines.mesh()->lineCount(), 2u);
    EXPECT_EQ(lines.mesh()->triangleCount(), 0u);

    lines.setNodesAspect(NodesAspect::Cube);
    // Cube marks add one 12-triangle cube per node: 3 × 12.
    EXPECT_EQ(lines.mesh()->triangleCount(), 3u * 12);

    lines.setNodesAspect(NodesAspect::None);
    lines.setSplineMode(SplineMode::CubicSpline);
    lines.setDivision(10);
    auto curved = lines.mesh();
    // Ten divisions for each of the two spans give 20 segments.
    EXPECT_EQ(curved->lineCount(), 20u);
    // The curve passes through the middle node.
    bool throughMiddle = false;
    for (const MeshVertex& v : curved->vertices)
        throughMiddle |= v.position == QVector3D(0, 1, 0);
    EXPECT_TRUE(throughMiddle);

    lines.setNodeColor({1, 0, 0, 1});
    // The node colour shows up as the front diffuse of the resolved material.
    EXPECT_EQ(lines.resolvedMaterial().material->front.diffuse, QVector4D(1, 0, 0, 1));
}

} // namespace
} // namespace orlanda::scene3d
