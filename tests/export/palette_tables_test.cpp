#include "resources/palette_tables.h"

#include <QRgb>
#include <QSet>
#include <gtest/gtest.h>
#include <type_traits>

// The tables fill QImage colour tables as they are.
static_assert(std::is_same_v<PaletteRgb, QRgb>);

TEST(PaletteTables, ResourcesHoldTheFixedTables)
{
    // Resolved without Q_INIT_RESOURCE: linking the library is enough.
    const QList<QRgb>& two = PaletteTable("ICOCOLORTABLE2");
    EXPECT_EQ(two, (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));

    const QList<QRgb> sixteen = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    EXPECT_EQ(PaletteTable("ICOCOLORTABLE16"), sixteen);

    const QList<QRgb>& grey = PaletteTable("ICOCOLORTABLE256GRAY");
    ASSERT_EQ(grey.size(), 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(grey[i], qRgb(i, i, i)) << i;

    EXPECT_TRUE(PaletteTable("NOSUCHTABLE").isEmpty());
    EXPECT_TRUE(PaletteTable("../ICOCOLORTABLE2").isEmpty());
}

TEST(PaletteTables, Table256FollowsItsStructure)
{
    const QList<QRgb>& table = PaletteTable("ICOCOLORTABLE256");
    ASSERT_EQ(table.size(), 256);
    EXPECT_EQ(table[0], qRgb(255, 255, 255));
    EXPECT_EQ(table[5], qRgb(0, 255, 0));
    EXPECT_EQ(table[9], qRgb(255, 251, 240));
    EXPECT_EQ(table[10], qRgb(14, 14, 14));
    EXPECT_EQ(table[29], qRgb(242, 242, 242));
    // First ramp: yellow shades peaking at 80 .. 255, then tints whose blue rises from 37.
    EXPECT_EQ(table[30], qRgb(80, 80, 0));
    EXPECT_EQ(table[35], qRgb(255, 255, 0));
    EXPECT_EQ(table[36], qRgb(255, 255, 37));
    EXPECT_EQ(table[41], qRgb(255, 255, 212));
    // Last ramp ends on orange and its tints.
    EXPECT_EQ(table[30 + 17 * 12 + 5], qRgb(255, 170, 0));
    EXPECT_EQ(table[30 + 17 * 12 + 6], qRgb(255, 182, 37));
    EXPECT_EQ(table[246], qRgb(166, 202, 240));
    EXPECT_EQ(table[255], qRgb(0, 0, 0));
    // Only the six pure hues at full strength repeat fixed colours of the head.
    EXPECT_EQ(QSet<QRgb>(table.begin(), table.end()).size(), 250);
}

TEST(PaletteTables, DecodingUsesLowBytesAndDropsAPartialEntry)
{
    const QByteArray bytes("\x0A\x01\x0B\x02\x0C\x03\xFF", 7);
    EXPECT_EQ(DecodePaletteTable(bytes), QList<QRgb>{qRgb(10, 11, 12)});
}
