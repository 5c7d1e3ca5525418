// Size sets: every size rendered anew from a copy of the project, and the remembered choice.
#include "export/export_picture.h"
#include "export/export_size_set.h"
#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "tests/export/export_test_project.h"
#include "tests/export/icon_test_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A white 64 x 64 canvas with an unfilled rectangle whose outline is one pixel wide.
void BuildOutlineProject(Project2D& project)
{
    QImage canvas(64, 64, QImage::Format_ARGB32);
    canvas.fill(qRgb(255, 255, 255));
    project.Content().SetBitmap(canvas);
    TLayerX* layer = TLayerX::Create(project.Content());
    layer->layername = QStringLiteral("Rectangle1");
    layer->shapetype = ShapeKind::Rectangle;
    layer->OnPaint = PaintHandlerForKind(ShapeKind::Rectangle);
    layer->SetScaled(true);
    layer->SetLocation({8, 8, 56, 56});
    layer->fwidth2d = layer->fheight2d = 64;
    layer->arenderbrush = false;
    layer->useoutlinepoly = true;
    layer->linesize = 1.0f;
    layer->pc = 0x0000FF; // red
    layer->fantialiased = false;
}

// The columns of a row that are not the white canvas.
QList<int> MarkedColumns(const QImage& picture, int y)
{
    QList<int> columns;
    for (int x = 0; x < picture.width(); ++x) {
        if ((picture.pixel(x, y) & 0xffffffu) != 0xffffffu)
            columns << x;
    }
    return columns;
}

} // namespace

TEST(SizeSet, EachSizeIsDrawnAnewOnACopyAndTheProjectStaysAsItWas)
{
    Project2D project;
    BuildOutlineProject(project);
    AttachPaintHandlers(project.Content());
    const QImage before = RenderComposite(project, project.Size());
    ASSERT_EQ(MarkedColumns(before, 32).size(), 2); // one pixel on each side at 64

    ExportEntries entries;
    entries.AddEntry(ExportDepth::Bits32, before, QImage(), {});
    std::vector<std::pair<int, int>> told;
    AddSizeSet(entries, project, {16, 48, 32}, ExportDepth::Bits32, {},
               [&](int done, int total) { told.emplace_back(done, total); });
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    ASSERT_EQ(entries.Count(), 4);
    const int sides[] = {16, 48, 32};
    for (int i = 0; i < 3; ++i) {
        const TIconCursorImage& entry = entries.Entry(i + 1);
        ASSERT_EQ(entry.Width(), sides[i]);
        ASSERT_EQ(entry.Height(), sides[i]);
        EXPECT_EQ(entry.PixelKind(), ipk32Bit);
        EXPECT_EQ(entries.AutoAlphaMap(i + 1).size(), QSize(sides[i], sides[i]));
        // Drawn at its size: the outline is still one pixel wide on each side, and as red as
        // it was drawn, not a faded quarter of a line scaled down.
        const QImage picture = entry.ToImage();
        const QList<int> marked = MarkedColumns(picture, sides[i] / 2);
        ASSERT_EQ(marked.size(), 2) << sides[i];
        EXPECT_EQ(picture.pixel(marked[0], sides[i] / 2) & 0xffffffu, 0xff0000u) << sides[i];
    }

    EXPECT_EQ(project.Size(), QSize(64, 64));
    EXPECT_EQ(project.Layers()[0]->Location().Right, 56.0);
    EXPECT_EQ(RenderComposite(project, project.Size()), before);
}

TEST(SizeSet, TheSizesCheckedAtFirstGoUpTo256)
{
    Project2D project;
    BuildEllipseProject(project, QSize(48, 48));
    AttachPaintHandlers(project.Content());
    ExportEntries entries;
    AddSizeSet(entries, project, SizeSetChoice{}.sizes, ExportDepth::Bits32, {});
    ASSERT_EQ(entries.Count(), 5);
    EXPECT_EQ(entries.Entry(4).Width(), 256);
    TIconCursorList read;
    EXPECT_EQ(LoadBytes(read, entries.Icons().SaveToBuffer()), QString());
    ASSERT_EQ(read.Count(), 5);
    EXPECT_EQ(read.Items(4).Width(), 256);
    // The ellipse drawn at 256: its middle opaque, its corner transparent.
    EXPECT_EQ(qAlpha(read.Items(4).ToImage().pixel(128, 128)), 255);
    EXPECT_EQ(qAlpha(read.Items(4).ToImage().pixel(2, 2)), 0);
}

TEST(SizeSet, ARefusedSizeAddsNothing)
{
    Project2D project;
    BuildEllipseProject(project, QSize(32, 32));
    AttachPaintHandlers(project.Content());
    ExportEntries entries;
    int told = 0;
    const QString message = IconErrorOf([&] {
        AddSizeSet(entries, project, {16, 300, 32}, ExportDepth::Bits24, {},
                   [&](int, int) { ++told; });
    });
    EXPECT_EQ(message, QStringLiteral("Invalid size specified in width or height: (Width = 300, "
                                      "Height = 300)"));
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_EQ(told, 0); // refused before anything was rendered
}

TEST(SizeSetChoice, IsStoredAndReadBackWithDefaultsForWhatCannotBeRead)
{
    EXPECT_EQ(SizeSetSizes(), (QList<int>{16, 20, 24, 32, 40, 48, 64, 96, 128, 256}));
    const SizeSetChoice defaults;
    EXPECT_EQ(defaults.sizes, (QList<int>{16, 24, 32, 48, 256}));
    EXPECT_EQ(defaults.depth, ExportDepth::Bits32);

    const SizeSetChoice chosen{{20, 64, 128}, ExportDepth::Colors256};
    EXPECT_EQ(FormatSizeSetChoice(chosen), QByteArray("sizes = 20,64,128\ndepth = 8\n"));
    EXPECT_EQ(ParseSizeSetChoice(FormatSizeSetChoice(chosen)), chosen);
    const SizeSetChoice none{{}, ExportDepth::Bits24};
    EXPECT_EQ(ParseSizeSetChoice(FormatSizeSetChoice(none)), none);

    struct Case {
        const char* text;
        SizeSetChoice expected;
    };
    const Case cases[] = {
        {"", defaults},
        {"sizes = 16,17\ndepth = 16\n", defaults}, // a size not offered; a bad depth
        {"sizes = 16,x\n", defaults},              // unreadable
        {"sizes=48 , 16,48\r\ndepth=24\r\n", {{16, 48}, ExportDepth::Bits24}}, // sorted, once
        {"\xff\xfe garbage without equals", defaults},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSizeSetChoice(c.text), c.expected) << c.text;

    QTemporaryDir folder;
    const QString file = folder.filePath("sub/sizeset.dat");
    EXPECT_EQ(LoadSizeSetChoice(file), defaults); // none stored yet
    SaveSizeSetChoice(file, chosen);
    EXPECT_EQ(LoadSizeSetChoice(file), chosen);
}
