/*
 * Checks the gradient maker: GradientGenerator turns its begin and end colours, rotation, shift
 * and reverse settings into a 256-entry ramp, and GradientStylePicture spreads a ramp over a
 * picture whose size and index layout depend on the style. Ramp entries are checked by index,
 * pictures are read through a grey ramp whose red channel gives back the index, and PictureVersion
 * shows whether a setting change leads to a rebuilt picture.
 */
#include "platform/graphics2d/gradient_generator.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor Red = 0x0000FF; // 0x00BBGGRR
constexpr TColor Blue = 0xFF0000;

// Begin red, end blue, every other setting at its default.
GradientGenerator RedToBlue()
{
    GradientGenerator g;
    g.setColorbegin(Red);
    g.setColorend(Blue);
    return g;
}

TEST(GradientRamp, PlainRampRunsFromBeginToEnd)
{
    // Index 128: 128 · 255 div 255 = 128, so red falls to 127 and blue rises to 128.
    const GradientRamp ramp = RedToBlue().Ramp();
    EXPECT_EQ(ramp[0], qRgb(255, 0, 0));
    EXPECT_EQ(ramp[255], qRgb(0, 0, 255));
    EXPECT_EQ(ramp[128], qRgb(255 - 128, 0, 128)); // i * delta div 255, truncated
}

TEST(GradientRamp, RotationFoldsTheRamp)
{
    struct Case {
        int rotation;
        int index;
        QRgb expected;
    };
    // Index 64 at rotation 50: 64 · 255 = 16320, and div 127 truncates 128.5 to 128, giving red
    // 127 and blue 128.
    const Case cases[] = {
        // 100 and -100 run from the end colour back to the begin colour.
        {100, 0, qRgb(0, 0, 255)},
        {100, 255, qRgb(255, 0, 0)},
        {-100, 0, qRgb(0, 0, 255)},
        {-100, 255, qRgb(255, 0, 0)},
        // 50 (a = 128) rises to the end colour at index 127 and falls back.
        {50, 0, qRgb(255, 0, 0)},
        {50, 127, qRgb(0, 0, 255)},
        {50, 255, qRgb(255, 0, 0)},
        {50, 64, qRgb(255 - 64 * 255 / 127, 0, 64 * 255 / 127)},
        // -50: falls from the end colour to the begin colour at index 128, then rises.
        {-50, 0, qRgb(0, 0, 255)},
        {-50, 128, qRgb(255, 0, 0)},
        {-50, 255, qRgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        GradientGenerator g = RedToBlue();
        g.setRotation(c.rotation);
        EXPECT_EQ(g.Ramp()[static_cast<std::size_t>(c.index)], c.expected)
            << "rotation " << c.rotation << " index " << c.index;
    }
}

TEST(GradientRamp, ShiftMovesOneEndAndReverseSwapsThem)
{
    GradientGenerator g; // white to black
    g.setShift(50);      // from moves half way: 255 + round(-127.5) = 255 - 128 (ties to even)
    EXPECT_EQ(g.Ramp()[0], qRgb(127, 127, 127));
    EXPECT_EQ(g.Ramp()[255], qRgb(0, 0, 0));
    g.setShift(-50); // to moves half way toward from: 0 + round(127.5) = 128
    EXPECT_EQ(g.Ramp()[0], qRgb(255, 255, 255));
    EXPECT_EQ(g.Ramp()[255], qRgb(128, 128, 128));

    // Reverse puts the end colour at index 0 and the begin colour at 255.
    GradientGenerator r = RedToBlue();
    r.setReverse(true);
    EXPECT_EQ(r.Ramp()[0], qRgb(0, 0, 255));
    EXPECT_EQ(r.Ramp()[255], qRgb(255, 0, 0));
}

TEST(GradientPictures, EveryStyleHasItsSizeAndIndexRange)
{
    struct Case {
        TGradientStyle style;
        QSize size;
    };
    // Radial pictures are 362 across, or 181 along each side the style cuts off; the other styles
    // each have their own fixed size, some just one pixel thick.
    const Case cases[] = {
        {gsCustom, {2, 2}},         {gsRadialC, {362, 362}},    {gsRadialT, {362, 181}},
        {gsRadialB, {362, 181}},    {gsRadialL, {181, 362}},    {gsRadialR, {181, 362}},
        {gsRadialTL, {181, 181}},   {gsRadialTR, {181, 181}},   {gsRadialBL, {181, 181}},
        {gsRadialBR, {181, 181}},   {gsLinearH, {256, 1}},      {gsLinearV, {1, 256}},
        {gsReflectedH, {1, 512}},   {gsReflectedV, {512, 1}},   {gsDiagonalLF, {128, 129}},
        {gsDiagonalLB, {128, 129}}, {gsDiagonalRF, {256, 256}}, {gsDiagonalRB, {256, 256}},
        {gsArrowL, {129, 256}},     {gsArrowR, {129, 256}},     {gsArrowU, {256, 129}},
        {gsArrowD, {256, 129}},     {gsDiamond, {256, 256}},    {gsButterfly, {256, 256}},
    };
    // A grey ramp makes the ramp index readable from the red channel.
    GradientRamp grey{};
    for (int i = 0; i < 256; ++i) {
        grey[static_cast<std::size_t>(i)] = qRgb(i, i, i);
    }
    // ASSERT inside the pixel loop stops at the first pixel that is not fully opaque instead of
    // reporting every one.
    for (const Case& c : cases) {
        const QImage p = GradientStylePicture(c.style, grey, qRgb(1, 1, 1), qRgb(2, 2, 2));
        EXPECT_EQ(p.size(), c.size) << int(c.style);
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x) {
                ASSERT_EQ(qAlpha(p.pixel(x, y)), 255);
            }
        }
    }
}

