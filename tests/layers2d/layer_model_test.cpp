/*
 * Tests the layer model: creating layers in a view with their construction defaults, the random
 * fill colour, the text forms of the layer enumerations and font styles, duplicating a layer, and
 * resizing a view's canvas. TLayerX::Create appends each layer on top of the view's layer list,
 * and Duplicate and ResizeCanvas act through that list. The source of random numbers for fill
 * colours can be replaced. One test injects fixed draws, and the fixture restores the default
 * source after every test.
 */
#include "layers2d/layer.h"
#include "layers2d/layer_operations.h"
#include "layers2d/layer_random.h"
#include "layers2d/project_limits.h"
#include "platform/graphics2d/image_view_model.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <stdexcept>

namespace {

class LayerModel : public ::testing::Test {
protected:
    // An injected source that outlived its test would feed other tests' layers; the empty function
    // restores the default.
    void TearDown() override { SetLayerRandomSource({}); }
    ImageViewModel view;
};

TEST_F(LayerModel, CreateSetsTheConstructionDefaultsAndAppendsOnTop)
{
    // Index is the position in the view's list, so the second layer created is at 1 and the first
    // stays at 0.
    TLayerX* first = TLayerX::Create(view);
    TLayerX* layer = TLayerX::Create(view);
    EXPECT_EQ(layer->Index(), 1);
    EXPECT_EQ(view.Layers()[0], first);

    EXPECT_TRUE(layer->layername.isEmpty());
    EXPECT_EQ(layer->pw, 1);
    EXPECT_EQ(layer->pc, clBlack);
    EXPECT_EQ(layer->seg, 15);
    EXPECT_EQ(layer->falpha, 255);
    EXPECT_EQ(layer->shapetype, ShapeKind::Ellipse);
    EXPECT_FALSE(layer->font.name.isEmpty());
    EXPECT_TRUE(layer->poly.IsEmpty());
    EXPECT_TRUE(layer->poly.closed);
    EXPECT_FALSE(layer->xpfill);
    EXPECT_TRUE(layer->arenderbrush);
    EXPECT_FALSE(layer->arenderedge);
    EXPECT_FALSE(layer->bitmapfill);
    EXPECT_TRUE(layer->fillPicture.isNull());
    EXPECT_TRUE(layer->fantialiased);
    EXPECT_FALSE(layer->hasalphamap);
    EXPECT_FALSE(layer->flattenlyrflag);
    EXPECT_EQ(layer->layerbsc_struct_flag, 0);
    EXPECT_TRUE(layer->useoutlinepoly);
    EXPECT_EQ(layer->linesize, 1.0f);
    EXPECT_EQ(layer->borderopacity, 255);
    EXPECT_EQ(layer->aedgecolor, clBlack);
    EXPECT_FALSE(layer->structchanged);
    EXPECT_FALSE(layer->editingstructure);
    EXPECT_EQ(layer->frotationangle, 0.0f);
    EXPECT_EQ(layer->fwidth2d, 0);
    EXPECT_EQ(layer->opt_flag, 0);
    EXPECT_EQ(layer->opt2_flag, 0);
    EXPECT_EQ(layer->gradient.colorbegin(), clWhite);
    EXPECT_EQ(layer->gradient.style(), gsRadialC);
    // Shadow and smoothing settings equal default-constructed ones, and the checks that follow pin
    // the values of those defaults.
    EXPECT_EQ(layer->shadow, ShadowSettings{});
    EXPECT_EQ(layer->shadow.alpha, 81);
    EXPECT_EQ(layer->shadow.steps, 6);
    EXPECT_EQ(layer->shadow.mull, 0.05f);
    EXPECT_TRUE(layer->shadow.filled);
    EXPECT_EQ(layer->polyinterface, SmoothingSettings{});
    EXPECT_EQ(layer->polyinterface.roundness, 10.0f);
    EXPECT_EQ(layer->polyinterface.tension, 0.1);
    EXPECT_EQ(layer->polyinterface.radius, 1.0);

    EXPECT_TRUE(layer->Visible());
    EXPECT_TRUE(layer->Scaled());
    EXPECT_TRUE(layer->MouseEvents());
    EXPECT_EQ(layer->Tag, 0);
    EXPECT_TRUE(layer->Bitmap().IsEmpty());
    EXPECT_EQ(&layer->View(), &view);
}

TEST_F(LayerModel, RandomFillColourDrawsBlueGreenRedFrom50To199)
{
    std::vector<int> draws;
    const int answers[] = {0, 149, 70};
    // Each call asks for a number below 150, so a channel is 50 plus the draw and lies between 50
    // and 199.
    SetLayerRandomSource([&](int bound) {
        EXPECT_EQ(bound, 150);
        const int value = answers[draws.size() % 3];
        draws.push_back(value);
        return value;
    });
    const TLayerX* layer = TLayerX::Create(view);
    EXPECT_EQ(draws.size(), 3u);
    // Draws 0, 149 and 70 give blue 50, green 199 and red 120.
    EXPECT_EQ(layer->bc, RgbToColor(120, 199, 50)) << "blue first, then green, then red";

    // Back on the default source, 200 layers check that every channel stays in range.
    SetLayerRandomSource({});
    for (int i = 0; i < 200; ++i) {
        const QRgb c = opaque(TLayerX::Create(view)->bc);
        for (int channel : {qRed(c), qGreen(c), qBlue(c)}) {
            ASSERT_GE(channel, 50);
            ASSERT_LE(channel, 199);
        }
    }
}

TEST(LayerTextForms, EveryEnumerationHasItsFileText)
{
    const char* kinds[] = {"ellipse", "rectangle", "text",      "bitmap",
                           "other",   "poly",      "ctrlpoint", "line"};
    // Text forms follow the enumeration order, so index i maps to the i-th name in both
    // directions.
    for (int i = 0; i < ShapeKindCount; ++i) {
        EXPECT_EQ(ShapeKindText(static_cast<ShapeKind>(i)), kinds[i]);
        EXPECT_EQ(ShapeKindFromText(kinds[i]), static_cast<ShapeKind>(i));
    }
    // gsCustom, value 0, is written as an empty string.
    const char* styles[] = {"",           "radial",     "radialt",    "radialb",    "radiall",
                            "radialr",    "radialtl",   "radialtr",   "radialbl",   "radialbr",
                            "horizontal", "vertical",   "reflectedh", "reflectedv", "diagonallf",
                            "diagonallb", "diagonalrf", "diagonalrb", "arrowl",     "arrowr",
                            "arrowu",     "arrowd",     "diamond",    "butterfly"};
    for (int i = 0; i < GradientStyleCount; ++i) {
        EXPECT_EQ(GradientStyleText(static_cast<TGradientStyle>(i)), styles[i]);
        EXPECT_EQ(GradientStyleFromText(styles[i]), static_cast<TGradientStyle>(i));
    }
    const char* polys[] = {"rndpoly", "tenpoly", "advpoly"};
    for (int i = 0; i < PolyKindCount; ++i) {
        EXPECT_EQ(PolyKindText(static_cast<PolyKind>(i)), polys[i]);
        EXPECT_EQ(PolyKindFromText(polys[i]), static_cast<PolyKind>(i));
    }
    // Unknown names read as value 0.
    EXPECT_EQ(ShapeKindFromText("Ellipse2"), ShapeKind::Ellipse);
    // Names compare with letter case, so Radial is unknown too.
    EXPECT_EQ(GradientStyleFromText("Radial"), gsCustom);
    EXPECT_EQ(PolyKindFromText(""), PolyKind::RndPoly);
}

TEST(LayerTextForms, FontStylesAreWordsWithCommasInFixedOrder)
{
    EXPECT_EQ(FontStyleText(0), "");
    EXPECT_EQ(FontStyleText(fsBold | fsUnderline), "bold,underline,");
    // Writing puts the words in the order bold, italic, underline, strikeout, whatever order the
    // flags come in, with a comma after each.
    EXPECT_EQ(FontStyleText(fsStrikeOut | fsItalic | fsBold | fsUnderline),
              "bold,italic,underline,strikeout,");
    EXPECT_EQ(FontStyleFromText("italic,bold,"), fsBold | fsItalic);
    // Reading finds a style word even inside other text.
    EXPECT_EQ(FontStyleFromText("xstrikeoutx"), fsStrikeOut);
    EXPECT_EQ(FontStyleFromText(""), 0);
}

TEST_F(LayerModel, DuplicateMergesContoursAndAppendsCopyToTheName)
{
    TLayerX* source = TLayerX::Create(view);
    source->layername = "A";
    source->shapetype = ShapeKind::Poly;
    source->SetLocation({1, 2, 30, 40});
    source->poly.Add(Fixed(1, 1));
    source->poly.Add(Fixed(5, 1));
    // NewLine starts a second contour, so the source holds two.
    source->poly.NewLine();
    source->poly.Add(Fixed(9, 9));
    source->poly.fillMode = FillMode::Winding;
    source->gradient.setStyle(gsDiamond);
    source->gradient.setShift(-40);
    source->shadow.enabled = true;
    source->shadow.steps = 3;
    source->polyinterface.fmode = PolyKind::AdvPoly;
    source->structchanged = true;
    source->editingstructure = true;
    source->Tag = 7;
    source->layerbsc_struct_flag = 1;
    source->opt_flag = 1;
    source->opt2_flag = 1;
    source->ctrlselfid = 4;
    source->Bitmap().image = QImage(3, 3, QImage::Format_ARGB32);
    source->Bitmap().drawMode = DrawMode::Blend;
    // The source is hidden and carries flags that are not copied, so the checks below can tell
    // copied fields from reset ones.
    source->SetVisible(false);

    TLayerX* copy = Duplicate(*source);
    // Without a target view, the copy goes into the source's own view, above the source.
    EXPECT_EQ(copy->Index(), 1) << "on top of the source's own view";
    EXPECT_EQ(copy->layername, "A_copy");
    // The suffix is appended each time, never replaced.
    EXPECT_EQ(Duplicate(*copy)->layername, "A_copy_copy");

    // The contours are joined into one, keeping their points in order.
    ASSERT_EQ(copy->poly.contours.size(), 1u);
    EXPECT_EQ(copy->poly.contours[0], (FixedContour{Fixed(1, 1), Fixed(5, 1), Fixed(9, 9)}));
    EXPECT_EQ(copy->poly.fillMode, FillMode::Winding);
    EXPECT_EQ(copy->Location(), source->Location());
    EXPECT_EQ(copy->gradient.style(), gsDiamond);
    EXPECT_EQ(copy->gradient.shift(), -40);
    EXPECT_EQ(copy->shadow, source->shadow);
    EXPECT_EQ(copy->polyinterface, source->polyinterface);
    EXPECT_TRUE(copy->structchanged);
    EXPECT_FALSE(copy->editingstructure);
    EXPECT_EQ(copy->Tag, 7);
    EXPECT_EQ(copy->Bitmap().image.size(), QSize(3, 3));
    // The copy is visible even though the source is hidden.
    EXPECT_TRUE(copy->Visible());
    // Not copied: the copy takes a fresh basic outline at its first paint.
    EXPECT_EQ(copy->layerbsc_struct_flag, 0);
    EXPECT_TRUE(copy->bsc_polyinfo.IsEmpty());
    EXPECT_EQ(copy->opt_flag, 0);
    EXPECT_EQ(copy->opt2_flag, 0);
    EXPECT_EQ(copy->ctrlselfid, 0);

    copy->font.name = "Changed";
    copy->font.style = fsBold;
    EXPECT_NE(source->font.name, "Changed") << "the copy owns its font";
    copy->Bitmap().image.fill(Qt::red);
    // Filling the copy's image leaves the source's pixels as they were, so the two images are held
    // apart.
    EXPECT_NE(source->Bitmap().image.pixel(0, 0), copy->Bitmap().image.pixel(0, 0));
}

TEST_F(LayerModel, DuplicateIntoAnotherView)
{
    ImageViewModel other;
    TLayerX* source = TLayerX::Create(view);
    source->layername = "Rect Layer2";
    // The second argument picks the target view, and the source's view gains no layer.
    TLayerX* copy = Duplicate(*source, &other);
    EXPECT_EQ(&copy->View(), &other);
    EXPECT_EQ(view.Layers().Count(), 1);
    EXPECT_EQ(other.Layers().Count(), 1);
}

// Fills the canvas with one colour and marks the top-left pixel red and the bottom-right blue, so
// a test can see where the old picture lands.
QImage MarkedCanvas(int size)
{
    QImage canvas(size, size, QImage::Format_ARGB32);
    canvas.fill(qRgb(10, 20, 30));
    canvas.setPixel(0, 0, qRgb(255, 0, 0));
    canvas.setPixel(size - 1, size - 1, qRgb(0, 0, 255));
    return canvas;
}

TEST_F(LayerModel, ResizeCanvasCentresTheOldPictureOrStretchesIt)
{
    const TColor background = RgbToColor(1, 2, 3);
    struct Case {
        bool scaleLayers;
        bool stretch;
        FloatRect expectedLocation;
    };
    // The canvas goes from 32 to 48 pixels. Without scaling, the layer keeps its place; with
    // scaling, every coordinate grows by 48 / 32 = 1.5, so 8 becomes 12 and 24 becomes 36.
    const Case cases[] = {
        {false, false, {8, 8, 24, 24}},
        {true, false, {12, 12, 36, 36}},
        {true, true, {12, 12, 36, 36}},
    };
    for (const Case& c : cases) {
        ImageViewModel v;
        v.SetBitmap(MarkedCanvas(32));
        TLayerX* layer = TLayerX::Create(v);
        layer->SetLocation({8, 8, 24, 24});
        layer->fwidth2d = layer->fheight2d = 32;
        ResizeCanvas(v, 48, 48, c.scaleLayers, false, c.stretch, background);
        ASSERT_EQ(v.Bitmap().size(), QSize(48, 48));
        EXPECT_EQ(layer->Location(), c.expectedLocation);
        // The layer's stored 2D size follows the canvas in every case.
        EXPECT_EQ(layer->fwidth2d, 48);
        EXPECT_EQ(layer->fheight2d, 48);
        // Stretched, the old corners reach the new corners and the middle keeps the fill.
        if (c.stretch) {
            EXPECT_EQ(v.Bitmap().pixel(0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(v.Bitmap().pixel(47, 47), qRgb(0, 0, 255));
            EXPECT_EQ(v.Bitmap().pixel(20, 20), qRgb(10, 20, 30));
        } else {
            // Centred, the picture has (48 - 32) / 2 = 8 pixels of background before it, so the
            // old corners land at 8 and 8 + 31 = 39.
            EXPECT_EQ(v.Bitmap().pixel(7, 7), opaque(background));
            EXPECT_EQ(v.Bitmap().pixel(8, 8), qRgb(255, 0, 0));
            EXPECT_EQ(v.Bitmap().pixel(39, 39), qRgb(0, 0, 255));
            EXPECT_EQ(v.Bitmap().pixel(40, 40), opaque(background));
        }
    }
}

TEST_F(LayerModel, ResizeCanvasCropsWhenShrinkingAndRefusesSizesPastTheLimits)
{
    view.SetBitmap(MarkedCanvas(5));
    // (3 - 5) div 2 = -1: the old picture starts one pixel outside.
    ResizeCanvas(view, 3, 3, false, false, false, clBlack);
    EXPECT_EQ(view.Bitmap().size(), QSize(3, 3));
    // New pixel (0, 0) is old pixel (1, 1), which holds the fill, so the red corner is cropped
    // away.
    EXPECT_EQ(view.Bitmap().pixel(0, 0), qRgb(10, 20, 30));
    // Smooth stretching blends the marked corner into its neighbours.
    ResizeCanvas(view, 2, 2, false, true, true, clBlack);
    EXPECT_EQ(view.Bitmap().size(), QSize(2, 2));

    // The side limit and the total limit apply separately: 9000 x 8000 stays within the side limit
    // but makes 72000000 pixels, more than 67108864.
    const QString tooLarge = QStringLiteral("is too large: a canvas can have at most 16384 pixels "
                                            "on a side and 67108864 pixels in all.");
    const struct {
        int width, height;
        QString message;
    } refused[] = {
        {0, 16, "The canvas must be at least 1 by 1 pixel."},
        {16, -1, "The canvas must be at least 1 by 1 pixel."},
        {16385, 1, "The canvas size 16385 x 1 " + tooLarge},
        {9000, 8000, "The canvas size 9000 x 8000 " + tooLarge},
    };
    for (const auto& c : refused) {
        try {
            // A refused size throws ProjectLimitError and, as checked after the loop, leaves the
            // canvas as it was.
            ResizeCanvas(view, c.width, c.height, true, false, false, clBlack);
            ADD_FAILURE() << c.width << " x " << c.height << " accepted";
        } catch (const ProjectLimitError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_EQ(view.Bitmap().size(), QSize(2, 2)) << "a refused size changes nothing";
}

TEST_F(LayerModel, ResizeCanvasSkipsOtherLayerClasses)
{
    view.SetBitmap(MarkedCanvas(16));
    // This positioned layer is not a TLayerX.
    auto* overlay = view.Layers().Add<TPositionedLayer>();
    overlay->SetLocation({0, 0, 16, 16});
    TLayerX* layer = TLayerX::Create(view);
    layer->SetLocation({0, 0, 16, 16});
    // Doubling the canvas doubles only the TLayerX's location, while the other layer keeps 16 by
    // 16.
    ResizeCanvas(view, 32, 32, true, false, false, clBlack);
    EXPECT_EQ(overlay->Location(), (FloatRect{0, 0, 16, 16}));
    EXPECT_EQ(layer->Location(), (FloatRect{0, 0, 32, 32}));
}

} // namespace
