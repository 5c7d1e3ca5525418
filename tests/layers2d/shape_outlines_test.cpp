/*
 * Tests how TLayerX shape layers build, fit, rotate and edit their outlines: ellipses, rectangles,
 * polygons, lines, and the control-point layers that move the vertices of a first contour. The
 * fixture owns an ImageViewModel and a 64 x 64 image wrapped by a PaintBuffer. Layers made through
 * Layer() join that view, as the layer counts below show, and Paint() runs their OnPaint handlers
 * in one paint of the view. Outlines are fixed-point contours, compared against Pixels(...) lists.
 */
#include "layers2d/control_points.h"
#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/shape_outlines.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"

#include "tests/support/fixed_contours.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ShapeOutlines : public ::testing::Test {
protected:
    // Creates a layer of the given kind in the fixture's view, with its location in canvas pixels.
    TLayerX* Layer(ShapeKind kind, FloatRect location)
    {
        TLayerX* layer = TLayerX::Create(view);
        layer->shapetype = kind;
        layer->SetLocation(location);
        return layer;
    }

    // One paint of the whole view.
    void Paint() { view.Paint(buffer); }

    ImageViewModel view;
    // The image must be declared before the buffer, because members are built in declaration order
    // and the buffer is constructed from the image.
    QImage image{64, 64, QImage::Format_ARGB32_Premultiplied};
    PaintBuffer buffer{image};
};

TEST_F(ShapeOutlines, EllipsePointsRunClockwiseFromTheFirstSegment)
{
    TLayerX* layer = Layer(ShapeKind::Ellipse, {0, 0, 20, 10});
    layer->seg = 4;
    BuildEllipseOutline(*layer);
    // A 20 x 10 location with four segments starts at the bottom centre (10, 10), then goes to the
    // left, top and right midpoints.
    EXPECT_EQ(layer->poly.contours[0], Pixels({{10, 10}, {0, 5}, {10, 0}, {20, 5}}));

    layer->seg = 0;
    BuildEllipseOutline(*layer);
    EXPECT_TRUE(layer->poly.IsEmpty());
    // A huge segment count is capped, giving MaxEllipseSegments points instead of a vast outline.
    layer->seg = 2'000'000'000;
    BuildEllipseOutline(*layer);
    EXPECT_EQ(layer->poly.PointCount(), MaxEllipseSegments);
}

TEST_F(ShapeOutlines, RectangleIsInsetByOnePlusPenWidthInViewPixels)
{
    TLayerX* layer = Layer(ShapeKind::Rectangle, {0, 0, 20, 10});
    BuildRectangleOutline(*layer);
    // A 20 x 10 location with the default pen is inset by 2 on each side, which matches an inset
    // of one plus a pen width of 1.
    EXPECT_EQ(layer->poly.contours[0], Pixels({{2, 2}, {18, 2}, {18, 8}, {2, 8}}));

    view.SetScale(2.0);
    view.SetOffset({5, 5});
    layer->pw = 3;
    BuildRectangleOutline(*layer);
    // At scale 2 and offset 5, the location covers view pixels (5, 5)-(45, 25); the inset of 1 + 3
    // = 4 gives (9, 9)-(41, 21).
    EXPECT_EQ(layer->poly.contours[0], Pixels({{9, 9}, {41, 9}, {41, 21}, {9, 21}}));

    layer->flattenlyrflag = true; // a pending flatten keeps the outline it painted with
    view.SetScale(1.0);
    BuildRectangleOutline(*layer);
    EXPECT_EQ(layer->poly.contours[0][0], Fixed(9, 9));
}

TEST_F(ShapeOutlines, UserDefinedOutlinesAreRefittedUnlessBeingEdited)
{
    // Rectangles, ellipses and polygons all keep a user-drawn outline while it is being edited;
    // once editing stops, structchanged makes the paint refit it.
    for (ShapeKind kind : {ShapeKind::Rectangle, ShapeKind::Ellipse, ShapeKind::Poly}) {
        TLayerX* layer = Layer(kind, {10, 10, 30, 20});
        layer->structchanged = true;
        layer->poly.contours[0] = Pixels({{0, 0}, {4, 0}, {2, 2}});
        layer->editingstructure = true;
        PaintHandlerForKind(kind)(*layer, buffer);
        EXPECT_EQ(layer->poly.contours[0], Pixels({{0, 0}, {4, 0}, {2, 2}})) << int(kind);
        layer->editingstructure = false;
        PaintHandlerForKind(kind)(*layer, buffer);
        // The contour's bounds (0, 0)-(4, 2) are scaled by 5 in both axes onto (10, 10)-(30, 20),
        // so (2, 2) becomes (20, 20).
        EXPECT_EQ(layer->poly.contours[0], Pixels({{10, 10}, {30, 10}, {20, 20}})) << int(kind);
    }
}

