// The 2D window's view: zoom, grid, checkerboard, rulers, status text and change of size.
#include "editor2d/preview_panel.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/checkerboard.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/ruler.h"
#include "platform/widgets/spin_edit.h"
#include "tests/editor2d/studio_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture for the view tests; each test starts with a fresh 32x32 project, and some tests replace
// it case by case.
class Form2dViewTest : public StudioFixture {
protected:
    TForm2d* form = nullptr;
    void SetUp() override
    {
        form = quickNew(QStringLiteral("32x32"));
        ASSERT_NE(form, nullptr);
    }

    // Columns of the rendered view that carry a vertical grid line, read along a row inside
    // the canvas where only the vertical lines' dots fall.
    std::vector<int> gridColumns()
    {
        // Reading RenderBuffer gives the view as painted, with its overlays.
        const QImage& shown = form->Image321()->RenderBuffer();
        const QRectF r = form->Image321()->GetBitmapRect();
        // Two rows below the canvas' top edge.
        const int y = int(r.top()) + 2;
        std::vector<int> columns;
        // The scan begins at the canvas' left edge, or at 0 when the canvas is scrolled past the
        // view's left side, and ends at the buffer's width or at the canvas' right edge, whichever
        // comes first; the right edge is included, so a line drawn on it is counted.
        for (int x = std::max(0, int(r.left())); x < shown.width() && x <= r.right(); ++x) {
            // The mask drops alpha, so any black pixel counts as a grid dot.
            if ((shown.pixel(x, y) & 0xffffff) == 0)
                columns.push_back(x);
        }
        return columns;
    }
};

TEST_F(Form2dViewTest, GridLinesKeepAtLeastEightPixelsApart)
{
    struct Case {
        const char* project;
        double zoom;
        int spacing;
    };
    // Spacing is in screen pixels: at 100 % the 64x64 grid is every 8 canvas pixels, at 25 % every
    // 32 (32 × 0.25 = 8), at 400 % every 2 (2 × 4 = 8), and at 1000 % every canvas pixel, giving
    // 10.
    const Case cases[] = {
        {"64x64", 100, 8}, {"64x64", 25, 8}, {"32x32", 400, 8}, {"32x32", 1000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.project << " at " << c.zoom);
        // Each case replaces form with a new project window.
        form = quickNew(QString::fromLatin1(c.project));
        form->SetZoom(c.zoom);
        const std::vector<int> columns = gridColumns();
        ASSERT_GE(columns.size(), 2u);
        for (size_t i = 1; i < columns.size(); ++i)
            EXPECT_EQ(columns[i] - columns[i - 1], c.spacing);
        // The canvas' left edge carries a line, and so does its right edge when shown.
        const QRectF r = form->Image321()->GetBitmapRect();
        EXPECT_EQ(columns.front(), std::max(0, int(r.left())));
        // The right edge is checked only when the canvas ends inside the viewport.
        if (r.right() < form->Image321()->GetViewportRect().width()) {
            EXPECT_EQ(columns.back(), int(std::lround(r.right())));
        }
    }
}

TEST_F(Form2dViewTest, GridFollowsShowGridAndThePreferenceColour)
{
    // Show grid starts checked; each click toggles the grid layer, and while it is hidden the scan
    // finds no grid columns.
    auto* showGrid = form->findChild<QToolButton*>("LMDSpeedButton10");
    ASSERT_TRUE(showGrid->isChecked());
    EXPECT_TRUE(form->GridLayer->Visible());
    showGrid->click();
    EXPECT_FALSE(form->GridLayer->Visible());
    EXPECT_TRUE(gridColumns().empty());
    showGrid->click();
    EXPECT_TRUE(form->GridLayer->Visible());

    // Applying the preferences sends the new 2D grid colour to the open form's grid layer.
    Settings s = prefs->CurrentSettings();
    s.gridColor2d = RgbValue(0, 0, 255);
    prefs->SetControls(s);
    prefs->ApplySettings();
    EXPECT_EQ(form->GridLayer->Color(), QColor(0, 0, 255));
}

