// Rulers: units at a zoom, marks from the ruler's start, and the hair line.
#include "platform/widgets/ruler.h"

#include <gtest/gtest.h>

namespace {

TEST(Ruler, UnitsFollowZoomAndScreenResolution)
{
    struct Case {
        RulerUnit unit;
        double percent;
        double expected;
    };
    // Each expected value is the unit's size in screen pixels at 96 pixels per inch, times percent
    // / 100. For example, millimetres at 50% give 0.5 × 96 / 25.4, which is 48 / 25.4.
    const Case cases[] = {
        {RulerUnit::Pixels, 100, 1},
        {RulerUnit::Pixels, 836, 8.36},
        {RulerUnit::Inches, 100, 96},
        {RulerUnit::Inches, 200, 192},
        {RulerUnit::Centimeters, 100, 96 / 2.54},
        {RulerUnit::Millimeters, 50, 48 / 25.4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RulerPixelsPerUnit(c.unit, c.percent, 96), c.expected);
}

TEST(Ruler, MarksStartAtZeroWithARoundStep)
{
    RsRuler ruler(RulerDirection::Top);
    ruler.SetPixelsPerInch(96);
    ruler.SetScale(836);
    std::vector<RsRuler::Mark> marks = ruler.MajorMarks(300);
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks[0].position, 0);
    EXPECT_EQ(marks[0].value, 0);
    // 50 screen pixels are about 6 canvas pixels: marks every 10 pixels, 83.6 apart.
    EXPECT_EQ(marks[1].value, 10);
    // At 836%, 10 canvas pixels span 83.6 screen pixels, and the mark position comes back rounded
    // to 84.
    EXPECT_EQ(marks[1].position, 84);

    ruler.SetUnits(RulerUnit::Inches);
    ruler.SetScale(100);
    marks = ruler.MajorMarks(300);
    EXPECT_EQ(marks[1].value, 1);
    // At 100% and 96 pixels per inch, one inch is 96 screen pixels, so the second mark sits at 96
    // with value 1.
    EXPECT_EQ(marks[1].position, 96);
}

TEST(Ruler, HairLineMovesAndHides)
{
    RsRuler ruler(RulerDirection::Left);
    // -1 stands for a hidden hair line, which is how a new ruler starts; setting -1 again hides
    // it.
    EXPECT_EQ(ruler.HairLine(), -1);
    ruler.SetHairLine(40);
    EXPECT_EQ(ruler.HairLine(), 40);
    ruler.SetHairLine(-1);
    EXPECT_EQ(ruler.HairLine(), -1);
}

} // namespace
