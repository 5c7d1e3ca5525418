// The drawing tools and the mouse on the 2D window's view, driven as a user drives them:
// buttons clicked by objectName, presses and drags on the view.
#include "editor2d/command_pages.h"
#include "editor2d/selection_frame.h"
#include "editor2d/tool_controller.h"
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/spin_edit.h"
#include "tests/editor2d/studio_fixture.h"
#include "tests/editor2d/view_mouse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

// Each test starts from a new 32x32 document. Canvas pixel positions are passed through at(), and
// presses, drags and clicks go to that document's view.
class DrawingToolsTest : public StudioFixture, public ViewMouse {
protected:
    void SetUp() override
    {
        form = quickNew(QStringLiteral("32x32"));
        ASSERT_NE(form, nullptr);
        view = form->Image321();
    }

    // ASSERT_* cannot be used in a function that returns a value, so a missing child is reported
    // with EXPECT and its name, and null is returned.
    template <typename T = QToolButton> T* find(const char* name)
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Looking the child up as QAbstractButton lets tool buttons and push buttons alike be clicked
    // by name.
    void click(const char* name) { find<QAbstractButton>(name)->click(); }

    // The control-point layers are gathered in the project's layer order, so an index like
    // points[1] below refers to that order.
    std::vector<TLayerX*> controlPoints() const
    {
        std::vector<TLayerX*> points;
        for (TLayerX* layer : form->Project().Layers())
            if (layer->shapetype == ShapeKind::CtrlPoint)
                points.push_back(layer);
        return points;
    }
    bool drawingToolsShown() const
    {
        // The result is true only when all six named buttons are visible; the polygon, line and
        // structure modes are expected to hide them.
        for (const char* name : {"LMDSpeedButton1", "LMDSpeedButton2", "LMDSpeedButton3",
                                 "LMDSpeedButton4", "LMDSpeedButton9", "LMDSpeedButton6"})
            if (!form->findChild<QWidget*>(name)->isVisible())
                return false;
        return true;
    }

    TForm2d* form = nullptr;
};

TEST_F(DrawingToolsTest, EllipseIsCentredOnTheCanvasAndNamedByTheLayerCount)
{
    click("LMDSpeedButton3");
    TLayerX* first = form->SelectedLayer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->shapetype, ShapeKind::Ellipse);
    // A 16 by 16 box from 8 to 24 is centred on the 32 by 32 canvas.
    EXPECT_EQ(first->Location(), (FloatRect{8, 8, 24, 24}));
    EXPECT_EQ(first->layername, QStringLiteral("Ellipse Layer2")) << "grid and the new layer";
    EXPECT_TRUE(first->fantialiased);
    click("LMDSpeedButton3");
    EXPECT_EQ(form->SelectedLayer()->layername, QStringLiteral("Ellipse Layer4"))
        << "the selection frame counts once it exists";
    // After a shape is created, LMDSpeedButton1 is expected to be checked again.
    click("LMDSpeedButton4");
    EXPECT_EQ(form->SelectedLayer()->layername, QStringLiteral("Rect Layer5"));
    EXPECT_EQ(form->SelectedLayer()->Tag, 1);
    EXPECT_TRUE(find("LMDSpeedButton1")->isChecked());
}

// At 2500 % the canvas is larger than the view, so the view can be scrolled to the far right and
// top. The new rectangle must then be centred on the canvas pixel under the viewport's centre.
TEST_F(DrawingToolsTest, RectangleIsCentredOnTheVisibleAreaOfAScrolledView)
{
    form->SetZoom(2500);
    QCoreApplication::processEvents();
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    view->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    click("LMDSpeedButton4");
    const QRectF canvas = view->GetBitmapRect();
    const QPointF middle = QRectF(view->GetViewportRect()).center();
    // The viewport centre is converted to a canvas pixel: with the centre at x 400, the canvas
    // left edge at -300 and a scale of 25, (400 + 300) / 25 gives 28.
    const int cx = int((middle.x() - canvas.left()) / view->Scale());
    const int cy = int((middle.y() - canvas.top()) / view->Scale());
    ASSERT_GT(cx, 16) << "scrolled right";
    ASSERT_LT(cy, 16) << "scrolled to the top";
    EXPECT_EQ(form->SelectedLayer()->Location(),
              (FloatRect{cx - 8.0, cy - 8.0, cx + 8.0, cy + 8.0}));
    // The ellipse is expected to stay centred on the canvas even when scrolled, unlike the
    // rectangle.
    click("LMDSpeedButton3");
    EXPECT_EQ(form->SelectedLayer()->Location(), (FloatRect{8, 8, 24, 24}));
}