TEST_F(ShapeOutlines, FitLeavesTinyLocationsAndFlatContoursAlone)
{
    const struct {
        FloatRect location;
        FixedContour contour;
        FixedContour expected;
    } cases[] = {
        // Under 2 pixels wide or high after rounding: unchanged.
        {{10, 10, 11.4, 30}, Pixels({{0, 0}, {4, 0}, {2, 2}}), Pixels({{0, 0}, {4, 0}, {2, 2}})},
        {{10, 10, 30, 11}, Pixels({{0, 0}, {4, 0}, {2, 2}}), Pixels({{0, 0}, {4, 0}, {2, 2}})},
        // A contour of zero height cannot be scaled: unchanged.
        {{10, 10, 30, 30}, Pixels({{0, 5}, {4, 5}}), Pixels({{0, 5}, {4, 5}})},
        // Rounded location (10, 10, 12, 12): exactly 2 pixels fits.
        {{9.6, 10, 12.4, 12},
         Pixels({{0, 0}, {4, 0}, {2, 2}}),
         Pixels({{10, 10}, {12, 10}, {11, 12}})},
    };
    for (const auto& c : cases) {
        TLayerX* layer = Layer(ShapeKind::Poly, c.location);
        layer->poly.contours[0] = c.contour;
        FitOutlineToLocation(*layer);
        EXPECT_EQ(layer->poly.contours[0], c.expected);
    }
}

TEST_F(ShapeOutlines, FitScalesEveryContourSeparately)
{
    TLayerX* layer = Layer(ShapeKind::Poly, {0, 0, 10, 10});
    layer->poly.contours = {Pixels({{0, 0}, {2, 0}, {2, 2}}), Pixels({{50, 50}, {60, 60}})};
    FitOutlineToLocation(*layer);
    EXPECT_EQ(layer->poly.contours[0], Pixels({{0, 0}, {10, 0}, {10, 10}}));
    // Each contour is scaled from its own bounds, not from their union, so (50, 50)-(60, 60) also
    // fills the 10 x 10 location.
    EXPECT_EQ(layer->poly.contours[1], Pixels({{0, 0}, {10, 10}}));
}

// The polygon tool adds points in view coordinates and asks for the location after each one.
TEST_F(ShapeOutlines, PolygonDrawnRightToLeftKeepsItsShape)
{
    view.SetScale(4.0);
    view.SetOffset({20, 10});
    // Canvas points come from view points as (view - offset) / scale, so view (40, 30) maps to
    // canvas (5, 5).
    TLayerX* layer = Layer(ShapeKind::Poly, {0, 0, 32, 32});
    layer->structchanged = true;
    layer->editingstructure = true;
    layer->poly.Clear();
    for (const auto& [x, y] : {std::pair{100, 30}, {60, 70}, {40, 30}}) {
        layer->poly.Add(Fixed(x, y));
        LocationFromOutline(*layer);
    }
    // Bounds (40, 30)-(100, 70) in view pixels, mapped back to canvas pixels.
    EXPECT_EQ(layer->Location(), (FloatRect{5, 5, 20, 15}));
    EXPECT_DOUBLE_EQ(layer->Location().Width(), 60 / 4.0);

    const FixedContour drawn = layer->poly.contours[0];
    layer->editingstructure = false;
    buffer.SetMapping(view.Mapping()); // a paint of this view
    PaintHandlerForKind(ShapeKind::Poly)(*layer, buffer);
    // The buffer uses the view's mapping, so refitting onto the location maps back to the same
    // view pixels the tool drew.
    EXPECT_EQ(layer->poly.contours[0], drawn) << "finishing refits the outline onto itself";
}