TEST_F(Form2dViewTest, CheckerboardStartsWithColourAAndDoesNotScale)
{
    const QColor a = prefs->ViewportBackgroundA();
    const QColor b = prefs->ViewportBackgroundB();
    for (double zoom : {100.0, 2500.0}) {
        SCOPED_TRACE(zoom);
        form->SetZoom(zoom);
        // The canvas is filled white before repainting, so the pixels read below come from the
        // background and not from the canvas.
        form->View().Bitmap().fill(Qt::white);
        form->Image321()->Invalidate();
        // Scroll the canvas off the top-left corner so the background shows there.
        form->Image321()->horizontalScrollBar()->setValue(0);
        const QImage& shown = form->Image321()->RenderBuffer();
        // This zoom is skipped when the canvas covers the view's corner and no background is
        // visible there.
        if (form->Image321()->GetBitmapRect().contains(QPointF(0, 0)))
            continue; // at 2500 % the canvas covers the whole view
        // Squares are 32 screen pixels at both zooms: (0, 0) to (31, 31) is colour A, (32, 0) and
        // (0, 32) are B, and (32, 32) is A again.
        EXPECT_EQ(shown.pixel(0, 0), a.rgb());
        EXPECT_EQ(shown.pixel(31, 31), a.rgb());
        EXPECT_EQ(shown.pixel(32, 0), b.rgb());
        EXPECT_EQ(shown.pixel(0, 32), b.rgb());
        EXPECT_EQ(shown.pixel(32, 32), a.rgb());
    }
}

TEST_F(Form2dViewTest, CheckerboardPatternIsExact)
{
    QImage picture(70, 70, QImage::Format_ARGB32_Premultiplied);
    PaintCheckerboard(picture, QColor(1, 2, 3), QColor(4, 5, 6));
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 70; ++x) {
            // The colour comes from the parity of the square indices: (40, 10) gives 1 + 0, which
            // is odd, so B; (40, 40) gives 1 + 1, which is even, so A.
            const bool a = ((x / 32) + (y / 32)) % 2 == 0;
            ASSERT_EQ(picture.pixel(x, y), a ? qRgb(1, 2, 3) : qRgb(4, 5, 6)) << x << "," << y;
        }
    }
}

TEST_F(Form2dViewTest, MouseMoveShowsViewCoordinatesWithoutRenderingTheLayers)
{
    ImageView* view = form->Image321();
    const QRectF canvas = form->Image321()->GetBitmapRect();
    ASSERT_GT(canvas.left(), 0); // centred: 32 x 32 at 836 % is smaller than the view
    const QPoint corner(int(canvas.left()), int(canvas.top()));
    // Renders once so the count is read after any render still pending; the second read after the
    // mouse move must not add one.
    view->RenderBuffer();
    const int renders = view->RenderCount();

    QTest::mouseMove(view->viewport(), corner);
    // The status text, all four ruler hairlines and the canvas mapping are checked at the same
    // point: the status and the hairlines show the view's own pixel position, and that position
    // maps to canvas pixel (0, 0).
    EXPECT_EQ(statusText(), QStringLiteral("{X, Y} = [%1, %2]").arg(corner.x()).arg(corner.y()));
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler1")->HairLine(), corner.x());
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler3")->HairLine(), corner.x());
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler2")->HairLine(), corner.y());
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler4")->HairLine(), corner.y());
    // The canvas point under the mouse is its top-left pixel.
    EXPECT_EQ(view->ControlToBitmap(corner), (FixedPoint{0, 0}));
    view->RenderBuffer();
    EXPECT_EQ(view->RenderCount(), renders);

    // Leaving the view clears the status text.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->viewport(), &leave);
    EXPECT_EQ(statusText(), QString());
}

