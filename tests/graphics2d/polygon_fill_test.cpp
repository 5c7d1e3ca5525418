/*
 * Compares polygon filling and outlining with what QPainter draws itself, in small transparent
 * pictures. The fill test paints the same contours through FillContours and as a QPainterPath with
 * the matching fill rule. It does this for both rules, with and without antialiasing, and lets
 * each pixel's alpha differ by at most 2. The outline test probes single pixels on, inside and
 * beside a square drawn by DrawContourLines.
 */
#include "platform/graphics2d/polygon_fill.h"

#include "tests/support/fixed_contours.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

namespace {

QImage Blank()
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    return image;
}

// Contours reaching far outside the picture are clipped before Qt rasterises them; what lands
// in the picture must be what Qt paints from the unclipped contours.
TEST(PolygonFill, HugeContoursPaintAsUnclippedOnes)
{
    // The triangle covers the whole picture, and it and the square turn the same way round, which
    // decides the winding case below.
    const std::vector<FixedContour> contours = {
        Pixels({{-3000, -2000}, {4000, 25}, {-1000, 3000}}), // a huge triangle through the picture
        Pixels({{10, 5}, {30, 5}, {30, 20}, {10, 20}}),      // a hole in it
        Pixels({{-900, -900}, {-800, -900}, {-800, -800}}),  // wholly outside
    };
    for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
        for (bool antialiased : {false, true}) {
            QImage ours = Blank();
            {
                // The painter's block ends painting before the picture is read.
                QPainter p(&ours);
                FillContours(p, contours, mode, antialiased, QBrush(QColor(200, 0, 0)));
            }
            QImage reference = Blank();
            {
                QPainter p(&reference);
                p.setRenderHint(QPainter::Antialiasing, antialiased);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(200, 0, 0));
                QPainterPath path;
                path.setFillRule(mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
                for (const FixedContour& c : contours) {
                    QPolygonF polygon;
                    for (const FixedPoint& q : c) {
                        polygon << QPointF(FixedToReal(q.X), FixedToReal(q.Y));
                    }
                    path.addPolygon(polygon);
                    path.closeSubpath();
                }
                p.drawPath(path);
            }
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 40; ++x) {
                    // Only alpha is compared, and ASSERT stops at the first pixel off by more than
                    // 2 so one mismatch does not flood the log.
                    ASSERT_NEAR(qAlpha(ours.pixel(x, y)), qAlpha(reference.pixel(x, y)), 2)
                        << int(mode) << antialiased << " at " << x << "," << y;
                }
            }
            // Pixel (20,12) is inside the square, so the alternate rule leaves it empty. Under
            // winding, the two same-direction contours give winding number 2 and fill it.
            EXPECT_EQ(qAlpha(ours.pixel(20, 12)), mode == FillMode::Alternate ? 0 : 255);
            EXPECT_EQ(qAlpha(ours.pixel(5, 12)), 255);
        }
    }
}

TEST(PolygonFill, ContourLinesAreOnePixelAndClosed)
{
    FixedPolygon square;
    // Half-pixel coordinates put a one-pixel line exactly over pixel row 5 and column 5.
    square.contours.front() = Pixels({{5.5, 5.5}, {20.5, 5.5}, {20.5, 15.5}, {5.5, 15.5}});
    QImage image = Blank();
    {
        QPainter p(&image);
        DrawContourLines(p, square, qRgb(0, 0, 255), false);
    }
    EXPECT_EQ(image.pixel(12, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(5, 10), qRgb(0, 0, 255)) << "the closing side";
    EXPECT_EQ(image.pixel(12, 10), 0u) << "no fill";
    EXPECT_EQ(image.pixel(12, 4), 0u);
}

} // namespace
