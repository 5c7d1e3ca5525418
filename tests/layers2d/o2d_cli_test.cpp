// orlanda-cli o2d, run as a user runs it.
#include "layers2d/layer.h"
#include "layers2d/layer_description_mapping.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"
#include "platform/graphics2d/image_view_model.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace {

// `exitCode` starts at -1 before the run fills it in.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// With `room`, every file the tool writes can hold only that many bytes: a full disk.
CliRun cli(const QStringList& args, std::optional<rlim_t> room = std::nullopt)
{
    // A runtime folder of its own keeps Qt from warning about a missing one on stderr.
    static QTemporaryDir runtime;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    process.setProcessEnvironment(environment);
    if (room)
        LimitFileSizesOf(process, *room);
    // Every run goes through the `o2d` action word first, followed by the test's own arguments.
    process.start(QStringLiteral(ORLANDA_BINARY_DIR "/app/orlanda-cli"), QStringList{"o2d"} + args);
    process.waitForFinished(60000);
    // Output is read only after the process has ended, so tests see stdout and stderr whole.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString sampleProject(const QTemporaryDir& dir)
{
    // The canvas of (1, 2, 3) lets format tests find the background. The first layer keeps its
    // kind as created and gets a fractional right edge. The hidden picture layer never gets a
    // location.
    Project2D viewProject;
    ImageViewModel& view = viewProject.Content();
    QImage canvas(48, 32, QImage::Format_ARGB32);
    canvas.fill(qRgba(1, 2, 3, 255));
    view.SetBitmap(canvas);
    TLayerX* ellipse = TLayerX::Create(view);
    ellipse->layername = "Ellipse1";
    ellipse->SetLocation({8, 8, 24.5, 24});
    TLayerX* picture = TLayerX::Create(view);
    picture->layername = "Picture2";
    picture->shapetype = ShapeKind::Bitmap;
    picture->Tag = PictureLayerTag;
    picture->SetVisible(false);
    picture->Bitmap().image = canvas.copy(0, 0, 4, 4);
    // The path returned is the one tests pass to the tool; `info` shows it as a `.o2d` project.
    return Save2DProject(viewProject, dir.filePath("sample"));
}

} // namespace