TEST_F(ShapeOutlines, PolygonWithOpt2FlagPaintsNothing)
{
    TLayerX* layer = Layer(ShapeKind::Poly, {0, 0, 10, 10});
    layer->opt2_flag = 1;
    // A non-zero opt2_flag makes the builder report that there is nothing to paint.
    EXPECT_FALSE(BuildPolygonOutline(*layer));
    layer->opt2_flag = 0;
    EXPECT_TRUE(BuildPolygonOutline(*layer));
}

TEST_F(ShapeOutlines, RotationTurnsClockwiseAboutTheLocationCentre)
{
    TLayerX* layer = Layer(ShapeKind::Poly, {0, 0, 40, 40});
    layer->poly.contours[0] = Pixels({{30, 20}, {20, 20}, {20, 0}});
    layer->frotationangle = 90;
    RotateOutline(*layer);
    // About the centre (20, 20), a 90-degree clockwise turn in screen coordinates takes the offset
    // (10, 0) to (0, 10), so (30, 20) becomes (20, 30).
    EXPECT_EQ(layer->poly.contours[0], Pixels({{20, 30}, {20, 20}, {40, 20}}));
}

TEST_F(ShapeOutlines, RectanglesRotateFromAFreshOutlineAtEveryPaint)
{
    TLayerX* layer = Layer(ShapeKind::Rectangle, {0, 0, 20, 20});
    layer->pw = 0;
    layer->OnPaint = PaintHandlerForKind(ShapeKind::Rectangle);
    Paint();
    // The first paint stores the basic outline in bsc_polyinfo and sets layerbsc_struct_flag to 1;
    // with pen width 0, the inset is 1.
    EXPECT_EQ(layer->layerbsc_struct_flag, 1);
    EXPECT_EQ(layer->bsc_polyinfo.contours[0], Pixels({{1, 1}, {19, 1}, {19, 19}, {1, 19}}));

    layer->frotationangle = 90;
    Paint();
    Paint();
    // Each paint rotates the stored basic outline again instead of the previous result; (1, 1)
    // turned about (10, 10) lands on (19, 1).
    EXPECT_EQ(layer->poly.contours[0], Pixels({{19, 1}, {19, 19}, {1, 19}, {1, 1}}))
        << "turned once, not twice";

    layer->layerbsc_struct_flag = 0; // a new basic outline resets the angle
    Paint();
    EXPECT_EQ(layer->frotationangle, 0.0f);
}

TEST_F(ShapeOutlines, UserDefinedOutlinesRotateFromTheBasicOutlineWithOptFlag)
{
    TLayerX* layer = Layer(ShapeKind::Poly, {0, 0, 40, 40});
    layer->OnPaint = PaintHandlerForKind(ShapeKind::Poly);
    layer->structchanged = true;
    layer->poly.contours[0] = Pixels({{20, 0}, {40, 40}, {0, 40}});
    Paint(); // takes the basic outline
    layer->frotationangle = 90;
    Paint();
    // The first paint with structchanged set has taken the basic outline; without opt_flag, a set
    // angle changes nothing.
    EXPECT_EQ(layer->poly.contours[0], Pixels({{20, 0}, {40, 40}, {0, 40}}))
        << "structchanged: no rotation without opt_flag";
    layer->opt_flag = 1;
    Paint();
    Paint();
    // With opt_flag set, two paints still give a single quarter turn of the basic outline: (20, 0)
    // becomes (40, 20).
    EXPECT_EQ(layer->poly.contours[0], Pixels({{40, 20}, {0, 40}, {0, 0}}));
}

