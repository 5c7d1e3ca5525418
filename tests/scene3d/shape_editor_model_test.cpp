// The shape editor without its window: opening per mode, the preview solids built from the
// profile, drawing and dragging points in the structure view, the preview commands, and OK
// writing into the scene of a 3D project.
#include "platform/scene3d/camera.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/profile_solids.h"
#include "platform/scene3d/scene_document.h"
#include "platform/scene3d/shape_editor_model.h"

#include <gtest/gtest.h>

using namespace orlanda::scene3d;

namespace {

// Profile lines are two numbers separated by a semicolon.
const QStringList kSquare{QStringLiteral("0;0"), QStringLiteral("1;0"), QStringLiteral("1;1"),
                          QStringLiteral("0;1")};

// Where a ground point shows in the structure view, in pixels from the top left.
QPoint pixelOf(const ShapeEditorModel& editor, const QVector3D& ground, const QSize& view)
{
    const Camera& camera = *editor.StructureCamera();
    // Projection times view maps the ground point into normalized device coordinates from -1 to 1.
    const QVector3D ndc = (camera.projectionMatrix(view) * camera.viewMatrix()).map(ground);
    // Pixels count down from the top, so y is flipped: ndc (0, 0) in a 400 by 300 view gives (200,
    // 150).
    return QPoint(qRound((ndc.x() + 1) / 2 * view.width()),
                  qRound(view.height() - (ndc.y() + 1) / 2 * view.height()));
}

ProfilePoint pointOf(const QString& line)
{
    // A line that fails to parse gives 1e9 for both numbers, so the nearness checks fail instead
    // of reading an empty optional.
    return ParseProfileLine(line).value_or(ProfilePoint{1e9, 1e9});
}

} // namespace

TEST(ShapeEditorModel, SquarePreviewMeshesPerSolid)
{
    const struct {
        int mode;
        size_t vertices, triangles;
    } cases[] = {
        // Four walls of four corners each (the 90-degree bends are not smoothed) and two
        // square caps.
        {ShapeEditorModel::kNewExtrusion, 4 * 4 + 2 * 4, 4 * 2 + 2 * 2},
        // Three segments: four rings of 17 outside and inside, two capping fans of 16.
        {ShapeEditorModel::kNewPipe, 2 * 4 * 17 + 2 * 18, 2 * 3 * 16 * 2 + 2 * 16},
        // A closed cylinder: three segments of two rings each; the ones on the axis keep one
        // triangle per slice.
        {ShapeEditorModel::kNewRevolution, 3 * 2 * 17, 16 + 16 * 2 + 16},
    };
    // One editor is reused and each Prepare switches the mode before the same square is loaded.
    // Worked: the pipe expects 2·4·17 + 2·18 = 172 vertices and 2·3·16·2 + 2·16 = 224 triangles,
    // the extrusion 24 and 12, the revolution 102 and 64.
    ShapeEditorModel editor;
    for (const auto& c : cases) {
        editor.Prepare(c.mode, nullptr);
        editor.LoadProfile(kSquare);
        const auto mesh = editor.PreviewSolid()->mesh();
        EXPECT_EQ(mesh->vertices.size(), c.vertices) << c.mode;
        EXPECT_EQ(mesh->triangleCount(), c.triangles) << c.mode;
        // Whatever solid the mode builds is the one shown.
        EXPECT_TRUE(editor.PreviewSolid()->isVisible());
    }
}