TEST(O2dCli, InfoListsCanvasAndLayers)
{
    QTemporaryDir dir;
    const CliRun run = cli({"info", sampleProject(dir)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each layer takes one line of tab-separated name, kind, location and visibility. The picture
    // layer shows 0,0,0,0 because its location was never set.
    EXPECT_EQ(run.out, "canvas 48x32\n"
                       "Ellipse1\tellipse\t8,8,24.5,24\tvisible\n"
                       "Picture2\tbitmap\t0,0,0,0\thidden\n");
}

TEST(O2dCli, ResaveRoundTripsThroughTheModel)
{
    QTemporaryDir dir;
    const QString in = sampleProject(dir);
    const CliRun run = cli({"resave", in, dir.filePath("copy")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The target was given without an extension, and the tool reports it saved with `.o2d`
    // appended.
    EXPECT_EQ(run.out.trimmed(), "saved " + dir.filePath("copy.o2d"));

    Project2D originalProject, copyProject;
    ImageViewModel& original = originalProject.Content();
    ImageViewModel& copy = copyProject.Content();
    // Both files are read back into models, so the check covers what survives a save and load, not
    // just the bytes.
    Load2DProject(originalProject, in);
    Load2DProject(copyProject, dir.filePath("copy.o2d"));
    EXPECT_EQ(copy.Bitmap(), original.Bitmap());
    ASSERT_EQ(LayersOf(copy).size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TLayerX& a = *LayersOf(original)[i];
        const TLayerX& b = *LayersOf(copy)[i];
        EXPECT_EQ(DescribeLayer(b, b.layername), DescribeLayer(a, a.layername));
        EXPECT_EQ(b.Bitmap().image, a.Bitmap().image);
    }
}

TEST(O2dCli, RenderWritesTheCompositeAndItsAlphaMap)
{
    QTemporaryDir dir;
    Project2D viewProject;
    ImageViewModel& view = viewProject.Content();
    QImage canvas(20, 10, QImage::Format_ARGB32);
    canvas.fill(qRgba(0, 0, 0, 255));
    view.SetBitmap(canvas);
    TLayerX* box = TLayerX::Create(view);
    box->layername = "Box";
    box->shapetype = ShapeKind::Rectangle;
    // The comma operator sets both fields in one statement.
    box->fwidth2d = 20, box->fheight2d = 10;
    box->bc = RgbToColor(200, 100, 50);
    box->useoutlinepoly = false;
    box->SetLocation({2, 2, 10, 8});
    TLayerX* hidden = TLayerX::Create(view);
    hidden->layername = "Hidden";
    hidden->shapetype = ShapeKind::Rectangle;
    hidden->SetLocation({12, 2, 18, 8});
    hidden->SetVisible(false);
    const QString project = Save2DProject(viewProject, dir.filePath("boxes"));

    const CliRun run =
        cli({"render", project, dir.filePath("out.png"), "--alpha", dir.filePath("alpha.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage composite(dir.filePath("out.png"));
    const QImage alpha(dir.filePath("alpha.png"));
    ASSERT_EQ(composite.size(), QSize(20, 10));
    ASSERT_EQ(alpha.size(), QSize(20, 10));
    EXPECT_EQ(composite.pixel(5, 5), qRgb(200, 100, 50)) << "inside the box";
    EXPECT_EQ(composite.pixel(15, 5), qRgb(0, 0, 0)) << "the hidden layer paints nothing";
    EXPECT_EQ(alpha.pixel(5, 5), qRgb(255, 255, 255));
    // The canvas is opaque black, yet the alpha map shows black there, as the comment says.
    EXPECT_EQ(alpha.pixel(15, 5), qRgb(0, 0, 0)) << "black background is transparent";
    EXPECT_EQ(alpha.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(O2dCli, UnreadableInputFailsWithOneLineAndNoOutput)
{
    QTemporaryDir dir;
    QFile garbage(dir.filePath("garbage.o2d"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The content is something the loader cannot read as a project.
    garbage.write("PK\x03\x04 this is no archive");
    garbage.close();
    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
    };
    // Failures with files end with exit code 1, and mistakes in the command line end with 2. The
    // stray-option case still gives 2 even though its input is unreadable, so the arguments are
    // checked before the file is read.
    const Case cases[] = {
        {"missing file", {"info", dir.filePath("none.o2d")}, 1},
        {"damaged file", {"info", garbage.fileName()}, 1},
        {"resave of a damaged file", {"resave", garbage.fileName(), dir.filePath("out.o2d")}, 1},
        {"render of a damaged file",
         {"render", garbage.fileName(), dir.filePath("out.png"), "--alpha", dir.filePath("a.png")},
         1},
        {"render with a stray option",
         {"render", garbage.fileName(), dir.filePath("out.png"), "--x", "y"},
         2},
        {"unknown action", {"explode", garbage.fileName()}, 2},
        {"no action", {}, 2},
        {"missing argument", {"resave", garbage.fileName()}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("orlanda-cli: ")) << run.err.toStdString();
        if (c.exitCode == 1) {
            // For code 1 cases, the second argument is always the input path, and the message must
            // name it.
            EXPECT_TRUE(run.err.contains(c.args[1])) << "names the file: " << run.err.toStdString();
        }
        EXPECT_TRUE(run.out.isEmpty());
    }
    // No case leaves any file behind, including outputs named in the arguments.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"garbage.o2d"}));
}

TEST(O2dCli, FailedSavesKeepTheOldFileAndReportNoSuccess)
{
    QTemporaryDir dir;
    const QString project = sampleProject(dir);
    // The 5000 bytes are far more than the 64 bytes each file may grow to, so the check shows no
    // partial write replaced them.
    const QByteArray old(5000, 'o');
    struct Case {
        QStringList args;
        QString target; // the file that was there
    };
    const Case cases[] = {
        {{"resave", project, dir.filePath("old.o2d")}, dir.filePath("old.o2d")},
        {{"render", project, dir.filePath("old.png")}, dir.filePath("old.png")},
        {{"render", project, dir.filePath("fresh.png"), "--alpha", dir.filePath("old.png")},
         dir.filePath("old.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QFile file(c.target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        // With room for 64 bytes, every write fails with "file too large", and that error's text
        // must reach stderr.
        const CliRun run = cli(c.args, rlim_t(64));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.out.contains("saved") || run.out.contains("alpha map"))
            << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(qt_error_string(EFBIG))) << run.err.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
        file.close();
    }
    // Hidden files are listed too, so leftovers of an unfinished write would show. The third
    // case's `fresh.png` is absent as well, so its composite was not left behind either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"old.o2d", "old.png", "sample.o2d"}));
}

TEST(O2dCli, ReadsAndReplacesOnlyRegularFiles)
{
    QTemporaryDir dir;
    const QString project = sampleProject(dir);
    const QString fifo = dir.filePath("pipe.o2d");
    const QString pictureFifo = dir.filePath("pipe.png");
    for (const QString& name : {fifo, pictureFifo})
        ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    struct Case {
        QStringList args;
    };
    // A pipe as input would block, a device would never end; as output either would be
    // replaced by a plain file.
    const Case cases[] = {
        {{"info", fifo}},
        {{"info", "/dev/zero"}},
        {{"resave", project, fifo}},
        {{"render", project, pictureFifo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = cli(c.args);
        // Each case must stop with code 1, without blocking on the pipe or reading `/dev/zero`
        // without end.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("It is not a regular file.")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // The outputs that were pipes must still be pipes afterwards, not plain files written in their
    // place.
    EXPECT_FALSE(QFileInfo(fifo).isFile()) << "still a pipe";
    EXPECT_FALSE(QFileInfo(pictureFifo).isFile()) << "still a pipe";
}

TEST(O2dCli, RenderWritesTheFormatItsExtensionNames)
{
    QTemporaryDir dir;
    const QString project = sampleProject(dir);
    struct Case {
        const char* extension;
        QByteArray format; // as Qt reads it back
        // The tolerance allows for the colour shifts of JPEG, WEBP and GIF.
        int tolerance;     // lossy formats
    };
    const Case cases[] = {
        {"png", "png", 0},   {"bmp", "bmp", 0},  {"jpg", "jpeg", 8},
        {"jpeg", "jpeg", 8}, {"tif", "tiff", 0}, {"webp", "webp", 8},
        {"gif", "gif", 8},   {"tga", "tga", 0},  {"PNG", "png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString out = dir.filePath(QStringLiteral("out.") + c.extension);
        const CliRun run = cli({"render", project, out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QImageReader reader(out);
        EXPECT_EQ(reader.format(), c.format);
        const QImage picture = reader.read();
        ASSERT_EQ(picture.size(), QSize(48, 32));
        // The sample's canvas is 1, 2, 3. JPEG shares colour over 16-pixel blocks, and the
        // ellipse (x 8 to 24.5) has a random fill, so the pixel is read from a block it misses.
        const QRgb canvas = picture.pixel(40, 4);
        EXPECT_LE(std::abs(qRed(canvas) - 1), c.tolerance);
        EXPECT_LE(std::abs(qGreen(canvas) - 2), c.tolerance);
        EXPECT_LE(std::abs(qBlue(canvas) - 3), c.tolerance);
    }
    // Other names are refused before anything is rendered or written.
    for (const QStringList& targets :
         {QStringList{"out.xyz"}, QStringList{"out"}, QStringList{"out.ico"},
          QStringList{"fine.png", "--alpha", "alpha.psd"}}) {
        SCOPED_TRACE(targets.join(' ').toStdString());
        QTemporaryDir empty;
        QStringList args{"render", project};
        for (const QString& word : targets)
            args << (word.startsWith("--") ? word : empty.filePath(word));
        const CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // The message names `args.last()`, the refused file, which for the last case is the alpha
        // map while `fine.png` is also left unwritten.
        EXPECT_EQ(run.err, QString("orlanda-cli: Cannot write \"%1\": pictures are written as PNG, "
                                   "BMP, JPG, TIF, WEBP, GIF or TGA, as the file name's extension "
                                   "says.\n")
                               .arg(args.last()));
        EXPECT_TRUE(QDir(empty.path()).isEmpty());
    }
}

TEST(O2dCli, PrintsNoQtWarningsWithoutARuntimeFolder)
{
    QTemporaryDir dir;
    const QString project = sampleProject(dir);
    for (const QStringList& args :
         {QStringList{"info", project}, QStringList{"render", project, dir.filePath("o.png")},
          QStringList{"resave", project, dir.filePath("copy.o2d")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing these variables lets the tool start without a runtime folder or a chosen
        // platform, and all three actions must still leave stderr empty.
        environment.remove("XDG_RUNTIME_DIR");
        environment.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORLANDA_BINARY_DIR "/app/orlanda-cli"),
                      QStringList{"o2d"} + args);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(process.readAllStandardError(), QByteArray());
    }
}