TEST_F(ShapeOutlines, LineOutlineFollowsThePressAndMousePoints)
{
    const struct {
        QPoint down, move;
        int width;
        FixedContour expected;
    } cases[] = {
        // Left to right, horizontal: phi = 45 degrees.
        {{0, 0},
         {10, 0},
         4,
         Pixels({{0, 0}, {0 + 2.8284, -2.8284}, {10, 0}, {10 - 2.8284, 2.8284}})},
        // Right to left: base 135 degrees.
        {{10, 0},
         {0, 0},
         4,
         Pixels({{10, 0}, {10 - 2.8284, 2.8284}, {0, 0}, {0 + 2.8284, -2.8284}})},
        // Vertical upward (Dy > My): the arctangent is +90 degrees.
        {{0, 10}, {0, 0}, 2, Pixels({{0, 10}, {1.4142, 10 + 1.4142}, {0, 0}, {-1.4142, -1.4142}})},
    };
    for (const auto& c : cases) {
        const FixedContour got = LineOutline(c.down, c.move, c.width);
        ASSERT_EQ(got.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            // The tolerance of 16 is in raw fixed-point units and absorbs the four-decimal
            // rounding of the expected values.
            EXPECT_NEAR(got[i].X, c.expected[i].X, 16) << i;
            EXPECT_NEAR(got[i].Y, c.expected[i].Y, 16) << i;
        }
    }
}

TEST_F(ShapeOutlines, LineIsRebuiltOnlyWhileTheToolDraws)
{
    TLayerX* line = Layer(ShapeKind::Line, {0, 0, 32, 32});
    line->editingstructure = true;
    // The values follow the order of the LineOutline call below: tool active, press point, move
    // point and width.
    LineToolState tool{true, {2, 2}, {20, 2}, 6, false};
    BuildLineOutline(*line, tool);
    EXPECT_EQ(line->poly.contours[0], LineOutline({2, 2}, {20, 2}, 6));

    tool.lineToolActive = false;
    tool.movePoint = {30, 30};
    BuildLineOutline(*line, tool);
    EXPECT_EQ(line->poly.contours[0], LineOutline({2, 2}, {20, 2}, 6)) << "kept";

    line->editingstructure = false;
    // Once editing stops, the line's outline is fitted to its (0, 0)-(32, 32) location instead of
    // following the tool.
    BuildLineOutline(*line, tool);
    const FixedRect fitted = line->poly.BoundsRect();
    EXPECT_EQ(fitted.Left, 0);
    EXPECT_EQ(fitted.Top, 0);
    EXPECT_NEAR(fitted.Right, Fixed(32.0), 16);
    EXPECT_NEAR(fitted.Bottom, Fixed(32.0), 16);
}

TEST_F(ShapeOutlines, LineRotatedInTheDialogDoesNotAccumulate)
{
    TLayerX* line = Layer(ShapeKind::Line, {0, 0, 40, 40});
    line->poly.contours[0] = Pixels({{0, 20}, {40, 20}, {40, 24}, {0, 24}});
    LineToolState tool;
    // The handler reads the tool through this lambda at every paint, so later changes to tool take
    // effect.
    line->OnPaint = LinePaintHandler([&] { return tool; });
    Paint(); // fitted, basic outline taken
    const FixedContour fitted = line->poly.contours[0];

    tool.rotationDialogOpen = true;
    line->frotationangle = 90;
    Paint();
    const FixedContour once = line->poly.contours[0];
    // While the rotation dialog is open, every paint rotates from the stored basic outline, so
    // repeated paints give the same contour.
    Paint();
    Paint();
    EXPECT_EQ(line->poly.contours[0], once);
    EXPECT_NE(once, fitted);
}

TEST_F(ShapeOutlines, ControlPointsFollowTheFirstContour)
{
    TLayerX* owner = Layer(ShapeKind::Poly, {0, 0, 40, 40});
    owner->fwidth2d = owner->fheight2d = 40;
    owner->poly.contours[0] = Pixels({{10.4, 10.6}, {30, 10}, {20, 30}});
    owner->poly.NewLine();
    owner->poly.Add(Fixed(1, 1)); // other contours get no control points
    // Only the three vertices of the first contour get control points, which adds three layers to
    // the view for four in all.
    const std::vector<TLayerX*> points = CreateControlPoints(*owner, 0x00FF00, 0x0000FF);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(view.Layers().Count(), 4);
    TLayerX* first = points[0];
    EXPECT_EQ(first->layername, "RectLayer0");
    EXPECT_EQ(points[2]->layername, "RectLayer2");
    EXPECT_EQ(first->shapetype, ShapeKind::CtrlPoint);
    // (10.4, 10.6) rounds to (10, 11), and the control point takes a 10 x 10 location centred
    // there.
    EXPECT_EQ(first->Location(), (FloatRect{5, 6, 15, 16}));
    EXPECT_FALSE(first->Scaled());
    EXPECT_TRUE(first->MouseEvents());
    EXPECT_EQ(first->bc, 0x00FF00);
    EXPECT_EQ(first->aedgecolor, 0x0000FF);
    EXPECT_FALSE(first->useoutlinepoly);
    EXPECT_TRUE(first->arenderedge);
    EXPECT_FALSE(first->fantialiased);
    EXPECT_EQ(first->ownerLayer, owner);
    EXPECT_EQ(points[1]->ctrlselfid, 1);
    EXPECT_EQ(first->Tag, 1);
    EXPECT_EQ(first->fwidth2d, 40);

    view.SetScale(3.0); // control points do not follow the zoom
    Paint();
    // The control point is unscaled, so at zoom 3 its location is still inset by 2, as a rectangle
    // is at scale 1.
    EXPECT_EQ(first->poly.contours[0], Pixels({{7, 8}, {13, 8}, {13, 14}, {7, 14}}))
        << "a 6 by 6 square with the default pen width";
}

