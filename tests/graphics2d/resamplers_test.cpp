/*
 * Checks the three resamplers on tiny pictures whose expected pixels can be worked out by hand. It
 * also checks that a null picture or a zero target width gives a null result.
 */
#include "platform/graphics2d/resamplers.h"

#include <gtest/gtest.h>

namespace {

QImage TwoByTwo()
{
    QImage img(2, 2, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    img.setPixel(1, 0, qRgb(255, 0, 0));
    img.setPixel(0, 1, qRgb(0, 255, 0));
    img.setPixel(1, 1, qRgb(0, 0, 255));
    return img;
}

TEST(Resamplers, NearestKeepsSquarePixels)
{
    // Doubling 2 x 2 to 4 x 4 turns each source pixel into a 2 x 2 block, so (2,1) comes from
    // source (1,0).
    const QImage big = Resample(TwoByTwo(), 4, 4, Resampler::Nearest);
    ASSERT_EQ(big.size(), QSize(4, 4));
    EXPECT_EQ(big.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(big.pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(big.pixel(3, 3), qRgb(0, 0, 255));
}

TEST(Resamplers, LinearBlendsNeighboursAndKeepsCorners)
{
    QImage row(2, 1, QImage::Format_ARGB32);
    row.setPixel(0, 0, qRgb(0, 0, 0));
    row.setPixel(1, 0, qRgb(200, 200, 200));
    const QImage wide = Resample(row, 4, 1, Resampler::Linear);
    EXPECT_EQ(wide.pixel(0, 0), qRgb(0, 0, 0));
    // Pixel centres map as (x + 0.5) / 2 - 0.5, so output 1 samples source 0.25 and gets 200 *
    // 0.25 = 50. Output 0 falls at -0.25 and clamps to black.
    EXPECT_EQ(qRed(wide.pixel(1, 0)), 50);
    EXPECT_EQ(qRed(wide.pixel(2, 0)), 150);
    EXPECT_EQ(wide.pixel(3, 0), qRgb(200, 200, 200));
}

TEST(Resamplers, DraftAveragesWhenShrinking)
{
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; x += 2) {
            img.setPixel(x, y, qRgb(200, 200, 200));
        }
    }
    const QImage small = Resample(img, 1, 1, Resampler::Draft);
    // Columns 0 and 2 are grey 200 and columns 1 and 3 black, so the box average is 100.
    EXPECT_NEAR(qRed(small.pixel(0, 0)), 100, 2);
    EXPECT_TRUE(Resample(QImage(), 4, 4, Resampler::Linear).isNull());
    EXPECT_TRUE(Resample(img, 0, 4, Resampler::Nearest).isNull());
}

} // namespace
