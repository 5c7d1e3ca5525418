/*
 * These tests cover the 2D project file, a ZIP archive with a b.2d entry that holds each layer's
 * fields as text sections, an a.bmp canvas, and per-layer picture entries named after the layer
 * plus a letter. Helpers build pictures and layers that differ for each seed, and read entries
 * back by name. Build2DProjectArchive and Read2DProjectArchive work on bytes, and Save2DProject
 * and Load2DProject work on paths. The tests check round trips, entry names, grey alpha maps,
 * saves that leave the old file intact when they fail, refusal of files that are not regular,
 * rules for reading older files, damaged archives, description-only reads, and resaves that reuse
 * unchanged compressed entries.
 */
#include "layers2d/alpha_map.h"
#include "layers2d/corvane_open_saver.h"
#include "layers2d/description_values.h"
#include "layers2d/layer.h"
#include "layers2d/layer_description_mapping.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"
#include "platform/archive/archive_error.h"
#include "platform/archive/zip_archive.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/imaging/bmp_codec.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

// Each channel is masked to 0..255, and alpha varies across the picture, so alpha handling shows
// up in the comparisons. For example, seed 5 at (2, 1) gives red 79, green 16, blue 5 and alpha
// 12. Different seeds give different pictures.
QImage picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgba((x * 37 + seed) & 255, (y * 11 + seed) & 255, seed & 255,
                                 (x + y * 5 + seed) & 255));
    return image;
}

QImage opaque(const QImage& image)
{
    // Going through RGB32 drops alpha. Converting back gives the same colours with alpha 255,
    // matching pictures that are stored opaque.
    return image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
}

// Every stored field away from its construction default, different for each seed.
void customise(TLayerX& l, ShapeKind kind, int seed)
{
    l.layername = QStringLiteral("Layer %1").arg(seed);
    l.SetVisible(seed % 2 == 0);
    l.pw = 2 + seed, l.pc = 0x00102030 + seed, l.bc = SystemColor(5), l.seg = 20 + seed;
    l.ftext = QStringLiteral("OBJECT = text %1").arg(seed);
    // Only the Bitmap kind gets PictureLayerTag, and every other kind gets Tag 1.
    l.falpha = 100 + seed, l.Tag = kind == ShapeKind::Bitmap ? PictureLayerTag : 1;
    l.shapetype = kind;
    l.font = {QStringLiteral("DejaVu Serif"), 9 + seed, 0x00FF0000,
              FontStyles(fsItalic | fsUnderline)};
    l.poly.Clear();
    l.poly.Add(Fixed(1, 2)), l.poly.Add(Fixed(10 + seed, 2)), l.poly.Add(Fixed(5, 9));
    l.xpfill = true, l.arenderbrush = false, l.arenderedge = true, l.bitmapfill = true;
    l.fantialiased = false, l.hasalphamap = true, l.flattenlyrflag = true;
    l.layerbsc_struct_flag = 1, l.ftxt_aa_level = 1 + seed % 4;
    l.useoutlinepoly = false, l.linesize = 2.5f, l.borderopacity = 40 + seed,
    l.aedgecolor = 0x0000FF00;
    l.ctrlselfid = seed, l.structchanged = true, l.editingstructure = true,
    l.frotationangle = 12.25f;
    l.fwidth2d = 40, l.fheight2d = 30;
    l.bsc_polyinfo.Clear();
    l.bsc_polyinfo.Add(Fixed(3, 4)), l.bsc_polyinfo.Add(Fixed(-5, 6));
    l.opt_flag = 1, l.opt2_flag = seed;
    l.gradient.setRotation(-20), l.gradient.setShift(30), l.gradient.setWidth(8),
        l.gradient.setHeight(9);
    l.gradient.setColorbegin(0x00ABCDEF), l.gradient.setColorend(0x00123456);
    // Taking the seed modulo 23 keeps the style between 1 and 23 for any seed.
    l.gradient.setStyle(TGradientStyle(1 + seed % 23)), l.gradient.setReverse(true);
    l.SetLocation({1.5 + seed, 2.25, 30.75, 28});
    l.shadow = {true, 0x00445566, 90, -3, 5, 7, 0.25f, false};
    l.polyinterface = {true, PolyKind(seed % 3), 12.5f, 0.35, 2.5, -0.25, 3};
    l.fillPicture = picture(3, 2, seed);
    l.sourcePicture = picture(5, 4, seed + 1);
    l.Bitmap().image = picture(6, 3, seed + 2);
    l.alphaMapPicture = opaque(picture(2, 2, seed + 3));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which then compares unequal to any saved
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<ZipEntry> entriesOf(const QByteArray& archive)
{
    return readZipArchive(archive).entries;
}

// When no entry has the name, this records a non-fatal failure and returns a static placeholder
// with empty data, so callers can go on reading .data without a null check.
const ZipEntry& entry(const std::vector<ZipEntry>& entries, const QString& name)
{
    for (const ZipEntry& e : entries) {
        if (e.name == name)
            return e;
    }
    static const ZipEntry missing{"<missing>", {}, {}};
    ADD_FAILURE() << "no entry " << name.toStdString();
    return missing;
}

// A fixed timestamp makes two builds of the same project produce identical bytes, and tests
// compare archives byte for byte.
const QDateTime kWhen(QDate(2025, 1, 2), QTime(3, 4, 6));

} // namespace

