/*
 * Checks colour values that keep red in the low byte, their conversion to QRgb with opacity
 * clamped to 0 to 255, and system colours looked up in a global table set by SetSystemColorTable;
 * the test that sets the table resets it before it ends.
 */
#include "platform/graphics2d/color.h"

#include <gtest/gtest.h>

namespace {

TEST(Color, ColourValuesKeepRedInTheLowByte)
{
    EXPECT_EQ(opaque(0x00332211), qRgba(0x11, 0x22, 0x33, 255));
    EXPECT_EQ(RgbToColor(0x11, 0x22, 0x33), 0x00332211);
    EXPECT_EQ(RgbToColor(qRgb(0x11, 0x22, 0x33)), 0x00332211);
}

TEST(Color, WithAlphaClampsTheOpacity)
{
    const struct {
        int alpha;
        int expected;
    } cases[] = {{128, 128}, {0, 0}, {-5, 0}, {255, 255}, {300, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(withAlpha(0x00332211, c.alpha), qRgba(0x11, 0x22, 0x33, c.expected)) << c.alpha;
    }
}

TEST(Color, SystemColoursResolveThroughTheTable)
{
    SystemColorTable table{};
    table.fill(qRgb(1, 2, 3));
    table[5] = qRgb(200, 100, 50); // the window colour
    SetSystemColorTable(table);
    EXPECT_TRUE(IsSystemColor(SystemColor(5)));
    EXPECT_EQ(opaque(SystemColor(5)), qRgb(200, 100, 50));
    EXPECT_EQ(withAlpha(SystemColor(5), 10), qRgba(200, 100, 50, 10));
    EXPECT_EQ(opaque(SystemColor(200)), qRgb(0, 0, 0)) << "beyond the table";
    ResetSystemColorTable();
    EXPECT_EQ(qAlpha(opaque(SystemColor(5))), 255);
}

} // namespace