TEST_F(Form2dViewTest, ZoomReachesViewRulersAndMenu)
{
    auto* zoom = form->findChild<SpinEdit*>("BMSpinEdit4");
    ASSERT_NE(zoom, nullptr);
    // The zoom box stops at 2500, the same top step that NextZoomStep uses.
    EXPECT_EQ(zoom->maximum(), 2500);
    EXPECT_TRUE(zoom->enterRule());
    QAction* entry = nullptr;
    for (QAction* action : form->ZoomMenu()->actions()) {
        if (action->text() == QStringLiteral("400%"))
            entry = action;
    }
    ASSERT_NE(entry, nullptr);
    // The zoom menu has 11 entries; triggering "400%" sets the box, the view's scale of 4.0 and
    // the ruler's scale of 400.
    EXPECT_EQ(form->ZoomMenu()->actions().size(), 11);
    entry->trigger();
    EXPECT_DOUBLE_EQ(zoom->value(), 400);
    EXPECT_DOUBLE_EQ(form->Image321()->Scale(), 4.0);
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler2")->Scale(), 400);

    auto* units = form->findChild<QComboBox*>("UnitsCombo");
    units->setCurrentText(QStringLiteral("Inches"));
    // The units combo drives both a ruler and a ruler corner.
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler4")->Units(), RulerUnit::Inches);
    EXPECT_EQ(form->findChild<RsRulerCorner*>("RsRulerCorner3")->Units(), RulerUnit::Inches);
}

TEST_F(Form2dViewTest, RulersFrameTheView)
{
    QWidget* panel6 = form->findChild<QWidget*>("Panel6");
    const int w = panel6->width();
    const int h = panel6->height();
    ASSERT_GT(w, 66);
    // The rulers are 33 pixels thick and frame Panel6 (top, right, bottom, left) with the view in
    // the middle; for a 400-pixel width, the top ruler starts at x 33 and is 334 wide.
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler1")->geometry(), QRect(33, 0, w - 66, 33));
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler2")->geometry(), QRect(w - 33, 33, 33, h - 66));
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler3")->geometry(), QRect(33, h - 33, w - 66, 33));
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler4")->geometry(), QRect(0, 33, 33, h - 66));
    EXPECT_EQ(form->Image321()->geometry(), QRect(33, 33, w - 66, h - 66));
    EXPECT_EQ(form->findChild<RsRulerCorner*>("RsRulerCorner3")->geometry(),
              QRect(w - 33, h - 33, 33, 33));
    // The theme gives the rulers their colours, and a theme change reaches them.
    window.ApplyTheme(ColorTheme::tsOffice2007Obsidian);
    EXPECT_EQ(form->findChild<RsRuler*>("RsRuler1")->Colors().background,
              ThemeColorsFor(ColorTheme::tsOffice2007Obsidian).rulerBackground);
}

TEST_F(Form2dViewTest, ChangeResolutionKeepsOrStretchesTheCanvas)
{
    struct Case {
        bool stretch;
        QPoint white;
        QPoint red;
    };
    // Without stretching, the 32x32 red canvas is centred in 48x48, so red spans 8 to 39 and (0,
    // 0) and (40, 40) are white; with stretching, the whole canvas stays red, and -1 skips the
    // white check.
    const Case cases[] = {{false, {0, 0}, {8, 8}},
                          {false, {40, 40}, {39, 39}},
                          {true, {-1, -1}, {0, 0}},
                          {true, {-1, -1}, {47, 47}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stretch << " " << c.red.x());
        form = quickNew(QStringLiteral("32x32"));
        form->View().Bitmap().fill(Qt::red);
        form->findChild<QCheckBox*>("LMDCheckBox5")->setChecked(c.stretch);
        // The 48 resolution radio together with Change resizes the project.
        form->findChild<QRadioButton*>("ResolutionRadio48")->setChecked(true);
        form->findChild<QPushButton*>("ChangeButton")->click();
        const QImage& canvas = form->View().Bitmap();
        ASSERT_EQ(canvas.size(), QSize(48, 48));
        EXPECT_EQ(canvas.pixel(c.red), qRgb(255, 0, 0));
        if (c.white.x() >= 0) {
            EXPECT_EQ(canvas.pixel(c.white), qRgb(255, 255, 255));
        }
        EXPECT_EQ(form->ProjectWidth, 48);
        EXPECT_EQ(form->FashionPanel1()->Caption(), QStringLiteral("Preview (48x48)"));
        PreviewImage* image = form->FashionPanel1()->Image();
        // The 48x48 preview is centred on (100, 56), so its corner is at (76, 32).
        EXPECT_EQ(image->geometry(), QRect(100 - 24, 56 - 24, 48, 48));
        EXPECT_EQ(image->Picture().size(), QSize(48, 48));
        EXPECT_EQ(image->Picture().pixel(c.red), qRgb(255, 0, 0));
    }
}

