// The parts of the 2D window around its project: the view's overlays, the tool column's
// selection, the layer list, the property binder, the export options, and the composite the
// studio and the command-line tool share.
#include "bench/support/sample_projects.h"
#include "editor2d/layer_list_panel.h"
#include "editor2d/preview_panel.h"
#include "editor2d/selection_frame.h"
#include "editor2d/tool_controller.h"
#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "layers2d/project_file_2d.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/spin_edit.h"
#include "tests/editor2d/studio_fixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QToolButton>

namespace {

class Form2dPartsTest : public StudioFixture {
protected:
    void SetUp() override
    {
        form = quickNew(QStringLiteral("32x32"));
        ASSERT_NE(form, nullptr);
    }

    TLayerX* rectangle(const QString& name, FloatRect location, TColor colour)
    {
        TLayerX* layer = TLayerX::Create(form->View());
        layer->layername = name;
        layer->shapetype = ShapeKind::Rectangle;
        layer->OnPaint = PaintHandlerForKind(ShapeKind::Rectangle);
        layer->fwidth2d = layer->fheight2d = 32;
        layer->bc = colour;
        layer->SetLocation(location);
        return layer;
    }

    TForm2d* form = nullptr;
};

TEST_F(Form2dPartsTest, GridAndSelectionFrameStayOutOfTheProject)
{
    TLayerX* layer = rectangle(QStringLiteral("Box"), {4, 4, 20, 20}, 0x0000FF);
    form->SetZoom(400);
    form->SelectLayer(layer);
    ASSERT_NE(form->SelectionFrame(), nullptr);
    EXPECT_TRUE(form->SelectionFrame()->Visible());
    EXPECT_TRUE(form->GridLayer->Visible());
    EXPECT_EQ(form->View().Layers().Count(), 1) << "only the project's layer";

    // The screen shows the overlays; the composite, the preview and a project rendered on its
    // own do not, and showing them changed nothing of the selection or the grid.
    const QImage& shown = form->Image321()->RenderBuffer();
    const QRectF canvas = form->Image321()->GetBitmapRect();
    EXPECT_EQ(shown.pixel(int(canvas.left()), int(canvas.top()) + 2) & 0xFFFFFF, 0u) << "grid dot";
    const QImage composite = form->RenderComposite();
    EXPECT_EQ(composite, RenderComposite(form->Project(), {32, 32}));
    form->UpdatePreview();
    EXPECT_EQ(form->FashionPanel1()->Image()->Picture(), composite);
    EXPECT_EQ(composite.pixel(0, 0), form->View().Bitmap().pixel(0, 0));
    EXPECT_EQ(form->SelectedLayer(), layer);
    EXPECT_TRUE(form->SelectionFrame()->Visible());
    EXPECT_TRUE(form->GridLayer->Visible());
}

TEST_F(Form2dPartsTest, LayerListFollowsTheProjectsLayers)
{
    TLayerX* bottom = rectangle(QStringLiteral("Bottom"), {0, 0, 32, 32}, 0x0000FF);
    TLayerX* top = rectangle(QStringLiteral("Top"), {8, 8, 16, 16}, 0x00FF00);
    TLayerX* point = TLayerX::Create(form->View());
    point->shapetype = ShapeKind::CtrlPoint;
    QCoreApplication::processEvents();
    auto* list = form->findChild<QListWidget*>("LayersList");
    ASSERT_EQ(list->count(), 2) << "control points are not listed";
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Bottom"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Top"));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);

    // Clicking a row selects its layer; unticking it hides the layer and the preview shows it.
    form->LayerList().LayerClicked(form->LayerList().LayerOf(list->item(1)));
    EXPECT_EQ(form->SelectedLayer(), top);
    EXPECT_EQ(list->currentRow(), 1);
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(top->Visible());
    EXPECT_EQ(form->FashionPanel1()->Image()->Picture().pixel(10, 10), qRgb(255, 0, 0));

    bottom->Free();
    QCoreApplication::processEvents();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(form->LayerList().LayerOf(list->item(0)), top);
}

TEST_F(Form2dPartsTest, PropertyControlsLoadWithoutWritingAndWriteWhatTheUserChanges)
{
    TLayerX* first = rectangle(QStringLiteral("A"), {0, 0, 10, 10}, 0x0000FF);
    TLayerX* second = rectangle(QStringLiteral("B"), {10, 10, 20, 20}, 0x00FF00);
    first->seg = 12;
    second->seg = 18;
    auto* segments = form->findChild<SpinEdit*>("BMSpinEdit2");
    form->SelectLayer(first);
    EXPECT_EQ(segments->value(), 12);
    form->SelectLayer(second);
    EXPECT_EQ(segments->value(), 18);
    EXPECT_EQ(first->seg, 12) << "loading the next layer wrote nothing back";

    second->bc = 0xFF0000;
    segments->setValue(25);
    EXPECT_EQ(second->seg, 25);
    EXPECT_EQ(first->seg, 12);
    EXPECT_EQ(form->FashionPanel1()->Image()->Picture().pixel(15, 15), qRgb(0, 0, 255))
        << "an edit refreshes the preview";
}

TEST_F(Form2dPartsTest, ExportPanelKeepsTheProjectsAlphaMapOptions)
{
    EXPECT_EQ(form->Project().alphaMap, AlphaMapOptions{});
    form->findChild<QCheckBox*>("LMDCheckBox3")->click();
    form->findChild<QRadioButton*>("LMDRadioButton2")->click();
    form->findChild<QCheckBox*>("LMDCheckBox4")->click();
    form->findChild<QCheckBox*>("LMDCheckBox8")->click();
    const AlphaMapOptions expected{false, true, true, false, clBlack};
    EXPECT_EQ(form->Project().alphaMap, expected);
}

// The studio and orlanda-cli render the twenty-layer sample through the same composite.
TEST_F(Form2dPartsTest, StudioAndCommandLineRenderTheSameComposite)
{
    QString file;
    {
        Project2D sample;
        BuildTwentyLayerProject(sample);
        file = Save2DProject(sample, path(QStringLiteral("twenty")));
    }
    // Hidden, so that the view's first paint at its zoom does not come first: outlines drawn
    // by hand are refitted from the pixels of the last paint, and 836 % leaves other
    // roundings than 1:1 (the file keeps them so), which the command line never sees.
    window.hide();
    dialogs.answerFile(file);
    run("actOpen2d");
    TForm2d* opened = active2d();
    ASSERT_NE(opened, form);
    ASSERT_EQ(opened->Project().Layers().size(), 20u);
    const QImage studio = opened->RenderComposite().convertToFormat(QImage::Format_RGB32);

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", files.path());
    cli.setProcessEnvironment(environment);
    const QString png = path(QStringLiteral("twenty.png"));
    cli.start(QStringLiteral(ORLANDA_BINARY_DIR "/app/orlanda-cli"), {"o2d", "render", file, png});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QImage written = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(256, 256));
    EXPECT_EQ(written, studio);
}

} // namespace