TEST(ShapeEditorModel, PreviewSceneHoldsTheEditorsValues)
{
    ShapeEditorModel editor;
    // These checks run before any Prepare, on the preview scene's starting values.
    EXPECT_FLOAT_EQ(editor.PreviewExtrusion()->height(), 0.2f);
    EXPECT_FLOAT_EQ(editor.PreviewExtrusion()->minSmoothAngle(), 5.0f);
    EXPECT_EQ(editor.PreviewExtrusion()->normals(), NormalsMode::Smooth);
    EXPECT_FLOAT_EQ(editor.PreviewPipe()->radius(), 0.3f);
    EXPECT_TRUE(editor.PreviewPipe()->insidePart() && editor.PreviewPipe()->startPart() &&
                editor.PreviewPipe()->stopPart());
    EXPECT_EQ(editor.PreviewCamera()->targetObject(), editor.PreviewTarget());
    EXPECT_EQ(editor.PreviewCamera()->position(), QVector3D(-5, 3, 0));
    EXPECT_FLOAT_EQ(editor.StructureCamera()->focalLength(), 70.0f);
    EXPECT_EQ(editor.Target(), nullptr); // closed

    editor.Prepare(ShapeEditorModel::kNewExtrusion, nullptr);
    // For a new extrusion the reset puts the camera at (0, 3, 5) in place of the starting (-5, 3,
    // 0).
    editor.ResetNewSolidCamera();
    EXPECT_EQ(editor.PreviewCamera()->position(), QVector3D(0, 3, 5));
    EXPECT_EQ(editor.Target(), editor.PreviewExtrusion());
    // Only the mode's own solid stays visible.
    EXPECT_FALSE(editor.PreviewPipe()->isVisible() || editor.PreviewRevolution()->isVisible());
}

TEST(ShapeEditorModel, SliderSetsTheParameterOfTheModesSolid)
{
    ShapeEditorModel editor;
    editor.SetSlider(90); // closed: no target, nothing changes
    EXPECT_FLOAT_EQ(editor.PreviewExtrusion()->height(), 0.2f);
    // SolidOfMode picks the solid each mode's slider drives, and the expected value comes from
    // SliderParameter, so only the routing is tested here, not the formula.
    for (int mode = 0; mode < 6; ++mode) {
        editor.Prepare(mode, nullptr);
        editor.SetSlider(mode * 10 + 90);
        // Slider values 90 to 140, one per mode.
        const float expected = SliderParameter(ShapeEditorModel::SolidOfMode(mode), mode * 10 + 90);
        switch (ShapeEditorModel::SolidOfMode(mode)) {
        case ProfileSolid::Extrusion:
            EXPECT_FLOAT_EQ(editor.PreviewExtrusion()->height(), expected) << mode;
            break;
        case ProfileSolid::Pipe:
            EXPECT_FLOAT_EQ(editor.PreviewPipe()->radius(), expected) << mode;
            break;
        case ProfileSolid::Revolution:
            EXPECT_FLOAT_EQ(editor.PreviewRevolution()->stopAngle(), expected) << mode;
            break;
        }
    }
}

