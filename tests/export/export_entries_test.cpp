// The export's output list: entries by depth, their alpha and masks, the savers' file names
// and the 2D project's picture at other sizes.
#include "export/export_entries.h"
#include "export/export_files.h"
#include "export/export_halftone_palette.h"
#include "export/export_picture.h"
#include "export/icon_messages.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_limits.h"
#include "platform/imaging/bmp_codec.h"
#include "tests/export/export_test_project.h"
#include "tests/export/icon_test_support.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

// A qRgb colour is opaque, so these pictures have alpha 255 unless a qRgba colour is passed.
QImage Filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Index 1 in the mask is a transparent pixel; the alpha test ties it to alpha below 128.
bool MaskTransparent(const TIconCursorImage& entry, int x, int y)
{
    return entry.MaskBitmap().pixelIndex(x, y) == 1;
}

} // namespace

// A fixed table: 256 distinct colours, black first, with white, pure red and one mid colour among
// them.
TEST(HalftonePalette, IsAFixedCubeWithGreys)
{
    const QList<QRgb>& palette = HalftonePalette();
    ASSERT_EQ(palette.size(), 256);
    EXPECT_EQ(palette[0], qRgb(0, 0, 0));
    EXPECT_EQ(QSet<QRgb>(palette.begin(), palette.end()).size(), 256);
    for (QRgb colour : {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(51, 102, 153)})
        EXPECT_TRUE(palette.contains(colour)) << std::hex << colour;
}

TEST(ExportEntries, DepthsGiveKindsListTextsAndFormats)
{
    // One row per depth: its pixel kind, the list line "width x height x bits", the depth label
    // and the colour bitmap's format.
    struct Case {
        ExportDepth depth;
        TIconPixelKind kind;
        const char* line;
        const char* label;
        QImage::Format format;
    };
    const Case cases[] = {
        {ExportDepth::Colors256, ipk8Bit, "24x16x8", "256 Colors", QImage::Format_Indexed8},
        {ExportDepth::Bits24, ipk24Bit, "24x16x24", "24 bit", QImage::Format_RGB32},
        {ExportDepth::Bits32, ipk32Bit, "24x16x32", "32 bit", QImage::Format_ARGB32},
    };
    for (const Case& c : cases) {
        ExportEntries entries;
        // Empty options and an all-white alpha map; the tag defaults to the auto alpha map and the
        // red survives at every depth.
        const TIconCursorImage& entry = entries.AddEntry(c.depth, Filled(24, 16, qRgb(255, 0, 0)),
                                                         Filled(24, 16, qRgb(255, 255, 255)), {});
        EXPECT_EQ(entry.PixelKind(), c.kind);
        EXPECT_EQ(EntryListText(entry), c.line);
        EXPECT_EQ(DepthLabelText(entry.PixelKind()), c.label);
        EXPECT_EQ(entry.ColorBitmap().format(), c.format);
        EXPECT_EQ(entry.Tag, AutoAlphaMapTag);
        EXPECT_EQ(entry.ColorBitmap().pixel(3, 3) & 0xffffff, 0xff0000u);
    }
}

TEST(ExportEntries, EightBitEntriesCarryTheHalftonePalette)
{
    ExportEntries entries;
    const TIconCursorImage& entry =
        entries.AddEntry(ExportDepth::Colors256, Filled(32, 32, qRgb(250, 10, 10)), {}, {});
    EXPECT_EQ(entry.ColorBitmap().colorTable(), HalftonePalette());
    EXPECT_EQ(entry.ColorBitmap().pixel(0, 0), qRgb(255, 0, 0)); // the nearest colour
    // In the saved file the icon directory record's bit count word stays 0 while the bitmap header
    // inside the block says 8 bits and 256 colours used; offsets 6, 14 and 32 are those fields of
    // the directory record and the bitmap info header.
    const QByteArray file = entries.Icons().SaveToBuffer();
    EXPECT_EQ(U16At(file, RecordAt(0) + 6), 0); // bit count word of an icon
    EXPECT_EQ(U16At(file, BlockAt(file, 0) + 14), 8);
    EXPECT_EQ(U32At(file, BlockAt(file, 0) + 32), 256u); // colours used
}