TEST_F(DrawingToolsTest, PolygonFromThreePressesAndARightPress)
{
    form->SetZoom(400);
    QCoreApplication::processEvents();
    click("LMDSpeedButton7");
    EXPECT_FALSE(drawingToolsShown());
    EXPECT_TRUE(find<QLabel>("DisplayOutText")->isVisible());
    EXPECT_EQ(find<QLabel>("DisplayOutText")->text(),
              QStringLiteral("Click the right mouse button to finish a polygon"));
    EXPECT_FALSE(find<QPushButton>("LMDSpeedButton5")->isEnabled());
    TLayerX* polygon = form->Tools().StructureLayer;
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->layername, QStringLiteral("Polygon_Layer2"));

    // Each left press adds one vertex; the right press only finishes the polygon, which is why
    // three vertices remain.
    clickAt(at(4, 6));
    clickAt(at(20, 2));
    clickAt(at(12, 25));
    // The right press is at (30, 30), yet the bounds below stop at 20.5 and 25.5, so its position
    // adds nothing to the outline.
    clickAt(at(30, 30), Qt::RightButton);
    EXPECT_EQ(polygon->poly.FirstContour().size(), 3u);
    // Each press landed at the middle of its canvas pixel: the bounds round to whole pixels
    // from the view at 400 %.
    const FloatRect r = polygon->Location();
    EXPECT_NEAR(r.Left, 4.5, 0.26);
    EXPECT_NEAR(r.Top, 2.5, 0.26);
    EXPECT_NEAR(r.Right, 20.5, 0.26);
    EXPECT_NEAR(r.Bottom, 25.5, 0.26);
    EXPECT_FALSE(polygon->editingstructure);
    EXPECT_EQ(form->Tools().StructureLayer, nullptr);
    EXPECT_FALSE(form->Tools().PolygonToolActive);
    EXPECT_TRUE(drawingToolsShown());
    EXPECT_FALSE(find("LMDSpeedButton7")->isChecked());
    EXPECT_FALSE(find<QLabel>("DisplayOutText")->isVisible());
    EXPECT_EQ(form->SelectedLayer(), nullptr);
}

TEST_F(DrawingToolsTest, PressesOnOtherLayersDuringPolygonDrawingSelectNothing)
{
    click("LMDSpeedButton4");
    TLayerX* rect = form->SelectedLayer();
    click("LMDSpeedButton7");
    TLayerX* polygon = form->Tools().StructureLayer;
    ASSERT_NE(polygon, nullptr);
    // The polygon covers the canvas and lies on top; the rectangle is pressed through the
    // part of the view the polygon does not cover once it shrinks to its vertices.
    clickAt(at(16, 16));
    clickAt(at(17, 16));
    EXPECT_EQ(form->SelectedLayer(), nullptr);
    // Even with the polygon ignoring mouse events, the third press still adds a vertex (three in
    // all) and selects nothing, not even the rectangle now reachable under it.
    polygon->SetMouseEvents(false);
    clickAt(at(16, 17));
    EXPECT_EQ(form->SelectedLayer(), nullptr) << rect->layername.toStdString();
    EXPECT_EQ(polygon->poly.FirstContour().size(), 3u);
}

TEST_F(DrawingToolsTest, ASecondPolygonClickFinishesTheFirstOrDropsItWhenEmpty)
{
    click("LMDSpeedButton7");
    // A QPointer turns null when its layer object is destroyed, which is how the test sees the
    // empty polygon being dropped.
    QPointer<TLayerX> empty = form->Tools().StructureLayer;
    click("LMDSpeedButton7");
    EXPECT_EQ(empty, nullptr) << "a polygon without two vertices is removed";
    QPointer<TLayerX> first = form->Tools().StructureLayer;
    clickAt(at(2, 2));
    clickAt(at(20, 4));
    // With two vertices, the next click of the polygon button finishes this polygon and starts a
    // new one instead of removing it.
    click("LMDSpeedButton7");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->editingstructure);
    EXPECT_NE(form->Tools().StructureLayer, first);
    // The right press finishes the polygon started by the last click, so afterwards no layer is
    // left in structure editing.
    clickAt(at(5, 5), Qt::RightButton);
    for (TLayerX* layer : form->Project().Layers())
        EXPECT_FALSE(layer->editingstructure) << layer->layername.toStdString();
}