TEST(ShapeEditorModel, ClickedPointsUseADotAndDraggedPointsTheUsersMark)
{
    ShapeEditorModel editor;
    // The user's decimal mark is a comma here.
    editor.decimalMark = QLatin1Char(',');
    editor.Prepare(ShapeEditorModel::kNewExtrusion, nullptr);
    // The ground point's x and z make the profile line and y is not used; the line is written with
    // a dot despite the comma mark.
    editor.AddPoint({0.5f, 0.0f, -0.25f});
    EXPECT_EQ(editor.Profile(), QStringList{QStringLiteral("0.5;-0.25")});

    // Through the structure view: a click where the ground point (1, 0, 0.5) shows.
    const QSize view(400, 300);
    // With point creation on, a left press in the structure view adds a point at the ground
    // position under the pointer.
    editor.SetCreatePoints(true);
    editor.StructurePress({pixelOf(editor, {1, 0, 0.5f}, view), true}, view);
    ASSERT_EQ(editor.Profile().size(), 2);
    EXPECT_FALSE(editor.Profile()[1].contains(QLatin1Char(',')));
    // 0.02 of tolerance covers rounding the click to whole pixels.
    EXPECT_NEAR(pointOf(editor.Profile()[1]).first, 1.0, 0.02);
    EXPECT_NEAR(pointOf(editor.Profile()[1]).second, 0.5, 0.02);
    // The control line and the preview contour get the new point as well.
    EXPECT_EQ(editor.ControlLine()->nodes().size(), 2u);
    EXPECT_EQ(editor.PreviewExtrusion()->contours().front().nodes.size(), 2u);

    // Dragging the first point's marker to where (-1, 0, 1) shows.
    editor.SetEditPoints(true);
    // Switching point editing on turns creation off; the two tools are not on together.
    EXPECT_FALSE(editor.CreatePoints());
    ASSERT_EQ(editor.Markers()->childCount(), 2);
    // While markers are shown, the control line's own node shapes are hidden.
    EXPECT_EQ(editor.ControlLine()->nodesAspect(), NodesAspect::None);
    // A press on the first point picks its marker, named by its index and coloured as picked.
    editor.StructurePress({pixelOf(editor, {0.5f, 0, -0.25f}, view), true}, view);
    ASSERT_NE(editor.PickedMarker(), nullptr);
    EXPECT_EQ(editor.PickedMarker()->name(), QStringLiteral("cp_0"));
    EXPECT_EQ(editor.PickedMarker()->material().front.diffuse,
              ShapeEditorModel::kPickedMarkerColor);
    // Dragging rewrites the profile line with the user's comma, unlike added points.
    editor.StructureMove({pixelOf(editor, {-1, 0, 1}, view), true}, view);
    const ProfilePoint moved = pointOf(editor.Profile()[0]);
    EXPECT_NEAR(moved.first, -1.0, 0.02);
    EXPECT_NEAR(moved.second, 1.0, 0.02);
    EXPECT_TRUE(editor.Profile()[0].contains(QLatin1Char(',')))
        << editor.Profile()[0].toStdString();
    // The control line takes the profile's first number as x and the extrusion contour takes the
    // second as y.
    EXPECT_NEAR(editor.ControlLine()->nodes()[0].x(), -1.0, 0.02);
    EXPECT_NEAR(editor.PreviewExtrusion()->contours().front().nodes[0].y(), 1.0, 0.02);

    // A right press releases both tools and removes the markers.
    editor.StructurePress({QPoint(5, 5), false, true}, view);
    EXPECT_FALSE(editor.EditPoints() || editor.CreatePoints());
    EXPECT_EQ(editor.Markers()->childCount(), 0);
    // The node shapes return once the markers are gone.
    EXPECT_EQ(editor.ControlLine()->nodesAspect(), NodesAspect::Dodecahedron);
}

TEST(ShapeEditorModel, DeletingPointsDownToAnEmptyProfile)
{
    ShapeEditorModel editor;
    editor.Prepare(ShapeEditorModel::kNewPipe, nullptr);
    // With nothing picked there is nothing to delete.
    EXPECT_FALSE(editor.DeletePickedPoint());
    editor.AddPoint({0.5f, 0, 0.5f});
    editor.SetEditPoints(true);
    const QSize view(300, 300);
    editor.StructurePress({pixelOf(editor, {0.5f, 0, 0.5f}, view), true}, view);
    // Deleting the only point empties the profile, drops the pick, and clears the pipe's nodes and
    // the markers.
    ASSERT_TRUE(editor.DeletePickedPoint());
    EXPECT_TRUE(editor.Profile().isEmpty());
    EXPECT_EQ(editor.PickedMarker(), nullptr);
    EXPECT_TRUE(editor.PreviewPipe()->nodes().empty());
    EXPECT_EQ(editor.Markers()->childCount(), 0);
    // A second delete has no pick left.
    EXPECT_FALSE(editor.DeletePickedPoint());

    SceneDocument document;
    const int objects = document.scene().objectCount();
    // An empty profile is refused without adding anything to the document.
    EXPECT_EQ(editor.ApplyShape(&document), ShapeEditorModel::ApplyResult::EmptyProfile);
    EXPECT_EQ(document.scene().objectCount(), objects);
}