// Returns the ramp index a style puts at (x, y) by drawing it through a grey ramp, where entry i
// is (i, i, i), and reading the red channel.
int Index(TGradientStyle style, int x, int y)
{
    GradientRamp grey{};
    for (int i = 0; i < 256; ++i) {
        grey[static_cast<std::size_t>(i)] = qRgb(i, i, i);
    }
    return qRed(GradientStylePicture(style, grey, 0, 0).pixel(x, y));
}

TEST(GradientPictures, IndicesFollowTheStyleFormulas)
{
    struct Case {
        TGradientStyle style;
        int x, y, index;
    };
    // Worked points: on the centred radial picture the centre pixels (180, 180) and (181, 181)
    // give 0 and (0, 180), 180 pixels away, gives 180; gsRadialTL at (3, 4) is 5 from the corner,
    // and gsRadialBR at (177, 176) is 3 and 4 short of (180, 180), also 5. gsReflectedH gives 255
    // in row 0 and 0 in row 256.
    const Case cases[] = {
        {gsRadialC, 180, 180, 0},     {gsRadialC, 181, 181, 0},      {gsRadialC, 0, 0, 255},
        {gsRadialC, 361, 361, 255},   {gsRadialC, 0, 180, 180},      {gsRadialT, 180, 0, 0},
        {gsRadialB, 180, 180, 0},     {gsRadialL, 0, 180, 0},        {gsRadialR, 180, 181, 0},
        {gsRadialTL, 3, 4, 5},        {gsRadialBR, 177, 176, 5},     {gsLinearH, 77, 0, 77},
        {gsLinearV, 0, 77, 77},       {gsReflectedH, 0, 0, 255},     {gsReflectedH, 0, 256, 0},
        {gsReflectedV, 511, 0, 255},  {gsDiagonalLF, 127, 128, 255}, {gsDiagonalLB, 127, 0, 0},
        {gsDiagonalRF, 0, 0, 255},    {gsDiagonalRF, 255, 255, 255}, {gsDiagonalRF, 127, 128, 0},
        {gsDiagonalRB, 10, 250, 240}, {gsArrowL, 0, 0, 255},         {gsArrowL, 128, 128, 0},
        {gsArrowR, 0, 127, 0},        {gsArrowR, 128, 255, 255},     {gsArrowU, 0, 0, 255},
        {gsArrowU, 255, 0, 255},      {gsArrowD, 0, 128, 255},       {gsArrowD, 128, 0, 0},
        {gsDiamond, 0, 0, 255},       {gsDiamond, 255, 255, 255},    {gsDiamond, 127, 127, 1},
        {gsButterfly, 0, 0, 128},     {gsButterfly, 128, 0, 255},    {gsButterfly, 255, 255, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Index(c.style, c.x, c.y), c.index) << int(c.style) << " at " << c.x << "," << c.y;
    }
}

TEST(GradientPictures, CustomUsesTheEndColoursDirectly)
{
    // The custom style gives a 2 × 2 picture: the begin colour on the diagonal (0, 0) and (1, 1),
    // the end colour on the other two pixels, nothing in between.
    GradientGenerator g = RedToBlue();
    g.setStyle(gsCustom);
    const QImage p = g.Picture();
    EXPECT_EQ(p.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(p.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(p.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(p.pixel(0, 1), qRgb(0, 0, 255));
}

TEST(GradientPictures, RadialCentreIsTheBeginColourAndReverseFlipsLinear)
{
    GradientGenerator g; // white to black, gsRadialC
    // With default settings the centre is white, the begin colour, and the far corner (0, 361)
    // black.
    EXPECT_EQ(g.Picture().pixel(180, 180), qRgb(255, 255, 255));
    EXPECT_EQ(g.Picture().pixel(0, 361), qRgb(0, 0, 0));

    g.setStyle(gsLinearH);
    // Reversed, the horizontal ramp starts from the end colour on the left.
    g.setReverse(true);
    EXPECT_EQ(g.Picture().pixel(0, 0), qRgb(0, 0, 0)) << "colorend on the left";
    EXPECT_EQ(g.Picture().pixel(255, 0), qRgb(255, 255, 255));
}

TEST(GradientPictures, PictureIsRebuiltOnlyWhenASettingChanges)
{
    GradientGenerator g;
    const std::uint64_t first = g.PictureVersion();
    g.setWidth(40); // the painted size is not a picture setting
    EXPECT_EQ(g.PictureVersion(), first);
    g.setShift(10);
    EXPECT_NE(g.PictureVersion(), first);
    const std::uint64_t second = g.PictureVersion();
    // Setting the shift to the value it already has leaves the version as it was.
    g.setShift(10);
    EXPECT_EQ(g.PictureVersion(), second);
}

} // namespace
