/*
 * Tests how a layer description is written to a section of the line store and read back.
 * writeLayerDescription adds one section named after the layer, with one key line per field.
 * readLayerDescription reads one section by index; readLayerDescriptions reads every section and
 * keeps each section's conversion error beside its result. Fields are optional, and a field whose
 * key is missing matches a default-constructed description. Reading follows the store's section
 * bounds, so a section without END_OBJ reads on into the next one.
 */
#include "layers2d/description_values.h"
#include "layers2d/layer_description.h"

#include <gtest/gtest.h>

namespace {

// Every field away from its construction default.
LayerDescription everyFieldSet()
{
    LayerDescription d;
    d.layername = "Poly 7";
    d.visible = false;
    // bc sits near the lowest 32-bit value, so a negative colour must survive the round trip.
    d.pw = 3, d.pc = 0x00112233, d.bc = -2147483640, d.seg = 40;
    // This text looks like a header and holds an '=', yet it must come back as plain text.
    d.ftext = "OBJECT = not a header";
    d.falpha = 128, d.tag = 999;
    d.xpfill = true, d.arenderbrush = false, d.arenderedge = true, d.bitmapfill = true;
    d.fantialiased = false, d.flattenlyrflag = true;
    d.layerbsc_struct_flag = 1, d.ftxt_aa_level = 3;
    d.useoutlinepoly = false, d.hasalphamap = true;
    d.linesize = 2.75;
    d.borderopacity = 17, d.aedgecolor = 0x00FF00FF, d.ctrlselfid = 5;
    d.structchanged = true, d.editingstructure = true;
    d.frotationangle = -45.5;
    d.fwidth2d = 48, d.fheight2d = 64, d.opt_flag = 1, d.opt2_flag = 2;
    d.shapetype = ShapeKind::Poly;
    d.font_style = fsBold | fsItalic | fsStrikeOut, d.font_size = 14, d.font_color = 255;
    d.font_name = "DejaVu Sans";
    d.poly = QList<QPoint>{{1, 2}, {30, -4}, {5, 60}};
    d.grad_rotation = -30, d.grad_shift = 40, d.grad_width = 20, d.grad_height = 21;
    d.grad_colorbegin = 0x00123456, d.grad_colorend = 0x00654321, d.grad_style = gsDiagonalLF;
    d.gradient_reverse = true;
    d.bsc_polyinfo = QList<QPoint>{{0, 0}, {10, 10}};
    d.location_left = 1.5, d.location_top = 2.25, d.location_right = 40, d.location_bottom = 41.125;
    d.shadow_mull = double(0.25f), d.shadow_filled = false, d.shadow_enabled = true;
    d.shadow_offx = -3, d.shadow_offy = 4, d.shadow_color = 0x000000FF, d.shadow_alpha = 200;
    d.shadow_steps = 9;
    d.polyinterface_fenabled = true, d.polyinterface_drawopt = 2;
    d.polyinterface_roundness = 12.5, d.polyinterface_tension = 0.3, d.polyinterface_radius = 2;
    d.polyinterface_bias = -0.5, d.polyinterface_fmode = PolyKind::AdvPoly;
    return d;
}

TCorvaneOpenSaver reloaded(const TCorvaneOpenSaver& store)
{
    TCorvaneOpenSaver copy;
    copy.LoadFromBytes(store.SaveToBytes());
    return copy;
}

} // namespace

TEST(LayerDescription, WritesSixtyFourKeysInReverseAndReadsThemBack)
{
    TCorvaneOpenSaver store;
    const LayerDescription written = everyFieldSet();
    writeLayerDescription(store, written);
    const QStringList& lines = store.Lines();
    // One header, 64 key lines and END_OBJ make 66 lines.
    ASSERT_EQ(lines.size(), 66);
    EXPECT_EQ(lines.first(), "OBJECT Poly 7");
    // Each key goes in directly after the header, so the last key written comes first.
    EXPECT_EQ(lines[1], "polyinterface.fmode=advpoly");
    EXPECT_EQ(lines[64], "layername=Poly 7");
    EXPECT_EQ(lines.last(), "END_OBJ");
    const QStringList keys = layerDescriptionKeys();
    // The key list gives the write order, found here from the bottom up: i = 0 is layername at
    // lines[64], and i = 63 is polyinterface.fmode at lines[1].
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(TCorvaneOpenSaver::KeyOf(lines[64 - i]), keys[i]);
    EXPECT_TRUE(lines.contains("linesize=2.75"));
    EXPECT_TRUE(lines.contains("visible=n"));
    EXPECT_TRUE(lines.contains("font_style=bold,italic,strikeout,"));
    EXPECT_TRUE(lines.contains("poly=1,2,30,-4,5,60,"));
    EXPECT_TRUE(lines.contains("grad_style=diagonallf"));

    // Saving and loading again makes the read work on loaded text rather than on the written
    // lines.
    const TCorvaneOpenSaver back = reloaded(store);
    ASSERT_EQ(back.ObjectCount(), 0);
    EXPECT_EQ(readLayerDescription(back, 0), written);
}