TEST(ShapeEditorModel, FramesTheProfilesCentreOnTheSolidsAxes)
{
    ShapeEditorModel editor;
    editor.Prepare(ShapeEditorModel::kNewPipe, nullptr);
    // No points, nothing to frame.
    EXPECT_FALSE(editor.FrameProfile());
    // The target is moved first so the kept y value of 8 shows afterwards.
    editor.PreviewTarget()->setPosition({7, 8, 9});
    editor.LoadProfile({QStringLiteral("0;0"), QStringLiteral("2;0"), QStringLiteral("2;1"),
                        QStringLiteral("0;1")});
    const QVector3D camera = editor.PreviewCamera()->position();
    ASSERT_TRUE(editor.FrameProfile());
    // The centre (1, 0.5) on the pipe's axes: x = second, z = first, y kept.
    EXPECT_EQ(editor.PreviewTarget()->position(), QVector3D(0.5f, 8, 1));
    // Only the target moves; the camera stays where it was.
    EXPECT_EQ(editor.PreviewCamera()->position(), camera);

    // One point: aimed at it, from a distance that shows a box of a fixed size.
    editor.Prepare(ShapeEditorModel::kNewExtrusion, nullptr);
    editor.LoadProfile({QStringLiteral("3;-1")});
    ASSERT_TRUE(editor.FrameProfile());
    const QVector3D target = editor.PreviewTarget()->position();
    // The single point (3, -1) puts the target at x 3 and y -1, with z 1.
    EXPECT_EQ(target, QVector3D(3, -1, 1));
    const float distance = (editor.PreviewCamera()->position() - target).length();
    // The distance must lie between 1 and 3.
    EXPECT_GT(distance, 1.0f);
    EXPECT_LT(distance, 3.0f);
    // Points in a line enclose nothing: the middle of their bounds.
    editor.LoadProfile({QStringLiteral("0;0"), QStringLiteral("2;0")});
    ASSERT_TRUE(editor.FrameProfile());
    EXPECT_EQ(editor.PreviewTarget()->position(), QVector3D(1, 0, 1));
}