TEST_F(DrawingToolsTest, RightPressAsFirstLinePressMakesAndFinishesALine)
{
    click("LMDSpeedButton6");
    EXPECT_FALSE(drawingToolsShown());
    // The polygon button is disabled while the line tool is active.
    EXPECT_FALSE(find("LMDSpeedButton7")->isEnabled());
    EXPECT_TRUE(form->Tools().LineToolActive);
    clickAt(at(10, 10), Qt::RightButton);
    const std::vector<TLayerX*> layers = form->Project().Layers();
    // A right press as the very first press both creates the line and ends the tool, leaving just
    // that one layer.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->shapetype, ShapeKind::Line);
    EXPECT_EQ(layers[0]->layername, QStringLiteral("Line_Layer2"));
    EXPECT_FALSE(layers[0]->editingstructure);
    EXPECT_FALSE(form->Tools().LineToolActive);
    EXPECT_EQ(form->Tools().LineLayer, nullptr);
    EXPECT_FALSE(find("LMDSpeedButton6")->isChecked());
    EXPECT_TRUE(drawingToolsShown());
    EXPECT_TRUE(find("LMDSpeedButton7")->isEnabled());
}

TEST_F(DrawingToolsTest, LineFollowsTheDragFromThePress)
{
    form->SetZoom(400);
    QCoreApplication::processEvents();
    click("LMDSpeedButton6");
    press(at(4, 4));
    drag(at(24, 20));
    release(at(24, 20));
    TLayerX* line = form->Tools().LineLayer;
    ASSERT_NE(line, nullptr);
    const FloatRect r = line->Location();
    EXPECT_LT(r.Left, 5);
    EXPECT_GT(r.Right, 23);
    EXPECT_LT(r.Top, 5);
    EXPECT_GT(r.Bottom, 19);
    // The finishing right press may land anywhere; the count of one shows that it did not start a
    // second line.
    clickAt(at(0, 0), Qt::RightButton);
    EXPECT_EQ(form->Project().Layers().size(), 1u) << "one line, reshaped";
}

TEST_F(DrawingToolsTest, FrameMovesAndResizesTheSelectedLayer)
{
    form->SetZoom(400);
    QCoreApplication::processEvents();
    click("LMDSpeedButton4");
    TLayerX* rect = form->SelectedLayer();
    ASSERT_EQ(rect->Location(), (FloatRect{8, 8, 24, 24}));
    // Canvas coordinates are mapped to view coordinates through the bitmap rectangle and scale,
    // truncated to whole pixels.
    const double s = view->Scale();
    const QRectF canvas = view->GetBitmapRect();
    auto viewOf = [&](double x, double y) {
        return QPoint(int(canvas.left() + x * s), int(canvas.top() + y * s));
    };

    // A press inside the frame moves it: 8 view pixels are 2 canvas pixels at 400 %.
    press(viewOf(16, 16));
    drag(viewOf(16, 16) + QPoint(8, 4));
    release(viewOf(16, 16) + QPoint(8, 4));
    // At scale 4, a move of (8, 4) view pixels is (2, 1) canvas pixels, so 8..24 becomes 10..26
    // and 8..24 becomes 9..25.
    EXPECT_EQ(rect->Location(), (FloatRect{10, 9, 26, 25}));

    // Within four pixels of the bottom-right corner resizes from there.
    const QPoint corner = viewOf(26, 25) + QPoint(3, -3);
    press(corner);
    drag(corner + QPoint(16, 8));
    release(corner + QPoint(16, 8));
    EXPECT_EQ(rect->Location(), (FloatRect{10, 9, 30, 27}));

    // The middle of the left side moves only the left edge; it cannot cross the right one.
    const QPoint side = viewOf(10, 18);
    press(side);
    drag(side + QPoint(400, 0));
    release(side + QPoint(400, 0));
    // The 400-pixel drag would move the left edge 100 canvas pixels, but it stops at 29, one short
    // of the right edge at 30.
    EXPECT_EQ(rect->Location(), (FloatRect{29, 9, 30, 27}));
}

