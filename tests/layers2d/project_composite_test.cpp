#include "layers2d/alpha_map.h"
#include "layers2d/layer.h"
#include "layers2d/layer_description_mapping.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "platform/graphics2d/paint_buffer.h"

#include <gtest/gtest.h>

namespace {

// A small project with every kind of content a paint could disturb: a gradient-filled
// ellipse with a shadow, a rotated rectangle, a text, a picture layer with an alpha map.
class ProjectComposite : public ::testing::Test {
protected:
    ProjectComposite()
    {
        QImage canvas(40, 30, QImage::Format_ARGB32);
        canvas.fill(qRgb(255, 0, 255));
        canvas.setPixel(3, 4, qRgb(10, 20, 30));
        project.Content().SetBitmap(canvas);

        TLayerX* ellipse = Add(ShapeKind::Ellipse, {4, 4, 24, 20});
        ellipse->xpfill = true;
        ellipse->gradient.setStyle(TGradientStyle(3));
        ellipse->shadow.enabled = true;
        ellipse->falpha = 120;
        ellipse->borderopacity = 90;
        TLayerX* rectangle = Add(ShapeKind::Rectangle, {18, 8, 36, 26});
        rectangle->frotationangle = 30;
        rectangle->bitmapfill = true;
        rectangle->fillPicture = Picture(5, 5, qRgba(0, 200, 0, 255));
        TLayerX* text = Add(ShapeKind::Text, {2, 20, 30, 30});
        text->ftext = QStringLiteral("Ab");
        TLayerX* picture = Add(ShapeKind::Bitmap, {30, 2, 38, 10});
        picture->Tag = PictureLayerTag;
        picture->Bitmap().image = Picture(8, 8, qRgba(0, 0, 255, 128));
        picture->hasalphamap = true;
        picture->alphaMapPicture = Picture(8, 8, qRgb(200, 200, 200));
        AttachPaintHandlers(project.Content());
        // Paint once, so the outlines and scratch pictures every later paint finds are made.
        RenderComposite(project, project.Size());
    }

    TLayerX* Add(ShapeKind kind, FloatRect location)
    {
        TLayerX* layer = TLayerX::Create(project.Content());
        layer->layername = QStringLiteral("L%1").arg(project.Layers().size());
        layer->shapetype = kind;
        layer->fwidth2d = 40;
        layer->fheight2d = 30;
        layer->SetLocation(location);
        return layer;
    }

    static QImage Picture(int w, int h, QRgb colour)
    {
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(colour);
        return picture;
    }

    // Everything the file stores of every layer, plus the drawing state of its picture.
    struct Snapshot {
        QImage canvas;
        std::vector<LayerDescription> layers;
        std::vector<QImage> pictures;
        std::vector<int> masterAlphas;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const
    {
        Snapshot s{project.Canvas(), {}, {}, {}};
        for (const TLayerX* layer : project.Layers()) {
            s.layers.push_back(DescribeLayer(*layer, layer->layername));
            s.pictures.push_back(layer->Bitmap().image);
            s.masterAlphas.push_back(layer->Bitmap().masterAlpha);
        }
        return s;
    }

    Project2D project;
};

TEST_F(ProjectComposite, RenderingChangesNothingOfTheProject)
{
    const std::optional<AlphaMapStyle> styles[] = {
        std::nullopt,
        AlphaMapStyle{clBlack, true, false},
        AlphaMapStyle{0xFF00FF, true, true},
        AlphaMapStyle{clBlack, false, false},
    };
    for (const auto& style : styles) {
        SCOPED_TRACE(style ? "alpha map" : "composite");
        // At the scale of the last paint: outlines and gradient sizes are kept in the pixels
        // of the last paint (the file stores them so), and are all a paint may renew.
        const Snapshot before = Take();
        const QImage first = RenderComposite(project, project.Size(), style);
        EXPECT_TRUE(Take() == before);
        EXPECT_EQ(RenderComposite(project, project.Size(), style), first) << "the same each time";
        EXPECT_DOUBLE_EQ(project.Content().Scale(), 1.0);
        EXPECT_EQ(project.Content().Offset(), QPointF(0, 0));
    }
}

TEST_F(ProjectComposite, AlphaMapLeavesAPendingFlattenToTheNextRealPaint)
{
    TLayerX* rectangle = project.Layers()[1];
    rectangle->flattenlyrflag = true;
    const QImage canvas = project.Canvas();
    RenderAlphaMap(RenderComposite(project, project.Size()), project);
    // The composite above was the real paint: it burnt the layer in.
    EXPECT_FALSE(rectangle->flattenlyrflag);
    EXPECT_NE(project.Canvas(), canvas);

    rectangle->flattenlyrflag = true;
    const QImage flattened = project.Canvas();
    for (bool includeBackground : {true, false}) {
        RenderComposite(project, project.Size(), AlphaMapStyle{clBlack, includeBackground, true});
        EXPECT_TRUE(rectangle->flattenlyrflag);
        EXPECT_EQ(project.Canvas(), flattened);
    }
}

// The view on screen and the composite are one paint: at the same scale they agree pixel for
// pixel, wherever the view's scroll puts the canvas.
TEST_F(ProjectComposite, ViewPaintAtAZoomEqualsTheCompositeAtThatScale)
{
    const std::optional<AlphaMapStyle> styles[] = {std::nullopt,
                                                   AlphaMapStyle{0xFF00FF, true, true}};
    for (const auto& style : styles) {
        const QImage composite = RenderComposite(project, {120, 90}, style);
        QImage screen(150, 100, QImage::Format_ARGB32_Premultiplied);
        screen.fill(style ? 0xFF000000u : 0u);
        {
            PaintBuffer buffer(screen, ViewMapping{3.0, QPointF(17, 6)});
            PaintComposite(project.Content(), buffer, style);
        }
        EXPECT_EQ(screen.copy(17, 6, 120, 90).convertToFormat(QImage::Format_ARGB32), composite);
    }
}

TEST_F(ProjectComposite, AlphaMapFollowsTheProjectsOptions)
{
    const QImage composite = RenderComposite(project, project.Size());
    project.alphaMap.generate = false;
    const QImage white = RenderAlphaMap(composite, project);
    ASSERT_EQ(white.size(), composite.size());
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x)
            ASSERT_EQ(white.pixel(x, y), 0xFFFFFFFFu);

    project.alphaMap = {true, true, false, true, 0xFF00FF};
    const QImage keyed = RenderAlphaMap(composite, project);
    EXPECT_EQ(keyed, ColourKeyMask(composite, qRgb(255, 0, 255)));

    project.alphaMap = {true, false, true, false, clBlack};
    EXPECT_EQ(RenderAlphaMap(composite, project),
              RenderAlphaMap(composite, clBlack, false, true, project.Content(), false));
}

} // namespace