TEST(ProjectFile2D, EmptyProjectHasAZeroLengthDescription)
{
    Project2D viewProject;
    ImageViewModel& view = viewProject.Content();
    view.SetBitmap(picture(48, 32, 9));
    const QByteArray archive = Build2DProjectArchive(viewProject, kWhen);
    const std::vector<ZipEntry> entries = entriesOf(archive);
    // A project without layers writes just the canvas and the description, and the description is
    // empty.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entry(entries, "b.2d").data.isEmpty());

    Project2D backProject;

    ImageViewModel& back = backProject.Content();
    EXPECT_TRUE(Read2DProjectArchive(backProject, archive).isEmpty());
    EXPECT_EQ(back.Bitmap(), view.Bitmap());
    EXPECT_EQ(back.Layers().Count(), 0);
}

TEST(ProjectFile2D, RoundTripsEveryLayerKindWithEveryField)
{
    Project2D viewProject;
    ImageViewModel& view = viewProject.Content();
    view.SetBitmap(picture(40, 30, 1));
    const ShapeKind kinds[] = {ShapeKind::Ellipse,   ShapeKind::Rectangle, ShapeKind::Text,
                               ShapeKind::Bitmap,    ShapeKind::Other,     ShapeKind::Poly,
                               ShapeKind::CtrlPoint, ShapeKind::Line};
    int seed = 0;
    for (ShapeKind kind : kinds)
        customise(*TLayerX::Create(view), kind, seed++);

    QTemporaryDir dir;
    const QString path = Save2DProject(viewProject, dir.filePath("every kind.o2d"));
    Project2D backProject;
    ImageViewModel& back = backProject.Content();
    // Loading must replace this 32 x 32 canvas with the saved 40 x 30 one.
    back.SetBitmap(picture(32, 32, 0)); // the new project's own canvas is replaced
    EXPECT_TRUE(Load2DProject(backProject, path).isEmpty());

    EXPECT_EQ(back.Bitmap(), view.Bitmap());
    const std::vector<TLayerX*> before = LayersOf(view);
    const std::vector<TLayerX*> after = LayersOf(back);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i]->layername.toStdString());
        const TLayerX& a = *before[i];
        const TLayerX& b = *after[i];
        // DescribeLayer covers the stored fields, and the four pictures are compared separately
        // below.
        EXPECT_EQ(DescribeLayer(b, b.layername), DescribeLayer(a, a.layername));
        EXPECT_EQ(b.Visible(), a.Visible());
        EXPECT_TRUE(b.Scaled());
        EXPECT_TRUE(b.MouseEvents());
        EXPECT_EQ(b.fillPicture, a.fillPicture);
        EXPECT_EQ(b.sourcePicture, a.sourcePicture);
        EXPECT_EQ(b.Bitmap().image, a.Bitmap().image);
        EXPECT_EQ(b.alphaMapPicture, a.alphaMapPicture);
    }
}