TEST_F(DrawingToolsTest, PressOutsideEveryLayerDeselectsAndReleasesTheCapture)
{
    click("LMDSpeedButton3");
    ASSERT_NE(form->SelectedLayer(), nullptr);
    // (1, 1) lies outside the ellipse's 8..24 box, so this press meets no layer.
    press(at(1, 1));
    EXPECT_EQ(form->SelectedLayer(), nullptr);
    // With no capture left, the drag across the canvas centre below neither moves nor selects the
    // ellipse.
    EXPECT_EQ(view->MouseCapture(), nullptr);
    drag(at(16, 16));
    release(at(16, 16));
    EXPECT_EQ(form->SelectedLayer(), nullptr);
}

TEST_F(DrawingToolsTest, LayerFreedDuringADragLeavesNoCapture)
{
    form->SetZoom(400);
    QCoreApplication::processEvents();
    click("LMDSpeedButton3");
    TLayerX* ellipse = form->SelectedLayer();
    press(at(16, 16));
    // The pressed layer is freed while the button is still down, so the moves that follow must not
    // reach it.
    ellipse->Free();
    drag(at(20, 20));
    // After the free, the capture may be empty or held by the selection frame; either is accepted.
    EXPECT_EQ(view->MouseCapture() == nullptr || view->MouseCapture() == form->SelectionFrame(),
              true);
    release(at(20, 20));
    EXPECT_EQ(view->MouseCapture(), nullptr);
    // A lost release (the window lost the mouse meanwhile) does not hand the next press to
    // the old target either.
    click("LMDSpeedButton4");
    TLayerX* rect = form->SelectedLayer();
    press(at(16, 16));
    rect->Free();
    // A second press arrives with no release in between; it must not go to the freed rectangle.
    press(at(2, 2));
    EXPECT_EQ(view->MouseCapture(), nullptr);
    release(at(2, 2));
}

TEST_F(DrawingToolsTest, ControlPointDragMovesOneVertexAndResetGivesTheStandardOutline)
{
    form->SetZoom(400);
    QCoreApplication::processEvents();
    click("LMDSpeedButton4");
    TLayerX* rect = form->SelectedLayer();
    view->RenderBuffer();
    // The contour is read after a render, as it is again after the reset below.
    const FixedContour before = rect->poly.FirstContour();
    ASSERT_EQ(before.size(), 4u);

    auto* structure = find<QPushButton>("LMDSpeedButton5");
    structure->click();
    EXPECT_EQ(structure->text(), QStringLiteral("Edit Structure OFF"));
    EXPECT_EQ(form->Tools().StructureLayer, rect);
    EXPECT_FALSE(drawingToolsShown());
    const std::vector<TLayerX*> points = controlPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(form->SelectedLayer(), nullptr);

    const FloatRect square = points[1]->Location();
    // The press lands 5 view pixels inside the square of the second control point, and the release
    // is 12 right and 20 down from there.
    const QPoint grab(int(square.Left + 5), int(square.Top + 5));
    const QPoint target = grab + QPoint(12, 20);
    press(grab);
    EXPECT_EQ(form->SelectedLayer(), nullptr) << "a control point is not selected";
    drag(target);
    release(target);
    const FixedContour& after = rect->poly.FirstContour();
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        if (i == 1)
            EXPECT_EQ(after[i], Fixed(target.x(), target.y()));
        else
            EXPECT_EQ(after[i], before[i]) << i;
    }
    EXPECT_TRUE(rect->structchanged);

    structure->click();
    EXPECT_EQ(structure->text(), QStringLiteral("Edit Structure ON"));
    EXPECT_TRUE(controlPoints().empty());
    EXPECT_FALSE(rect->editingstructure);
    EXPECT_TRUE(drawingToolsShown());

    form->SelectLayer(rect);
    // The Yes answer is queued before the click so that the reset's confirmation is answered
    // without a user.
    dialogs.answer(DialogAnswer::Yes);
    click("LMDSpeedButton11");
    EXPECT_EQ(dialogs.texts().back(),
              QStringLiteral("Do you really would like to reset structure ?"));
    EXPECT_FALSE(rect->structchanged);
    view->RenderBuffer();
    const FixedContour reset = rect->poly.FirstContour();
    ASSERT_EQ(reset.size(), 4u);
    // Equal Y on corners 0 and 1 and equal X on corners 1 and 2 show the outline is an
    // axis-aligned rectangle again.
    EXPECT_EQ(reset[0].Y, reset[1].Y) << "a rectangle's four corners again";
    EXPECT_EQ(reset[1].X, reset[2].X);
}

