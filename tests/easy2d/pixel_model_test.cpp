// The cell model and the drawing tools at pixel scale, without a window.
#include "easy2d/pixel_format.h"
#include "easy2d/pixel_tools.h"
#include "platform/graphics2d/canvas_drawing.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelModel, CellSizeTruncatesBelow256AndRoundsFrom256)
{
    struct Case {
        QSize view, format, cell;
    };
    for (const Case& c : {
             Case{{665, 468}, {32, 32}, {20, 14}},
             Case{{665, 468}, {16, 16}, {41, 29}},
             Case{{665, 468}, {48, 48}, {13, 9}},
             Case{{665, 468}, {256, 256}, {3, 2}},   // 2.6 and 1.83 rounded
             Case{{640, 896}, {256, 256}, {2, 4}},   // 2.5 and 3.5: ties go to even
             Case{{665, 468}, {255, 300}, {2, 1}},   // the width alone picks the rule
             Case{{665, 468}, {256, 100}, {3, 5}},   // 4.68 rounded
         }) {
        EXPECT_EQ(CellSize(c.view, c.format), c.cell) << c.format.width() << "x" << c.format.height();
    }
}

TEST(PixelModel, CellsAreColumnMajorAndHitTestingUsesHalfOpenRectangles)
{
    PIFormat format = MakeFormat(3, 2);
    BuildCells(format, {20, 14}, CellBuild::Keep);
    const TPixelCell& cell = format.cells[3]; // column 1, row 1
    EXPECT_EQ(cell.column, 1);
    EXPECT_EQ(cell.row, 1);
    EXPECT_EQ(cell.index, 3);
    EXPECT_EQ(QRect(QPoint(cell.left, cell.top), QPoint(cell.right, cell.bottom)),
              QRect(QPoint(20, 14), QPoint(40, 28)));
    EXPECT_EQ(HitTest(format, {20, 14}, {20, 14}), 3);
    EXPECT_EQ(HitTest(format, {20, 14}, {39, 27}), 3);
    EXPECT_EQ(HitTest(format, {20, 14}, {40, 27}), 5); // right edge belongs to the next column
    EXPECT_EQ(HitTest(format, {20, 14}, {60, 0}), -1);  // right of every cell
    EXPECT_EQ(HitTest(format, {20, 14}, {0, 28}), -1);  // below every cell
    EXPECT_EQ(HitTest(format, {20, 14}, {-1, 3}), -1);
    EXPECT_EQ(HitTest(format, {0, 0}, {0, 0}), -1); // a view too small for the format
}

TEST(PixelModel, BlankFormatsAreOpaqueWhiteAndLoadedOnesKeepTheirPixels)
{
    const PIFormat blank = MakeFormat(2, 2);
    EXPECT_EQ(blank.picture.pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(blank.cells[2].color, 0xFFFFFFFFu);

    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0x80102030);
    picture.setPixel(1, 0, 0xFF00FF00);
    const PIFormat loaded = MakeFormat(picture);
    EXPECT_EQ(loaded.cells[0].color, 0x80102030u);
    EXPECT_EQ(loaded.cells[1].color, 0xFF00FF00u);
    // The cells show every pixel opaque.
    EXPECT_EQ(OpaqueCellPicture(loaded).pixel(0, 0), 0xFF102030u);
}

TEST(PixelModel, WriteBackTouchesOnlyDrawnPixelsAndNeverPureWhite)
{
    // Soft alpha anywhere the tool did not draw stays soft.
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.fill(0x40FF0000);
    PIFormat format = MakeFormat(picture);
    QImage ink(4, 1, QImage::Format_ARGB32);
    ink.fill(Qt::transparent);
    ink.setPixel(1, 0, 0xFF0000FF); // blue drawn over a soft pixel
    ink.setPixel(2, 0, 0xFFFFFFFF); // white drawn: skipped
    int columns = 0;
    EXPECT_EQ(WriteBack(format, ink, [&](int) { ++columns; }), 1);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(format.picture.pixel(0, 0), 0x40FF0000u);
    EXPECT_EQ(format.picture.pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(format.cells[1].color, 0xFF0000FFu);
    EXPECT_EQ(format.picture.pixel(2, 0), 0x40FF0000u);
    EXPECT_EQ(format.picture.pixel(3, 0), 0x40FF0000u);
}

TEST(PixelTools, ShapeRectangleGrowsTowardsTheMouse)
{
    EXPECT_EQ(ShapeRect({2, 3}, {5, 6}, true, true), (CellRect{2, 3, 6, 7}));
    EXPECT_EQ(ShapeRect({5, 6}, {2, 3}, false, false), (CellRect{2, 3, 5, 6}));
    EXPECT_EQ(ShapeRect({5, 3}, {2, 6}, false, true), (CellRect{2, 3, 5, 7}));
}

// The pixels a tool drew, as a text picture: '#' drawn, '.' left alone.
QStringList Drawn(const QImage& ink)
{
    QStringList rows;
    for (int y = 0; y < ink.height(); ++y) {
        QString row;
        for (int x = 0; x < ink.width(); ++x)
            row += qAlpha(ink.pixel(x, y)) ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

TEST(PixelTools, ShapesCoverTheirRectangleWithRightAndBottomExclusive)
{
    ShapeStyle style;
    const CellRect rect{1, 1, 5, 4};
    EXPECT_EQ(Drawn(DrawShapeInk({6, 5}, EasyTool::FilledRectangle, rect, {1, 1}, {4, 3}, style)),
              (QStringList{"......", ".####.", ".####.", ".####.", "......"}));
    EXPECT_EQ(Drawn(DrawShapeInk({6, 5}, EasyTool::Rectangle, rect, {1, 1}, {4, 3}, style)),
              (QStringList{"......", ".####.", ".#..#.", ".####.", "......"}));
    EXPECT_EQ(Drawn(DrawShapeInk({6, 5}, EasyTool::Line, rect, {0, 0}, {4, 4}, style)),
              (QStringList{"#.....", ".#....", "..#...", "...#..", "....#."}));
    // An empty rectangle (the mouse went left of the press point in the press column) draws
    // nothing.
    EXPECT_EQ(Drawn(DrawShapeInk({3, 3}, EasyTool::Ellipse, {1, 0, 1, 2}, {1, 0}, {1, 1}, style))
                  .join(QString()),
              QStringLiteral("........."));
    // Hatched fills leave the gaps between their lines alone; the pen still draws the border.
    style.hatch = HatchStyle::Horizontal;
    style.pen = Qt::red;
    style.brush = Qt::blue;
    const QImage hatched =
        DrawShapeInk({12, 12}, EasyTool::FilledRectangle, {0, 0, 12, 12}, {0, 0}, {11, 11}, style);
    int gaps = 0, blue = 0;
    for (int y = 1; y < 11; ++y) {
        const QRgb p = hatched.pixel(5, y);
        gaps += qAlpha(p) == 0;
        blue += p == 0xFF0000FFu;
    }
    EXPECT_GT(gaps, 0);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(hatched.pixel(0, 5), 0xFFFF0000u);
}

TEST(PixelTools, FloodFillTakesTheConnectedPixelsOfExactlyTheSeedColour)
{
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(0xFFFFFFFF);
    for (int y = 0; y < 3; ++y)
        picture.setPixel(2, y, 0xFF000000); // a wall
    picture.setPixel(0, 2, 0xFEFFFFFF);     // almost white: not the seed's colour
    EXPECT_EQ(Drawn(FloodFillInk(picture, {0, 0}, Qt::red)),
              (QStringList{"##..", "##..", ".#.."}));
}

TEST(PixelModel, ChangedRectHoldsEveryChangedPixelAndNoMore)
{
    struct Case {
        const char* name;
        QList<QPoint> changed;
        QRect expected;
    };
    const Case cases[] = {
        {"none", {}, QRect()},
        {"one", {{3, 4}}, QRect(3, 4, 1, 1)},
        {"corners", {{0, 0}, {9, 7}}, QRect(0, 0, 10, 8)},
        {"spread", {{0, 5}, {8, 1}, {4, 3}}, QRect(0, 1, 9, 5)},
        {"last column", {{9, 2}, {9, 6}}, QRect(9, 2, 1, 5)},
    };
    QImage before(10, 8, QImage::Format_ARGB32);
    before.fill(0xFFFFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage after = before.copy();
        for (const QPoint& point : c.changed)
            after.setPixel(point, 0xFEFFFFFF); // only the alpha differs
        after.setPixel(5, 5, after.pixel(5, 5)); // a write of the same value is no change
        EXPECT_EQ(ChangedRect(before, after), c.expected);
    }
    EXPECT_EQ(ChangedRect(before, QImage(4, 4, QImage::Format_ARGB32)), QRect(0, 0, 4, 4));
}

} // namespace