// Grey alpha maps are held in a quarter of the memory once read, yet save to the same bytes
// and paint the same alpha map; any other map is kept exactly as read.
TEST(ProjectFile2D, GreyAlphaMapsAreHeldAsGreyAndSaveAsBefore)
{
    // The grey value is x * 50 + y, so the largest is 5 * 50 + 4 = 254, which stays within a byte.
    QImage grey(6, 5, QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.setPixel(x, y, qRgb(x * 50 + y, x * 50 + y, x * 50 + y));
    QImage almostGrey = grey;
    // One channel off by 1 in a single pixel is enough for the map to be held in full ARGB32 form.
    almostGrey.setPixel(5, 4, qRgb(250, 250, 251));
    const struct {
        const char* name;
        QImage map;
        QImage::Format held;
    } cases[] = {
        {"grey", grey, QImage::Format_Grayscale8},
        {"one pixel not grey", almostGrey, QImage::Format_ARGB32},
        {"coloured", opaque(picture(6, 5, 7)), QImage::Format_ARGB32},
    };

    Project2D project;
    ImageViewModel& view = project.Content();
    view.SetBitmap(picture(12, 10, 4));
    // Alpha-map generation is on, so the comparison at the end renders the layers' alpha maps.
    project.alphaMap.generate = true;
    for (const auto& c : cases) {
        TLayerX* layer = TLayerX::Create(view);
        layer->layername = c.name;
        layer->shapetype = ShapeKind::Bitmap;
        layer->Tag = PictureLayerTag;
        layer->SetLocation({0, 0, 6, 5});
        layer->Bitmap().image = picture(6, 5, 3);
        layer->alphaMapPicture = c.map;
        layer->hasalphamap = true;
    }
    AttachPaintHandlers(view);
    const QByteArray archive = Build2DProjectArchive(project, kWhen);

    Project2D back;
    EXPECT_TRUE(Read2DProjectArchive(back, archive).isEmpty());
    AttachPaintHandlers(back.Content());
    const std::vector<TLayerX*> layers = LayersOf(back.Content());
    ASSERT_EQ(layers.size(), std::size(cases));
    for (size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(layers[i]->alphaMapPicture.format(), cases[i].held);
        // Expanding the held map must give back exactly the map that was assigned, whichever form
        // it is held in.
        EXPECT_EQ(ExpandedAlphaMap(layers[i]->alphaMapPicture), cases[i].map);
    }
    // A loaded project saves to the same bytes, so holding a map as grey leaves the file
    // unchanged.
    EXPECT_EQ(Build2DProjectArchive(back, kWhen), archive);
    EXPECT_EQ(RenderAlphaMap(view.Bitmap(), back), RenderAlphaMap(view.Bitmap(), project));
}

TEST(ProjectFile2D, DefaultShapeLayerWritesItsSectionAndEmptyPictures)
{
    Project2D viewProject;
    ImageViewModel& view = viewProject.Content();
    view.SetBitmap(picture(16, 16, 2));
    TLayerX* layer = TLayerX::Create(view);
    layer->layername = "Ellipse1";
    // A default layer still writes its four picture entries, each empty, before a.bmp and b.2d, in
    // exactly this order.
    const std::vector<ZipEntry> entries = entriesOf(Build2DProjectArchive(viewProject, kWhen));
    QStringList names;
    for (const ZipEntry& e : entries)
        names.append(e.name);
    EXPECT_EQ(names, QStringList({"Ellipse1c.bmp", "Ellipse1d.bmp", "Ellipse1e.bmp",
                                  "Ellipse1f.bmp", "a.bmp", "b.2d"}));
    for (const char* suffix : {"c.bmp", "d.bmp", "e.bmp", "f.bmp"})
        EXPECT_TRUE(entry(entries, QStringLiteral("Ellipse1") + suffix).data.isEmpty()) << suffix;
    // Lines are split at '\n', so each one keeps its '\r'. The section header is followed by 64
    // key lines, with layername last, and then END_OBJ.
    const QList<QByteArray> lines = entry(entries, "b.2d").data.split('\n');
    EXPECT_EQ(lines[0], "OBJECT Ellipse1\r");
    EXPECT_EQ(lines[1], "polyinterface.fmode=rndpoly\r");
    EXPECT_EQ(lines[64], "layername=Ellipse1\r");
    EXPECT_EQ(lines[65], "END_OBJ\r");
    EXPECT_TRUE(entry(entries, "b.2d").data.endsWith("END_OBJ\r\n"));
}

TEST(ProjectFile2D, DuplicateAndUnsafeNamesKeepEveryLayersPictures)
{
    Project2D viewProject;
    ImageViewModel& view = viewProject.Content();
    view.SetBitmap(picture(8, 8, 3));
    // "Star" and "STAR" differ only in case, and "../evil" holds a slash, so both test how names
    // are turned into entry names.
    const QStringList names = {"Star", "STAR", "../evil"};
    for (int i = 0; i < names.size(); ++i) {
        TLayerX* layer = TLayerX::Create(view);
        layer->layername = names[i];
        layer->shapetype = ShapeKind::Bitmap;
        layer->Bitmap().image = picture(4, 4, 10 * i);
    }
    const QByteArray archive = Build2DProjectArchive(viewProject, kWhen);
    for (const ZipEntry& e : entriesOf(archive))
        EXPECT_FALSE(e.name.contains('/')) << e.name.toStdString();

    Project2D backProject;

    ImageViewModel& back = backProject.Content();
    EXPECT_TRUE(Read2DProjectArchive(backProject, archive).isEmpty());
    const std::vector<TLayerX*> layers = LayersOf(back);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0]->layername, "Star");
    // On reading, the name that clashes regardless of case gets "_2", and each '/' becomes '_', so
    // every layer still finds its own picture.
    EXPECT_EQ(layers[1]->layername, "STAR_2");
    EXPECT_EQ(layers[2]->layername, ".._evil");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layers[size_t(i)]->Bitmap().image, picture(4, 4, 10 * i)) << i;
    EXPECT_EQ(LayersOf(view)[1]->layername, "STAR") << "the project in memory keeps its names";
}