TEST_F(DrawingToolsTest, ResetWithoutSelectionAsksNothing)
{
    // With nothing selected, reset must not show its confirmation, so the count of shown dialogs
    // stays the same.
    const size_t before = dialogs.shown().size();
    click("LMDSpeedButton11");
    EXPECT_EQ(dialogs.shown().size(), before);
}

TEST_F(DrawingToolsTest, StructureEditingOfARotatedLayerEditsTheRotatedOutline)
{
    click("LMDSpeedButton3");
    TLayerX* ellipse = form->SelectedLayer();
    // With a nonzero rotation, switching editing on marks the structure as changed and creates one
    // control point for each of the ellipse's seg segments.
    ellipse->frotationangle = 30;
    find<QPushButton>("LMDSpeedButton5")->click();
    EXPECT_TRUE(ellipse->structchanged);
    EXPECT_TRUE(ellipse->editingstructure);
    EXPECT_EQ(controlPoints().size(), size_t(ellipse->seg));
}

TEST_F(DrawingToolsTest, StructureEditingRefusesPicturesAndNothingSelected)
{
    auto* structure = find<QPushButton>("LMDSpeedButton5");
    // The button is forced on each time so that the click reaches its handler, and the refusal has
    // to come from the handler itself.
    structure->setEnabled(true);
    structure->click();
    EXPECT_EQ(form->Tools().StructureLayer, nullptr);
    TLayerX* picture = TLayerX::Create(form->View());
    picture->shapetype = ShapeKind::Bitmap;
    picture->SetLocation({0, 0, 8, 8});
    form->SelectLayer(picture);
    structure->setEnabled(true);
    structure->click();
    EXPECT_EQ(form->Tools().StructureLayer, nullptr);
    EXPECT_TRUE(controlPoints().empty());
}

TEST_F(DrawingToolsTest, PencilOverALayerPaintsTheCanvasAndDeselects)
{
    form->SetZoom(400);
    QCoreApplication::processEvents();
    click("LMDSpeedButton3");
    // Choosing the pencil unchecks LMDSpeedButton1 even while an ellipse is selected.
    click("LMDSpeedButton2");
    EXPECT_FALSE(find("LMDSpeedButton1")->isChecked());
    form->Tools().CanvasPenColor = QColor(255, 0, 0);
    // The press alone paints pixel (16, 16) and drops the selection, before any move.
    press(at(16, 16));
    EXPECT_EQ(form->SelectedLayer(), nullptr);
    EXPECT_EQ(form->Project().Canvas().pixel(16, 16), qRgb(255, 0, 0));
    drag(at(20, 16));
    release(at(20, 16));
    // The stroke covers x from 16 to 20 inclusive on row 16; the pixel to the right and the one
    // below stay unpainted.
    for (int x = 16; x <= 20; ++x)
        EXPECT_EQ(form->Project().Canvas().pixel(x, 16), qRgb(255, 0, 0)) << x;
    EXPECT_NE(form->Project().Canvas().pixel(21, 16), qRgb(255, 0, 0));
    EXPECT_NE(form->Project().Canvas().pixel(16, 17), qRgb(255, 0, 0));
}

TEST_F(DrawingToolsTest, FloodFillFillsTheConnectedAreaOnce)
{
    form->SetZoom(400);
    QCoreApplication::processEvents();
    QImage& canvas = form->Project().Canvas();
    // The background is read before the wall is drawn in column 10, so it stays the canvas's
    // original colour.
    const QRgb background = canvas.pixel(0, 0);
    for (int y = 0; y < 32; ++y)
        canvas.setPixel(10, y, qRgb(0, 0, 0)); // a wall
    auto* fill = find("SpeedButton3");
    auto* colour = find<ColorSwatch>("AdvOfficeColorSelector1");

    struct Case {
        const char* what;
        QColor colour;
        QPoint pixel;
        bool changes;
    };
    // The cases run in order on the same canvas, and the fill button is clicked again for each
    // one. The first two must leave the canvas unchanged, so only the third paints.
    const Case cases[] = {
        {"the same colour changes nothing", QColor::fromRgb(background), {2, 2}, false},
        {"outside the canvas does nothing", QColor(0, 255, 0), {-3, 2}, false},
        {"the left part only", QColor(0, 255, 0), {2, 2}, true},
    };
    for (const Case& c : cases) {
        const QImage before = canvas.copy();
        colour->setColor(c.colour);
        fill->click();
        // While the fill is armed, LMDSpeedButton1 is expected to be checked.
        EXPECT_TRUE(find("LMDSpeedButton1")->isChecked()) << c.what;
        clickAt(at(c.pixel.x(), c.pixel.y()));
        EXPECT_FALSE(fill->isChecked()) << c.what;
        EXPECT_EQ(canvas != before, c.changes) << c.what;
    }
    // (9, 31) at the bottom left of the wall was reached, the wall is unchanged, and (11, 5) to
    // its right was never filled.
    EXPECT_EQ(canvas.pixel(9, 31), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(10, 5), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(11, 5), background);

    fill->click();
    // A right press ends the fill mode without painting at the pressed pixel.
    clickAt(at(20, 5), Qt::RightButton);
    EXPECT_FALSE(fill->isChecked()) << "a right press releases it without filling";
    EXPECT_EQ(canvas.pixel(20, 5), background);
}

