// The 2D view on a screen of device pixel ratio 2 (this test runs with QT_SCALE_FACTOR=2):
// canvas pixels, checkerboard and grid stay whole, unblurred device pixels in their places.
#include "layers2d/project_2d.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/ruler.h"
#include "tests/editor2d/studio_fixture.h"

#include <QPixmap>

namespace {

class HighDpiViewTest : public StudioFixture {};

TEST_F(HighDpiViewTest, CanvasPixelsAreWholeDevicePixelsAtIntegerZooms)
{
    ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    ASSERT_NE(form, nullptr);
    QImage& canvas = form->Project().Canvas();
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x)
            canvas.setPixelColor(x, y, (x + y) % 2 ? QColor(200, 30, 30) : QColor(30, 30, 200));
    }
    form->Project().Content().Changed();

    for (const double zoom : {100.0, 300.0, 800.0}) {
        SCOPED_TRACE(zoom);
        form->SetZoom(zoom);
        QCoreApplication::processEvents();
        ImageView* view = form->Image321();
        const QImage shot = view->viewport()->grab().toImage();
        ASSERT_DOUBLE_EQ(shot.devicePixelRatio(), 2.0);
        ASSERT_EQ(shot.size(), view->viewport()->size() * 2);

        // Nothing is smoothed: every device pixel is one of a 2 x 2 block.
        for (int y = 0; y < shot.height(); y += 7) {
            for (int x = 0; x < shot.width(); x += 5)
                ASSERT_EQ(shot.pixel(x, y), shot.pixel(x & ~1, y & ~1)) << x << "," << y;
        }
        // Each canvas pixel covers zoom / 100 * 2 device pixels from a whole device pixel and
        // has its own colour there (the grid, checked above, is hidden for this).
        form->GridLayer->SetVisible(false);
        const QImage plain = view->viewport()->grab().toImage();
        form->GridLayer->SetVisible(true);
        const QRectF onScreen = view->GetBitmapRect();
        ASSERT_EQ(onScreen.left(), std::floor(onScreen.left()));
        const int side = int(zoom / 100 * 2);
        const int left = int(onScreen.left()) * 2, top = int(onScreen.top()) * 2;
        for (int cy = 0; cy < 32; cy += 3) {
            for (int cx = 0; cx < 32; cx += 3) {
                const int x0 = left + cx * side, y0 = top + cy * side;
                if (x0 < 0 || y0 < 0 || x0 + side > plain.width() || y0 + side > plain.height())
                    continue;
                const QRgb expected = canvas.pixel(cx, cy);
                for (int dy = 0; dy < side; ++dy) {
                    for (int dx = 0; dx < side; ++dx)
                        ASSERT_EQ(plain.pixel(x0 + dx, y0 + dy), expected)
                            << "canvas " << cx << "," << cy << " +" << dx << "," << dy;
                }
            }
        }
    }
}

TEST_F(HighDpiViewTest, RulersFollowTheViewInLogicalPixels)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    form->SetZoom(800);
    QCoreApplication::processEvents();
    auto* top = form->findChild<RsRuler*>(QStringLiteral("RsRuler1"));
    ASSERT_NE(top, nullptr);
    // The ruler is drawn at the screen's full resolution, not scaled up from half of it.
    const QImage shot = top->grab().toImage();
    EXPECT_EQ(shot.size(), top->size() * 2);
    bool oddDetail = false;
    for (int y = 0; y < shot.height() && !oddDetail; ++y) {
        for (int x = 0; x + 1 < shot.width() && !oddDetail; x += 2)
            oddDetail = shot.pixel(x, y) != shot.pixel(x + 1, y);
    }
    EXPECT_TRUE(oddDetail) << "the ruler looks pixel-doubled";
}

} // namespace