TEST(LayerDescription, DefaultSectionStartsWithRndpolyAndEmptyGradientIsCustom)
{
    LayerDescription d;
    d.layername = "Ellipse1";
    d.grad_style = gsCustom;
    TCorvaneOpenSaver store;
    writeLayerDescription(store, d);
    // Even a default description writes its polygon kind as the first key line, and a custom
    // gradient is written with an empty value.
    EXPECT_EQ(store.Lines()[1], "polyinterface.fmode=rndpoly");
    EXPECT_TRUE(store.Lines().contains("grad_style="));
}

TEST(LayerDescription, ReadsOnlyKnownKeysWithTheirCase)
{
    TCorvaneOpenSaver store;
    store.LoadFromBytes("OBJECT L\r\n"
                        "PW=9\r\n" // keys compare with letter case
                        "unknown=1\r\n"
                        "\r\n"
                        "location.left=0,5\r\n" // decimal comma
                        "location.top=7.5\r\n"
                        "grad_style=nonsense\r\n"
                        "font_style=italic,bold,\r\n"
                        "poly=1,2,3,4,5\r\n"
                        "visible=Y\r\n"
                        "END_OBJ\r\n");
    // PW differs from pw in case, so pw stays unset, and the unknown key and the blank line are
    // skipped.
    const LayerDescription d = readLayerDescription(store, 0);
    EXPECT_FALSE(d.pw.has_value());
    EXPECT_FALSE(d.location_right.has_value()) << "a missing key keeps the default";
    EXPECT_EQ(d.location_left, 0.5);
    EXPECT_EQ(d.location_top, 7.5);
    // An unknown gradient name reads as gsCustom, the style with value 0.
    EXPECT_EQ(d.grad_style, gsCustom);
    // Style words may come in any order.
    EXPECT_EQ(d.font_style, fsBold | fsItalic);
    EXPECT_EQ(d.poly, QList<QPoint>({{1, 2}, {3, 4}}));
    // Only a lower-case y reads as true, so Y gives false.
    EXPECT_EQ(d.visible, false);
}

TEST(LayerDescription, NonNumericValueStopsWithAConversionError)
{
    TCorvaneOpenSaver store;
    store.LoadFromBytes("OBJECT L\r\npw=wide\r\nEND_OBJ\r\n");
    try {
        // One bad number ends the whole read with the integer reader's message.
        readLayerDescription(store, 0);
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'wide' is not a valid integer value");
    }
}

TEST(LayerDescription, SectionWithoutClosingLineTakesTheNextSectionsKeys)
{
    TCorvaneOpenSaver store;
    store.LoadFromBytes(
        "OBJECT A\r\npw=2\r\nOBJECT B\r\npw=5\r\nseg=7\r\nEND_OBJ\r\nOBJECT C\r\npw=4\r\n");
    ASSERT_EQ(store.ObjectCount(), 2);
    const LayerDescription a = readLayerDescription(store, 0);
    // Section A reads on through B up to B's END_OBJ, and the later pw=5 wins over pw=2.
    EXPECT_EQ(a.pw, 5);
    EXPECT_EQ(a.seg, 7);
    EXPECT_EQ(readLayerDescription(store, 1).pw, 5);
    // C has no END_OBJ after it, so it reads no lines and equals a default description.
    EXPECT_EQ(readLayerDescription(store, 2), LayerDescription()) << "no END_OBJ: all defaults";
}

TEST(LayerDescription, ReadingAllSectionsAtOnceMatchesReadingEachAlone)
{
    TCorvaneOpenSaver store;
    store.LoadFromBytes(
        "OBJECT A\r\npw=2\r\nOBJECT B\r\npw=5\r\nOBJECT C\r\nseg=7\r\nEND_OBJ\r\n"
        "OBJECT D\r\nseg=1\r\nEND_OBJ\r\nOBJECT E\r\npw=x\r\nOBJECT F\r\nEND_OBJ\r\n"
        "OBJECT G\r\nOBJECT H\r\nseg=oops\r\nEND_OBJ\r\nOBJECT I\r\npw=1\r\n");
    // There is one result per section, the last index plus one. Each result holds either the
    // description or the error that reading that section alone throws.
    const std::vector<LayerDescriptionResult> all = readLayerDescriptions(store);
    ASSERT_EQ(int(all.size()), store.ObjectCount() + 1);
    for (int i = 0; i < int(all.size()); ++i) {
        SCOPED_TRACE(i);
        try {
            const LayerDescription alone = readLayerDescription(store, i);
            EXPECT_FALSE(all[size_t(i)].error.has_value());
            EXPECT_EQ(all[size_t(i)].description, alone);
        } catch (const EConvertError& e) {
            ASSERT_TRUE(all[size_t(i)].error.has_value());
            EXPECT_STREQ(all[size_t(i)].error->what(), e.what());
        }
    }
    // A reads on through B and C, so its pw is B's 5.
    EXPECT_EQ(all[0].description.pw, 5);
    EXPECT_TRUE(all[4].error.has_value()) << "E holds pw=x";
    // G has no END_OBJ of its own, so its read runs into H's lines.
    EXPECT_TRUE(all[6].error.has_value()) << "G reads on into H's bad seg";
}