TEST_F(ShapeOutlines, DraggingAControlPointMovesOnlyItsVertex)
{
    TLayerX* owner = Layer(ShapeKind::Poly, {0, 0, 40, 40});
    owner->poly.contours[0] = Pixels({{10, 10}, {30, 10}, {20, 30}});
    const std::vector<TLayerX*> points = CreateControlPoints(*owner, clWhite, clBlack);
    DragControlPoint(*points[2], {20, 50});
    // Only vertex 2 moves; the owner is marked structchanged, its location is refitted to the new
    // bounds, and the control point is re-centred on the new vertex.
    EXPECT_EQ(owner->poly.contours[0], Pixels({{10, 10}, {30, 10}, {20, 50}}));
    EXPECT_TRUE(owner->structchanged);
    EXPECT_EQ(owner->Location(), (FloatRect{10, 10, 30, 50}));
    EXPECT_EQ(points[2]->Location(), (FloatRect{15, 45, 25, 55}));

    owner->poly.Clear(); // a vertex that is gone: nothing happens
    DragControlPoint(*points[2], {0, 0});
    EXPECT_TRUE(owner->poly.IsEmpty());
    owner->Free();
    DragControlPoint(*points[0], {0, 0}); // the owner is gone
    // With its owner freed, the drag leaves the control point where it was.
    EXPECT_EQ(points[0]->Location(), (FloatRect{5, 5, 15, 15}));
}

// A project's own mapping is 1:1; the window that drags shows it zoomed and scrolled.
TEST_F(ShapeOutlines, DraggedVertexMapsBackWithTheDraggingViewsZoom)
{
    TLayerX* owner = Layer(ShapeKind::Poly, {0, 0, 40, 40});
    owner->poly.contours[0] = Pixels({{40, 30}, {120, 30}, {80, 110}});
    const std::vector<TLayerX*> points = CreateControlPoints(*owner, clWhite, clBlack);
    // The new vertex maps to canvas ((80 - 20) / 4, (150 - 10) / 4) = (15, 35); the bounds (40,
    // 30)-(120, 150) map back to (5, 5)-(25, 35).
    DragControlPoint(*points[2], {80, 150}, ViewMapping{4.0, QPointF(20, 10)});
    EXPECT_EQ(owner->Location(), (FloatRect{5, 5, 25, 35}));
    EXPECT_DOUBLE_EQ(view.Scale(), 1.0);
}

TEST_F(ShapeOutlines, DeleteControlPointsFreesOnlyControlPoints)
{
    TLayerX* owner = Layer(ShapeKind::Poly, {0, 0, 40, 40});
    owner->poly.contours[0] = Pixels({{10, 10}, {30, 10}, {20, 30}});
    CreateControlPoints(*owner, clWhite, clBlack);
    TLayerX* above = Layer(ShapeKind::Rectangle, {0, 0, 4, 4});
    DeleteControlPoints(view);
    // The three control layers are removed, and the owner and the later rectangle keep their
    // order.
    ASSERT_EQ(view.Layers().Count(), 2);
    EXPECT_EQ(view.Layers()[0], owner);
    EXPECT_EQ(view.Layers()[1], above);
}

} // namespace