TEST_F(Form2dViewTest, CustomResolutionOutsideTheLimitsIsReportedAndChangesNothing)
{
    const QString tooLarge = QStringLiteral(" is too large: a canvas can have at most 16384 "
                                            "pixels on a side and 67108864 pixels in all.");
    const struct {
        double width, height;
        QString message;
    } cases[] = {
        {0, 255, "The canvas must be at least 1 by 1 pixel."},
        {16385, 255, "The canvas size 16385 x 255" + tooLarge},
        {9000, 8000, "The canvas size 9000 x 8000" + tooLarge},
    };
    form->findChild<QRadioButton*>("ResolutionRadioCustom")->setChecked(true);
    auto* width = form->findChild<SpinEdit*>("BMSpinEdit9");
    auto* height = form->findChild<SpinEdit*>("BMSpinEdit7");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        dialogs.clear();
        // The Enter rule raises the maximum past anything a project can hold.
        width->setMaximum(20000);
        height->setMaximum(20000);
        width->setValue(c.width);
        height->setValue(c.height);
        form->findChild<QPushButton*>("ChangeButton")->click();
        // Exactly one dialog appears, carrying the error text for the case.
        EXPECT_EQ(dialogs.texts(), QStringList{ApplicationErrorText(c.message)});
        // A refused size leaves both the canvas and ProjectWidth at 32.
        EXPECT_EQ(form->View().Bitmap().size(), QSize(32, 32));
        EXPECT_EQ(form->ProjectWidth, 32);
    }
}

TEST_F(Form2dViewTest, CreationSetsTheControlsInPlace)
{
    // The navigation bar opens on panel 3, and the second menu entry switches it to panel 1.
    EXPECT_EQ(form->AdvNavBar1()->ActivePanelIndex(), 3);
    QStringList captions;
    for (QAction* item : form->NavigationMenu()->actions())
        captions << item->text();
    EXPECT_EQ(captions, (QStringList{"Layer Tools", "Layers List", "Change Resolution", "Export"}));
    form->NavigationMenu()->actions()[1]->trigger();
    EXPECT_EQ(form->AdvNavBar1()->ActivePanelIndex(), 1);
    EXPECT_EQ(form->ToolPage()->currentIndex(), 0);
    EXPECT_EQ(form->ToolPage()->tabText(0), QStringLiteral("Basic "));
    EXPECT_EQ(form->findChild<QComboBox*>("UnitsCombo")->currentText(), QStringLiteral("Pixels"));
    EXPECT_TRUE(form->findChild<QToolButton*>("LMDSpeedButton1")->isChecked());
    // The segments box allows up to 0.9 of the mean side: (32 + 32) / 2 × 0.9 = 28.8 for this
    // project.
    EXPECT_DOUBLE_EQ(form->findChild<SpinEdit*>("BMSpinEdit2")->maximum(), (32 + 32) / 2.0 * 0.9);
    auto* formats = form->findChild<QComboBox*>("LMDComboBox1");
    // There are four export formats, and BMP is chosen first.
    EXPECT_EQ(formats->count(), 4);
    EXPECT_EQ(formats->currentText(), QStringLiteral("BMP"));
    // A new project has no file name until it is saved.
    EXPECT_TRUE(form->ProjectFileName().isEmpty());
}

} // namespace