TEST_F(DrawingToolsTest, TextLayerFromTheDialogsCall)
{
    LayerFont font = LayerFont::Default();
    font.size = 14;
    TLayerX* text = form->Tools().CreateTextLayer(QStringLiteral("Hi"), font, 3);
    EXPECT_EQ(text->shapetype, ShapeKind::Text);
    EXPECT_EQ(text->ftext, QStringLiteral("Hi"));
    EXPECT_EQ(text->font, font);
    EXPECT_EQ(text->ftxt_aa_level, 3);
    // A text layer gets Tag 1, like the rectangle above.
    EXPECT_EQ(text->Tag, 1);
    EXPECT_EQ(text->layername, QStringLiteral("Text Layer2"));
    EXPECT_EQ(form->SelectedLayer(), text);
}

TEST_F(DrawingToolsTest, DrawnAndStyledLayersSurviveSavingAndReopening)
{
    form->SetZoom(400);
    QCoreApplication::processEvents();
    click("LMDSpeedButton3");
    // A gradient through its controls.
    find<QCheckBox>("CheckBox1")->click();
    auto* type = find<QComboBox>("ComboBox1");
    type->setCurrentIndex(type->findText(QStringLiteral("Diamond")));
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
    // is emitted by hand for the handler to run.
    emit type->activated(type->currentIndex());
    // The colour answer is queued before the swatch click that opens the colour dialog.
    dialogs.answerColor(QColor(255, 200, 0));
    find<ColorSwatch>("Panel15")->click();
    find<SpinEdit>("BMSpinEdit3")->setValue(30);

    click("LMDSpeedButton4");
    TLayerX* rect = form->SelectedLayer();
    // Moved with the frame, then an outline of 3 pixels in a chosen colour.
    press(at(16, 16));
    drag(at(20, 18));
    release(at(20, 18));
    EXPECT_EQ(rect->Location(), (FloatRect{12, 10, 28, 26}));
    find<SpinEdit>("BMSpinEdit1")->setValue(3);
    dialogs.answerColor(QColor(0, 0, 160));
    find<ColorSwatch>("Panel3")->click();
    // After this button is clicked, the rectangle is expected to no longer render its brush,
    // leaving only the 3-pixel outline.
    find<QToolButton>("SpeedButton7")->click();
    EXPECT_FALSE(rect->arenderbrush);
    const QImage drawn = form->RenderComposite();

    const QString file = path(QStringLiteral("drawn.o2d"));
    dialogs.answerFile(file);
    run("actSaveToFile");
    dialogs.answerFile(file);
    run("actOpen2d");
    TForm2d* opened = active2d();
    ASSERT_NE(opened, form);
    // The reopened document is a new form holding just the ellipse and the rectangle.
    ASSERT_EQ(opened->Project().Layers().size(), 2u);
    const QImage reopened = opened->RenderComposite();
    ASSERT_EQ(reopened.size(), drawn.size());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ASSERT_EQ(reopened.pixel(x, y), drawn.pixel(x, y)) << x << "," << y;
    // At (16, 16) the composite differs from the bare canvas, so the pixel-for-pixel match above
    // compares drawn content, not two blank pictures.
    EXPECT_NE(drawn.pixel(16, 16), form->Project().Canvas().pixel(16, 16)) << "something drawn";
    // Every queued answer, both files and both colours, must have been used by a dialog.
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace
