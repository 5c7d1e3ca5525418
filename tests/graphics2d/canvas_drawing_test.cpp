// The pencil's lines and the flood fill on a canvas picture, on small literal pictures.
#include "platform/graphics2d/canvas_drawing.h"

#include <gtest/gtest.h>

namespace {

// Opaque white, black and red as ARGB values, short enough to write pictures as literal rows.
constexpr QRgb W = 0xFFFFFFFFu;
constexpr QRgb K = 0xFF000000u;
constexpr QRgb R = 0xFFFF0000u;

// Builds an ARGB32 picture whose width comes from the first row; every row must be non-empty and
// as long as the first.
QImage Picture(const std::vector<std::vector<QRgb>>& rows)
{
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[size_t(y)][size_t(x)]);
    return image;
}

TEST(FloodFillCanvas, FillsTheFourConnectedAreaOfTheSeedsColour)
{
    // Each case gives a seed, whether FloodFillCanvas should report a change, and the picture
    // before and after filling with red.
    struct Case {
        const char* what;
        QPoint seed;
        bool changes;
        std::vector<std::vector<QRgb>> before, after;
    };
    // Only the seed's own colour, joined through edge-sharing neighbours, is filled: a diagonal
    // step does not connect, and a black seed turns the black cross red while the white corners
    // stay. A seed already red, or off the canvas on either side, returns false and leaves the
    // picture as it was.
    const Case cases[] = {
        {"a diagonal gap does not connect",
         {0, 0},
         true,
         {{W, W, K, W}, {W, K, W, W}, {K, W, W, W}},
         {{R, R, K, W}, {R, K, W, W}, {K, W, W, W}}},
        {"a winding area is followed up and down",
         {0, 0},
         true,
         {{W, K, W, W}, {W, K, W, K}, {W, W, W, K}},
         {{R, K, R, R}, {R, K, R, K}, {R, R, R, K}}},
        {"the seed's own colour, not white",
         {1, 1},
         true,
         {{W, K, W}, {K, K, K}, {W, K, W}},
         {{W, R, W}, {R, R, R}, {W, R, W}}},
        {"the same colour changes nothing", {1, 0}, false, {{W, R, W}}, {{W, R, W}}},
        {"a seed outside changes nothing", {3, 0}, false, {{W, W, W}}, {{W, W, W}}},
        {"a negative seed changes nothing", {-1, 0}, false, {{W, W, W}}, {{W, W, W}}},
    };
    for (const Case& c : cases) {
        QImage canvas = Picture(c.before);
        EXPECT_EQ(FloodFillCanvas(canvas, c.seed, R), c.changes) << c.what;
        EXPECT_EQ(canvas, Picture(c.after)) << c.what;
    }
}

TEST(FloodFillCanvas, FillsALargeCanvasWithoutRecursion)
{
    // A comb of one-pixel teeth: the worst case for a fill that recurses per pixel or per
    // span.
    QImage canvas(2048, 2048, QImage::Format_ARGB32);
    canvas.fill(W);
    // Odd columns are one-pixel walls; those with x % 4 == 1 leave a gap in the bottom row and
    // those with x % 4 == 3 a gap in the top row, so the only path winds down and up every even
    // column in turn to reach (2046, 2047).
    for (int x = 1; x < canvas.width(); x += 2)
        for (int y = (x % 4 == 1) ? 0 : 1; y < canvas.height() - ((x % 4 == 1) ? 1 : 0); ++y)
            canvas.setPixel(x, y, K);
    ASSERT_TRUE(FloodFillCanvas(canvas, {0, 0}, R));
    EXPECT_EQ(canvas.pixel(2046, 2047), R);
    EXPECT_EQ(canvas.pixel(0, 2047), R);
    EXPECT_EQ(canvas.pixel(1, 5), K);
}

TEST(DrawCanvasLine, DrawsWithoutAntialiasingAndClipsAtTheEdges)
{
    QImage canvas = Picture({{W, W, W, W}, {W, W, W, W}, {W, W, W, W}});
    // Endpoints are inclusive and the part left of the canvas is dropped: x from 0 to 2 of row 1
    // turns red.
    DrawCanvasLine(canvas, {-5, 1}, {2, 1}, R, 1);
    EXPECT_EQ(canvas, Picture({{W, W, W, W}, {R, R, R, W}, {W, W, W, W}}));

    canvas.fill(W);
    // A zero-length line of width 3 paints the 3 × 3 square centred on (1, 1); exact picture
    // equality leaves no room for blended edge pixels.
    DrawCanvasLine(canvas, {1, 1}, {1, 1}, R, 3);
    EXPECT_EQ(canvas, Picture({{R, R, R, W}, {R, R, R, W}, {R, R, R, W}})) << "a dot of width 3";

    SetCanvasPixel(canvas, {3, 2}, K);
    SetCanvasPixel(canvas, {4, 2}, K); // outside: nothing
    EXPECT_EQ(canvas.pixel(3, 2), K);
}

} // namespace