TEST(ShapeEditorModel, EditedExtrusionIsWrittenBackInPlace)
{
    SceneDocument document;
    // The cube comes first in the scene group, so the extrusion sits at index 1, and writing in
    // place must keep it there.
    document.AddPrimitive(kCubePrimitive);
    auto* extrusion = static_cast<ExtrusionSolid*>(
        document.scnObjects()->insertChild(1, std::make_unique<ExtrusionSolid>()));
    extrusion->setName(QStringLiteral("Outline"));
    extrusion->setHeight(0.4f);
    // Height 0.4 and one contour of three nodes, all with z 0.
    extrusion->setContours({ExtrusionContour{{{0, 0, 0}, {1, 0, 0}, {1, 2.5f, 0}}}});

    ShapeEditorModel editor;
    editor.decimalMark = QLatin1Char(',');
    // The object's kind overrides the mode asked for: a pipe mode opened on an extrusion becomes
    // extrusion editing, and the call returns true.
    ASSERT_TRUE(editor.Prepare(ShapeEditorModel::kNewPipe, extrusion));
    EXPECT_EQ(editor.mode(), ShapeEditorModel::kEditExtrusion);
    // With the comma mark 2.5 reads "2,5", while whole numbers show no decimals.
    EXPECT_EQ(editor.Profile(),
              (QStringList{QStringLiteral("0;0"), QStringLiteral("1;0"), QStringLiteral("1;2,5")}));
    EXPECT_EQ(editor.Target(), extrusion);
    // The loaded square and cubic interpolation replace the contour when applied.
    editor.LoadProfile(kSquare);
    editor.SetCubicInterpolation(true);
    EXPECT_EQ(editor.ApplyShape(&document), ShapeEditorModel::ApplyResult::Applied);

    EXPECT_EQ(document.scnObjects()->child(1), extrusion);
    EXPECT_EQ(extrusion->name(), QStringLiteral("Outline"));
    EXPECT_FLOAT_EQ(extrusion->height(), 0.2f); // the preview's, not the object's own
    ASSERT_EQ(extrusion->contours().size(), 1u);
    // Each square corner "x;y" becomes the node (x, y, 0).
    EXPECT_EQ(extrusion->contours()[0].nodes,
              (std::vector<QVector3D>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    EXPECT_EQ(extrusion->contours()[0].splineMode, SplineMode::CubicSpline);

    // Opened on a pipe: the profile reads z then x.
    auto* pipe =
        static_cast<PipeSolid*>(document.scnObjects()->appendChild(std::make_unique<PipeSolid>()));
    pipe->setNodes({{2, 7, 3}});
    ASSERT_TRUE(editor.Prepare(ShapeEditorModel::kNewExtrusion, pipe));
    // The pipe node (2, 7, 3) reads "3;2": z first, then x, and y is dropped.
    EXPECT_EQ(editor.Profile(), QStringList{QStringLiteral("3;2")});
    // A camera has no profile, so it cannot be opened.
    EXPECT_FALSE(editor.Prepare(ShapeEditorModel::kNewExtrusion, document.camera()));
}

TEST(ShapeEditorModel, NewSolidsAreAddedToTheActiveScene)
{
    SceneDocument document;
    ShapeEditorModel editor;
    editor.Prepare(ShapeEditorModel::kNewRevolution, nullptr);
    editor.LoadProfile(kSquare);
    // 180 on the revolution slider becomes the stop angle checked below.
    editor.SetSlider(180);
    // Without a document there is no scene to add to.
    EXPECT_EQ(editor.ApplyShape(nullptr), ShapeEditorModel::ApplyResult::No3DProject);
    ASSERT_EQ(editor.ApplyShape(&document), ShapeEditorModel::ApplyResult::Applied);
    // The editor names the new solid "Rev4" and places it in the document's scene group.
    auto* rev = qobject_cast<RevolutionSolid*>(document.FindObjectByName(QStringLiteral("Rev4")));
    ASSERT_NE(rev, nullptr);
    EXPECT_EQ(rev->parentObject(), document.scnObjects());
    EXPECT_EQ(rev->nodes(), editor.PreviewRevolution()->nodes());
    // The third corner of the square, "1;1", becomes (0, 1, 1).
    EXPECT_EQ(rev->nodes()[2], QVector3D(0, 1, 1));
    EXPECT_FLOAT_EQ(rev->stopAngle(), 180.0f);
    EXPECT_TRUE(rev->isVisible());

    // The second of a kind takes "_" and the count of top-level objects.
    const struct {
        int mode;
        const char* first;
        const char* second;
    } cases[] = {
        {ShapeEditorModel::kNewExtrusion, "Extrusion4", "Extrusion4_4"},
        {ShapeEditorModel::kNewPipe, "Pipe4", "Pipe4_6"},
    };
    for (const auto& c : cases) {
        editor.Prepare(c.mode, nullptr);
        editor.LoadProfile(kSquare);
        // Each mode is applied twice to get a name clash.
        editor.ApplyShape(&document);
        editor.ApplyShape(&document);
        EXPECT_NE(document.FindObjectByName(QLatin1String(c.first)), nullptr) << c.first;
        // From Extrusion4_4 to Pipe4_6 the count rises by two, the second extrusion and the first
        // pipe added between them.
        EXPECT_NE(document.FindObjectByName(QLatin1String(c.second)), nullptr) << c.second;
    }
    auto* extrusion =
        qobject_cast<ExtrusionSolid*>(document.FindObjectByName(QStringLiteral("Extrusion4")));
    ASSERT_NE(extrusion, nullptr);
    EXPECT_EQ(extrusion->contours().size(), 1u);
    // A new extrusion has its start, stop and outside parts on, and a new pipe keeps the preview
    // radius of 0.3 and its inside part.
    EXPECT_TRUE(extrusion->startPart() && extrusion->stopPart() && extrusion->outsidePart());
    auto* pipe = qobject_cast<PipeSolid*>(document.FindObjectByName(QStringLiteral("Pipe4")));
    ASSERT_NE(pipe, nullptr);
    EXPECT_FLOAT_EQ(pipe->radius(), 0.3f);
    EXPECT_TRUE(pipe->insidePart());
}

TEST(ShapeEditorModel, WireframeReachesTheEditedObjectAtOnce)
{
    SceneDocument document;
    auto* pipe =
        static_cast<PipeSolid*>(document.scnObjects()->appendChild(std::make_unique<PipeSolid>()));
    ShapeEditorModel editor;
    editor.SetWireframe(true); // closed: nothing
    EXPECT_EQ(pipe->material().front.polygonMode, PolygonMode::Fill);
    // Mode 0 with the pipe as target.
    editor.Prepare(0, pipe);
    editor.SetWireframe(true);
    // Both faces of the edited object switch at once, and the preview solids with them.
    EXPECT_EQ(pipe->material().front.polygonMode, PolygonMode::Lines);
    EXPECT_EQ(pipe->material().back.polygonMode, PolygonMode::Lines);
    EXPECT_EQ(editor.PreviewRevolution()->material().back.polygonMode, PolygonMode::Lines);

    // The object going away while the editor is open leaves nothing to write to.
    pipe->destroy();
    // Loading a profile after the object is gone still works, and the target reads as null.
    editor.LoadProfile(kSquare);
    EXPECT_EQ(editor.Target(), nullptr);
    // Applying still reports Applied with the target gone.
    EXPECT_EQ(editor.ApplyShape(&document), ShapeEditorModel::ApplyResult::Applied);
}

TEST(ShapeEditorModel, MouseMovesTheCamerasOfBothViews)
{
    ShapeEditorModel editor;
    editor.Prepare(ShapeEditorModel::kNewRevolution, nullptr);
    const QSize view(300, 300);
    Camera& structure = *editor.StructureCamera();
    // Ctrl with the left button pans: the pointer moving right moves the camera to +x.
    editor.StructurePress({{100, 100}, true, false, false, true}, view);
    editor.StructureMove({{180, 100}, true, false, false, true}, view);
    // 80 pixels to the right move the camera by 1 along x in this 300 by 300 view.
    EXPECT_NEAR(structure.position().x(), 1.0f, 1e-4f);
    // Alt with the right button: the pointer moving up brings the camera nearer the ground,
    // never through it.
    editor.StructurePress({{100, 100}, false, true, true}, view);
    // 97 pixels up bring y to -4.
    editor.StructureMove({{100, 3}, false, true, true}, view);
    EXPECT_NEAR(structure.position().y(), -4.0f, 1e-4f);
    editor.StructureMove({{100, -2000}, false, true, true}, view);
    // A pull far past the top still leaves the camera below 0.
    EXPECT_LT(structure.position().y(), 0.0f);

    Camera& preview = *editor.PreviewCamera();
    const QVector3D target = editor.PreviewTarget()->position();
    const float distance = (preview.position() - target).length();
    editor.PreviewPress({{100, 100}, true, false, true});
    editor.PreviewMove({{140, 70}, true, false, true}); // orbit
    // Orbiting keeps the distance to the target within 1e-3.
    EXPECT_NEAR((preview.position() - target).length(), distance, 1e-3f);
    EXPECT_NE(preview.position(), QVector3D(-5, 3, 0));
    editor.PreviewPress({{100, 100}, false, true, true});
    editor.PreviewMove({{100, 66}, false, true, true}); // 34 pixels up: 1.1 squared
    EXPECT_NEAR((preview.position() - target).length(), distance * 1.21f, 1e-3f);
    const QVector3D offset = preview.position() - editor.PreviewTarget()->position();
    editor.PreviewPress({{100, 100}, true, false, false, true});
    // 80 pixels to the left move camera and target together, so the offset between them stays
    // within 1e-4.
    editor.PreviewMove({{20, 100}, true, false, false, true}); // pan: both move alike
    EXPECT_NE(editor.PreviewTarget()->position(), target);
    const QVector3D after = preview.position() - editor.PreviewTarget()->position();
    EXPECT_NEAR((after - offset).length(), 0.0f, 1e-4f);
}