TEST(ExportEntries, RefusedSizeAddsNothing)
{
    ExportEntries entries;
    // 300 is over the size limit; IconErrorOf returns the message the refused call raised.
    const QString message = IconErrorOf(
        [&] { entries.AddEntry(ExportDepth::Bits32, Filled(300, 20, qRgb(1, 2, 3)), {}, {}); });
    EXPECT_EQ(message, IconMessages::InvalidSize(300, 20));
    EXPECT_EQ(entries.Count(), 0);
    // Had the refused call left an alpha map behind, this entry's map would be that 300 x 20 one
    // rather than null.
    entries.AddEntry(ExportDepth::Bits32, Filled(20, 20, qRgb(1, 2, 3)), {}, {});
    EXPECT_TRUE(entries.AutoAlphaMap(0).isNull()); // the lists stayed parallel
}

// The picture's left half is black, its right half (0, 51, 102); the auto alpha map is
// black in the top rows (0..3), (200, 100, 0) in rows 4..7 and white below.
TEST(ExportEntries, AlphaFromMapsTransparentColourAndOptions)
{
    QImage picture = Filled(16, 16, qRgb(0, 51, 102));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    QImage map = Filled(16, 16, qRgb(255, 255, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            map.setPixel(x, y, y < 4 ? qRgb(0, 0, 0) : qRgb(200, 100, 0));

    // Top-left lies in black picture and black map rows, (12, 5) in the right half where the map
    // is (200, 100, 0), bottom-left in black picture under white map, bottom-right in the blue
    // half under white map.
    struct Case {
        const char* name;
        ExportAlphaOptions options;
        int topLeft, middleRight, bottomLeft, bottomRight; // (1,1) (12,5) (1,12) (12,12)
    };
    // Traced through the cases: with the first flag off nothing is transparent; with it on, the
    // second flag picks the alpha map, and without it the third, a transparent colour, clears just
    // the pixels of that colour; "only black" gives 0 on the black left half and 255 on the right,
    // ignoring the map's 100 at (12, 5).
    const Case cases[] = {
        {"alpha maps", {true, true, qRgb(0, 0, 0)}, 0, 100, 255, 255},
        {"alpha maps off", {false, true, qRgb(0, 0, 0)}, 255, 255, 255, 255},
        {"only black", {true, false, qRgb(0, 0, 0)}, 0, 255, 0, 255},
        {"only (0,51,102)", {true, false, qRgb(0, 51, 102)}, 255, 0, 255, 0},
    };
    for (const Case& c : cases) {
        // Every case runs at all three depths; only 32 bits keeps an alpha channel to compare.
        for (ExportDepth depth :
             {ExportDepth::Colors256, ExportDepth::Bits24, ExportDepth::Bits32}) {
            SCOPED_TRACE(std::string(c.name) + " depth " + std::to_string(int(depth)));
            ExportEntries entries;
            entries.AddEntry(depth, picture, map, c.options);
            entries.ApplyAlphaMaps(c.options);
            const TIconCursorImage& entry = entries.Entry(0);
            const int expected[4] = {c.topLeft, c.middleRight, c.bottomLeft, c.bottomRight};
            const QPoint at[4] = {{1, 1}, {12, 5}, {1, 12}, {12, 12}};
            for (int i = 0; i < 4; ++i) {
                const int x = at[i].x(), y = at[i].y();
                if (depth == ExportDepth::Bits32) {
                    EXPECT_EQ(qAlpha(entry.ColorBitmap().pixel(x, y)), expected[i]) << i;
                }
                // Every depth: the mask marks exactly the pixels of alpha below 128, and
                // those of 8 and 24 bits show black so the desktop shows through.
                EXPECT_EQ(MaskTransparent(entry, x, y), expected[i] < 128) << i;
                if (depth != ExportDepth::Bits32 && expected[i] < 128) {
                    EXPECT_EQ(entry.ColorBitmap().pixel(x, y) & 0xffffff, 0u) << i;
                }
            }
        }
    }
}

TEST(ExportEntries, ChangedOptionsBringBlackenedPixelsBack)
{
    ExportEntries entries;
    // The empty options given to AddEntry already apply the black map, so the 24-bit pixel is
    // stored black.
    entries.AddEntry(ExportDepth::Bits24, Filled(8, 8, qRgb(0, 51, 102)),
                     Filled(8, 8, qRgb(0, 0, 0)), {});
    EXPECT_EQ(entries.Entry(0).ColorBitmap().pixel(2, 2) & 0xffffff, 0u);
    // With alpha maps off the original colour comes back and the mask clears, so the blackening is
    // worked out again from the stored picture on each call rather than kept.
    entries.ApplyAlphaMaps({false, true, qRgb(0, 0, 0)});
    EXPECT_EQ(entries.Entry(0).ColorBitmap().pixel(2, 2), qRgb(0, 51, 102));
    EXPECT_FALSE(MaskTransparent(entries.Entry(0), 2, 2));
}

TEST(ExportEntries, SmallerFileAlphaMapLeavesTheRestOpaque)
{
    ExportEntries entries;
    entries.AddEntry(ExportDepth::Bits32, Filled(48, 48, qRgb(9, 9, 9)),
                     Filled(48, 48, qRgb(255, 255, 255)), {});
    // A 32 x 32 file map on a 48 x 48 entry: the tag switch makes ApplyAlphaMaps take it instead
    // of the auto map; its (30, 60, 90) gives alpha 60 where it covers, and the uncovered right
    // and bottom bands stay 255.
    entries.SetFileAlphaMap(0, Filled(32, 32, qRgb(30, 60, 90)));
    entries.Entry(0).Tag = FileAlphaMapTag;
    entries.ApplyAlphaMaps({});
    const QImage& colour = entries.Entry(0).ColorBitmap();
    EXPECT_EQ(qAlpha(colour.pixel(0, 0)), 60);
    EXPECT_EQ(qAlpha(colour.pixel(31, 31)), 60);
    EXPECT_EQ(qAlpha(colour.pixel(32, 0)), 255);
    EXPECT_EQ(qAlpha(colour.pixel(0, 32)), 255);
    EXPECT_EQ(qAlpha(colour.pixel(47, 47)), 255);
}

TEST(ExportEntries, DeleteKeepsTheAlphaMapsWithTheirEntries)
{
    ExportEntries entries;
    // Each map is a grey of its own side, so the alpha left after a delete shows which map stayed
    // with which entry.
    for (int side : {48, 32, 16})
        entries.AddEntry(ExportDepth::Bits32, Filled(side, side, qRgb(1, 1, 1)),
                         Filled(side, side, qRgb(side, side, side)), {});
    // Deleting the 32 entry moves 16 to index 1 along with its map (16, 16, 16) and alpha 16.
    entries.Delete(1);
    ASSERT_EQ(entries.Count(), 2);
    EXPECT_EQ(entries.Entry(1).Width(), 16);
    EXPECT_EQ(entries.AutoAlphaMap(1).pixel(0, 0), qRgb(16, 16, 16));
    EXPECT_EQ(qAlpha(entries.Entry(1).ColorBitmap().pixel(0, 0)), 16);
}

TEST(ExportFiles, SaversNameTheirFiles)
{
    struct Case {
        QString chosen, icon, cursor, bitmap;
    };
    // An icon name keeps an existing .ico in any case and otherwise appends lower-case .ico;
    // cursor and bitmap names always append upper-case .CUR and .BMP; a folder named dir.ico does
    // not count as the name's extension.
    const Case cases[] = {
        {"a", "a.ico", "a.CUR", "a.BMP"},
        {"a.ICO", "a.ICO", "a.ICO.CUR", "a.ICO.BMP"},
        {"a.cur", "a.cur.ico", "a.cur.CUR", "a.cur.BMP"},
        {"dir.ico/b.bmp", "dir.ico/b.bmp.ico", "dir.ico/b.bmp.CUR", "dir.ico/b.bmp.BMP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IconFileName(c.chosen), c.icon);
        EXPECT_EQ(CursorFileName(c.chosen), c.cursor);
        EXPECT_EQ(BitmapFileName(c.chosen), c.bitmap);
    }
}

TEST(ExportFiles, BitmapKeepsThePicturesFormatAndAFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.BMP");
    SaveBitmapPicture(Filled(5, 3, qRgba(10, 20, 30, 40)), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Offsets 28 and 30 of a BMP file are the bits-per-pixel word and the compression field, so
    // the picture is written at 32 bits, uncompressed, keeping its alpha of 40.
    EXPECT_EQ(U16At(bytes, 28), 32);
    EXPECT_EQ(U32At(bytes, 30), 0u); // uncompressed
    EXPECT_EQ(decodeBmp(bytes).pixel(4, 2), qRgba(10, 20, 30, 40));
    // A null picture and a missing folder both throw, and the earlier 5 x 3 file is still readable
    // afterwards.
    EXPECT_THROW(SaveBitmapPicture(QImage(), path), std::runtime_error);
    EXPECT_THROW(SaveBitmapPicture(Filled(2, 2, 0), dir.filePath("missing/p.BMP")),
                 std::runtime_error);
    EXPECT_EQ(QImage(path).size(), QSize(5, 3));
}

TEST(ExportPicture, CompositeIsOpaqueAndTheAlphaMapFollowsTheProjectsOptions)
{
    Project2D project;
    BuildEllipseProject(project, QSize(48, 48));
    ExportPicture picture = MakeExportPicture(project);
    ASSERT_EQ(picture.image.size(), QSize(48, 48));
    // The composite is opaque everywhere; transparency lives only in the alpha map, black at the
    // corner and white inside the ellipse.
    EXPECT_EQ(qAlpha(picture.image.pixel(0, 0)), 255);
    EXPECT_EQ(picture.image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_NE(picture.image.pixel(24, 24), qRgb(0, 0, 0));
    EXPECT_EQ(picture.alphaMap.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.alphaMap.pixel(24, 24), qRgb(255, 255, 255));

    // With generation off the map is all white, so nothing is transparent.
    project.alphaMap.generate = false;
    picture = MakeExportPicture(project);
    EXPECT_EQ(picture.alphaMap.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(ExportPicture, OtherSizesAreDrawnAnewOnACopy)
{
    Project2D project;
    BuildEllipseProject(project, QSize(48, 48));
    project.alphaMap.includeBackground = true;
    // ProjectAtSize returns a new project; the original keeps its 48 x 48 size and the layer's
    // right edge of 42 (48 x 0.875).
    const std::unique_ptr<Project2D> small = ProjectAtSize(project, QSize(16, 16));
    EXPECT_EQ(project.Size(), QSize(48, 48));
    EXPECT_EQ(project.Layers()[0]->Location().Right, 42.0);
    ASSERT_EQ(small->Size(), QSize(16, 16));
    const ExportPicture picture = MakeExportPicture(*small);
    EXPECT_EQ(picture.image.size(), QSize(16, 16));
    // The ellipse spans 2..14 at 16 pixels: drawn there, not shrunk from 48 pixels.
    EXPECT_EQ(picture.alphaMap.pixel(8, 8), qRgb(255, 255, 255));
    EXPECT_EQ(picture.alphaMap.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_NE(picture.image.pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_THROW(ProjectAtSize(project, QSize(0, 16)), ProjectLimitError);
}