TEST(ProjectFile2D, SaveAppendsTheExtensionAndNeverDamagesTheOldFile)
{
    QTemporaryDir dir;
    Project2D viewProject;
    ImageViewModel& view = viewProject.Content();
    view.SetBitmap(picture(8, 8, 4));
    // A name without the extension gets ".o2d", and ".O2D" in any case is kept as typed.
    EXPECT_EQ(Save2DProject(viewProject, dir.filePath("star")), dir.filePath("star.o2d"));
    EXPECT_TRUE(QFile::exists(dir.filePath("star.o2d")));
    EXPECT_EQ(Save2DProject(viewProject, dir.filePath("star.O2D")), dir.filePath("star.O2D"));

    const QByteArray before = fileBytes(dir.filePath("star.o2d"));
    TLayerX::Create(view)->layername = QString(70000, 'x'); // no archive can hold that name
    // Saving over star.o2d fails, and the old file must keep its bytes. The two files left are
    // star.o2d and star.O2D.
    EXPECT_THROW(Save2DProject(viewProject, dir.filePath("star.o2d")), ProjectFileError);
    EXPECT_EQ(fileBytes(dir.filePath("star.o2d")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";

    EXPECT_THROW(Save2DProject(viewProject, dir.filePath("missing folder/x.o2d")),
                 ProjectFileError);
}

TEST(ProjectFile2D, FailedWritesLeaveTheOldFile)
{
    QTemporaryDir dir;
    Project2D project;
    ImageViewModel& view = project.Content();
    view.SetBitmap(picture(8, 8, 4));
    const QString path = Save2DProject(project, dir.filePath("star"));
    const QByteArray before = fileBytes(path);
    TLayerX::Create(view)->layername = "Ellipse1";

    struct Case {
        const char* what;
        rlim_t room;
        std::function<void(TLayerX&)> change;
        QString error;
    };
    // In the first case a 64-byte file size limit makes the write fail with EFBIG. In the second
    // the text alone fills the description's bound, so the whole description exceeds it.
    const Case cases[] = {
        {"full disk", 64, nullptr, qt_error_string(EFBIG)},
        // Reading would refuse it, so it is never written.
        {"description beyond the bound", RLIM_INFINITY,
         [](TLayerX& layer) { layer.ftext = QString(kMaxDescriptionBytes, QLatin1Char('t')); },
         QString("a project holds at most %1").arg(kMaxDescriptionBytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changes build up across cases: the second case keeps the layer of the first and only
        // sets its text.
        if (c.change)
            c.change(*LayersOf(view)[0]);
        try {
            // The limit ends when the try block is left, so the checks below run without it.
            ScopedFileSizeLimit limit(c.room);
            Save2DProject(project, path);
            ADD_FAILURE() << "saved";
        } catch (const ProjectFileError& e) {
            EXPECT_TRUE(QString(e.what()).contains(c.error)) << e.what();
        }
        EXPECT_EQ(fileBytes(path), before);
        // Hidden files are listed too, so any leftover temporary file would show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"star.o2d"});
    }
}

TEST(ProjectFile2D, OpensOnlyRegularFiles)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.o2d");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A pipe without a writer would block, a device would never end.
    for (const QString& path : {fifo, QString("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        Project2D project;
        try {
            Load2DProject(project, path);
            ADD_FAILURE() << "loaded";
        } catch (const ProjectFileError& e) {
            EXPECT_EQ(QString(e.what()),
                      QString("Cannot open file \"%1\": It is not a regular file.").arg(path));
        }
    }
}

TEST(ProjectFile2D, ReadsOlderFilesByTheReadingRules)
{
    // Entries named by hand: a layer found by name without regard to case, a canvas that
    // takes the first layer's project size, keys of both sections read in any order.
    const QByteArray text =
        "OBJECT L\r\nfheight2d=12\r\nfwidth2d=10\r\nlayername=L\r\nlocation.left=1,5\r\nEND_OBJ\r\n"
        "OBJECT M\r\nlayername=M\r\nfwidth2d=-4\r\nEND_OBJ\r\n";
    const QByteArray archive =
        writeZipArchive({{"a.bmp", encodeBmp32(picture(8, 8, 5)), kWhen},
                         {"b.2d", text, kWhen},
                         {"lc.bmp", encodeBmpOpaque(picture(2, 2, 6)), kWhen},
                         {"Me.bmp", {}, kWhen}});
    Project2D viewProject;
    ImageViewModel& view = viewProject.Content();
    EXPECT_TRUE(Read2DProjectArchive(viewProject, archive).isEmpty());
    EXPECT_EQ(view.Bitmap().size(), QSize(10, 12));
    EXPECT_EQ(view.Bitmap().pixel(3, 3), picture(8, 8, 5).pixel(3, 3))
        << "content kept at the top left";
    const std::vector<TLayerX*> layers = LayersOf(view);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->Location().Left, 1.5);
    EXPECT_EQ(layers[0]->fillPicture, opaque(picture(2, 2, 6)));
    EXPECT_TRUE(layers[1]->Bitmap().image.isNull());
}

// A case sets check when the file must load. Otherwise the read must throw a message that contains
// error.
struct DamagedProject {
    const char* what;
    std::function<QByteArray()> make;
    std::function<void(const ImageViewModel&, const QStringList&)> check; // when it loads
    const char* error = ""; // part of the message when it does not
};

TEST(ProjectFile2D, DamagedFilesGiveClearErrorsOrWarnings)
{
    const QByteArray canvas = encodeBmp32(picture(8, 8, 7));
    const QByteArray oneLayer =
        "OBJECT L\r\nlayername=L\r\nfwidth2d=8\r\nfheight2d=8\r\nEND_OBJ\r\n";
    // Builds an archive from the 8 x 8 canvas and the one-layer description, or from the given
    // text, followed by any extra entries.
    auto project = [=](std::vector<ZipEntry> extra, QByteArray text = {}) {
        std::vector<ZipEntry> entries = {{"a.bmp", canvas, kWhen},
                                         {"b.2d", text.isNull() ? oneLayer : text, kWhen}};
        for (ZipEntry& e : extra)
            entries.push_back(std::move(e));
        return writeZipArchive(std::move(entries));
    };
    QByteArray hugeBmp = encodeBmp32(picture(2, 2, 0));
    // Bytes 18 to 20 are the low bytes of the BMP header's width field.
    hugeBmp[18] = hugeBmp[19] = hugeBmp[20] = char(0x7F); // width of about two billion
    QByteArray negativeBmp = encodeBmp32(picture(2, 2, 0));
    // All four bytes of the width field become 0xFE, which makes the signed width negative.
    negativeBmp[18] = negativeBmp[19] = negativeBmp[20] = negativeBmp[21] = char(0xFE);

    const DamagedProject cases[] = {
        {"truncated archive", [=] { return project({}).left(60); }, nullptr, "ZIP archive"},
        {"not an archive", [] { return QByteArray("BM not a zip at all"); }, nullptr,
         "ZIP archive"},
        {"CRC mismatch in the description",
         [=] {
             QByteArray z = project({});
             const qsizetype at = z.indexOf("b.2d"); // local header name of b.2d
             // A ZIP local header sits 30 bytes before its name, with its CRC at offset 14.
             // Flipping one CRC byte, then copying it into the central header (46 bytes before the
             // name, CRC at 16), leaves the two headers in agreement, so only the data check
             // fails.
             z[at - 30 + 14] = char(z[at - 30 + 14] ^ 0x55);
             z[z.lastIndexOf("b.2d") - 46 + 16] = z[at - 30 + 14];
             return z;
         },
         nullptr, "CRC"},
        {"zip bomb",
         [=] {
             QByteArray z = project({{"Lc.bmp", QByteArray(4096, '\0'), kWhen}});
             const qsizetype central = z.lastIndexOf("Lc.bmp") - 46;
             const qsizetype local = z.indexOf("Lc.bmp") - 30;
             // The uncompressed size is at offset 22 in the local header and at offset 24 in the
             // central header. Setting its top byte to 0x40 declares at least 0x40000000 bytes
             // while the data stays 4096 zeros.
             for (qsizetype at : {central + 24, local + 22})
                 z[at + 3] = char(0x40); // declares a gigabyte
             return z;
         },
         nullptr, "declares"},
        {"canvas of huge dimensions",
         [=] {
             return writeZipArchive({{"a.bmp", hugeBmp, kWhen}, {"b.2d", oneLayer, kWhen}});
         },
         nullptr, "larger than"},
        {"one layer more than a project holds",
         [=] {
             QByteArray text;
             // The loop runs from 0 to 2500 inclusive, which makes 2501 sections, one more than
             // the limit.
             for (int i = 0; i <= 2500; ++i)
                 text += "OBJECT L" + QByteArray::number(i) + "\r\nEND_OBJ\r\n";
             return project({}, text);
         },
         nullptr, "more than 2500 layers"},
        {"one entry more than a project holds",
         [=] {
             std::vector<ZipEntry> extra;
             // 10001 extra entries plus a.bmp and b.2d make 10003 entries, one more than the 10002
             // that are accepted.
             for (int i = 0; i < 10001; ++i)
                 extra.push_back({QString::number(i), {}, kWhen});
             return project(std::move(extra));
         },
         nullptr, "at most 10002 are accepted"},
        {"canvas wider than a project holds",
         [=] {
             return writeZipArchive(
                 {{"a.bmp", encodeBmp32(picture(16385, 1, 0), {16385, 16385}), kWhen},
                  {"b.2d", oneLayer, kWhen}});
         },
         nullptr, "at most 16384 pixels on a side and 67108864 pixels in all"},
        {"no canvas",
         [=] {
             return writeZipArchive({{"b.2d", oneLayer, kWhen}});
         },
         nullptr, "a.bmp"},
        {"non-numeric value",
         [=] { return project({}, oneLayer + "OBJECT N\r\npw=thick\r\nEND_OBJ\r\n"); }, nullptr,
         "'thick' is not a valid integer value"},
        {"long non-numeric value",
         [=] {
             // A value of 1 MiB must be cut to 40 characters and an ellipsis in the message.
             return project({}, oneLayer + "OBJECT N\r\npw=" + QByteArray(1 << 20, 'x') +
                                    "\r\nEND_OBJ\r\n");
         },
         nullptr, "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026' is not a valid integer value"},
        {"description beyond its bound",
         [=] { return project({}, QByteArray(kMaxDescriptionBytes + 1, '\n')); }, nullptr,
         "at most"},
        {"first layer with a negative canvas size",
         [=] { return project({}, "OBJECT L\r\nfwidth2d=-5\r\nfheight2d=8\r\nEND_OBJ\r\n"); },
         [](const ImageViewModel& view, const QStringList& warnings) {
             // The canvas keeps a.bmp's 8 x 8 size, and the bad size is reported only as a
             // warning.
             EXPECT_EQ(view.Bitmap().size(), QSize(8, 8));
             ASSERT_EQ(warnings.size(), 1);
             EXPECT_TRUE(warnings[0].contains("-5 x 8"));
         }},
        {"entry named ../x",
         [=] {
             return project({{"../x", "boo", kWhen}});
         },
         [](const ImageViewModel& view, const QStringList& warnings) {
             // An entry whose name climbs out of its folder is skipped with a warning, and the
             // layer still loads.
             EXPECT_EQ(LayersOf(view).size(), 1u);
             ASSERT_EQ(warnings.size(), 1);
             EXPECT_TRUE(warnings[0].contains("../x"));
         }},
        {"layer picture with negative dimensions",
         [=] {
             return project({{"Le.bmp", negativeBmp, kWhen}});
         },
         [](const ImageViewModel& view, const QStringList& warnings) {
             ASSERT_EQ(LayersOf(view).size(), 1u);
             EXPECT_TRUE(LayersOf(view)[0]->Bitmap().image.isNull());
             ASSERT_EQ(warnings.size(), 1);
             EXPECT_TRUE(warnings[0].contains("Le.bmp"));
         }},
    };
    for (const DamagedProject& c : cases) {
        SCOPED_TRACE(c.what);
        Project2D viewProject;
        ImageViewModel& view = viewProject.Content();
        try {
            const QStringList warnings = Read2DProjectArchive(viewProject, c.make());
            if (c.check)
                c.check(view, warnings);
            else
                ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            // Errors are caught as std::runtime_error. A case with a check must not reach this
            // point.
            EXPECT_FALSE(c.check) << e.what();
            EXPECT_TRUE(QString(e.what()).contains(c.error)) << e.what();
        }
    }
}

TEST(ProjectFile2D, ConversionErrorKeepsTheLayersReadBeforeIt)
{
    // Layer B's "seg=many" is not a number, so reading fails partway through the description.
    const QByteArray text =
        "OBJECT A\r\nlayername=A\r\nEND_OBJ\r\nOBJECT B\r\nlayername=B\r\nseg=many\r\nEND_OBJ\r\n";
    Project2D viewProject;
    ImageViewModel& view = viewProject.Content();
    EXPECT_THROW(Read2DProjectArchive(
                     viewProject, writeZipArchive({{"a.bmp", encodeBmp32(picture(4, 4, 1)), kWhen},
                                                   {"b.2d", text, kWhen}})),
                 EConvertError);
    // The error leaves layer A, which was read before it, in the project, and B is not added.
    ASSERT_EQ(LayersOf(view).size(), 1u);
    EXPECT_EQ(LayersOf(view)[0]->layername, "A");
}

// Listing a project reads the canvas and every layer's fields but no picture: a damaged
// picture entry is never even inflated, so it gives no warning.
TEST(ProjectFile2D, DescriptionOnlyLeavesThePicturesUnread)
{
    const QByteArray text =
        "OBJECT L\r\nlayername=L\r\nfwidth2d=8\r\nfheight2d=8\r\nlocation.left=2\r\nEND_OBJ\r\n";
    QByteArray archive = writeZipArchive({{"a.bmp", encodeBmp32(picture(8, 8, 5)), kWhen},
                                          {"b.2d", text, kWhen},
                                          {"Lc.bmp", encodeBmp32(picture(4, 4, 6)), kWhen}});
    // This flips the byte just after the first occurrence of the name, so Lc.bmp's stored data no
    // longer reads back correctly.
    archive[archive.indexOf("Lc.bmp") + 6] = char(archive[archive.indexOf("Lc.bmp") + 6] ^ 0x55);

    Project2D listed;
    // The canvas and the layer's fields are read, but its fill picture stays null and the damaged
    // entry goes unnoticed.
    EXPECT_TRUE(Read2DProjectArchive(listed, archive, ProjectParts::DescriptionOnly).isEmpty());
    EXPECT_EQ(listed.Content().Bitmap(), picture(8, 8, 5));
    ASSERT_EQ(LayersOf(listed.Content()).size(), 1u);
    EXPECT_EQ(LayersOf(listed.Content())[0]->Location().Left, 2.0);
    EXPECT_TRUE(LayersOf(listed.Content())[0]->fillPicture.isNull());

    Project2D whole;
    // A full read reports the damaged picture as one warning naming the entry, not as an error.
    const QStringList warnings = Read2DProjectArchive(whole, archive);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("Lc.bmp")) << warnings[0].toStdString();
}

// A resave takes over the compressed entries of pictures nothing has changed, and only
// where encoding the picture gives the entry's bytes back: it writes what a fresh save
// writes, entry for entry.
TEST(ProjectFile2D, ResaveKeepsTheEntriesOfUnchangedPicturesOnly)
{
    Project2D original;
    original.Content().SetBitmap(picture(40, 30, 1));
    for (int seed : {0, 1}) {
        TLayerX& layer = *TLayerX::Create(original.Content());
        customise(layer, ShapeKind::Bitmap, seed);
        layer.sourcePicture = picture(64, 64, 7 + seed); // large enough to be deflated
        layer.Bitmap().image = layer.sourcePicture;      // one picture in two places
    }
    // An entry a save would not write so: an opaque picture in the alpha map's encoding.
    std::vector<ZipEntry> written = entriesOf(Build2DProjectArchive(original, kWhen));
    for (ZipEntry& e : written) {
        // Layer 1's fill picture is picture(3, 2, 1), here encoded the way alpha maps are.
        // Decoding it gives back the same picture, but a fresh save writes different bytes, so the
        // resave must not reuse this entry.
        if (e.name == "Layer 1c.bmp")
            e.data = encodeBmpOpaque(picture(3, 2, 1));
    }
    const QByteArray archive = writeZipArchive(written);

    Project2D loaded;
    // While reading, kept collects the compressed entries of pictures, keyed by picture, for the
    // resave to reuse.
    KeptPictureEntries kept;
    EXPECT_TRUE(Read2DProjectArchive(loaded, archive, ProjectParts::Everything, &kept).isEmpty());
    EXPECT_FALSE(kept.byPicture.isEmpty());
    // Changed in place: the picture shared with the source picture is copied first.
    LayersOf(loaded.Content())[0]->Bitmap().image.setPixel(0, 0, qRgba(1, 2, 3, 4));

    // The resave is stamped ten seconds later, and every entry must carry the new time, reused
    // entries included.
    const QByteArray resaved = Build2DProjectArchive(loaded, kWhen.addSecs(10), &kept);
    const std::vector<ZipEntry> fresh = entriesOf(Build2DProjectArchive(loaded, kWhen));
    const std::vector<ZipEntry> back = entriesOf(resaved);
    ASSERT_EQ(back.size(), fresh.size());
    for (size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(back[i].name.toStdString());
        EXPECT_EQ(back[i].name, fresh[i].name);
        // The reused entries and the re-encoded entries together must match a fresh save byte for
        // byte.
        EXPECT_EQ(back[i].data, fresh[i].data);
        EXPECT_EQ(back[i].modified, kWhen.addSecs(10));
    }
    // The changed picture is encoded again, so the new pixel appears in the resaved archive.
    EXPECT_EQ(decodeBmp(entry(back, "Layer 0e.bmp").data).pixel(0, 0), qRgba(1, 2, 3, 4));

    // The unchanged source picture is the entry as read, compressed bytes and all.
    const ZipArchiveReader before(archive);
    const ZipArchiveReader after(resaved);
    // This returns an entry's raw compressed bytes from the archive, and checks that the entry was
    // deflated.
    auto payload = [](const ZipArchiveReader& reader, const QString& name) {
        for (size_t i = 0; i < reader.count(); ++i) {
            if (reader.name(i) == name) {
                const ZipPackedData p = reader.packed(i);
                EXPECT_TRUE(p.deflated);
                return p.archive.mid(p.offset, p.length);
            }
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
        return QByteArray();
    };
    // Layer 0's source picture was not changed, so its deflated bytes are carried over unchanged
    // from the archive that was read.
    EXPECT_EQ(payload(after, "Layer 0d.bmp"), payload(before, "Layer 0d.bmp"));
}
