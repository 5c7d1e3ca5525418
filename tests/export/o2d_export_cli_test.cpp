// orlanda-cli o2d export, run as a user runs it.
#include "export/icon_list.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"
#include "platform/imaging/bmp_codec.h"
#include "tests/export/export_test_project.h"
#include "tests/export/icon_test_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Result of one CLI run: the exit code from RunProgram (-1 when it did not start, timed out or
// crashed) and both streams decoded as UTF-8.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun Export(const QStringList& args)
{
    // A runtime folder of its own keeps Qt from warning about a missing one on stderr.
    static QTemporaryDir runtime;
    // Set in this process so every child started by RunProgram inherits it; the static folder is
    // created once and shared by all runs.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QByteArray out, err;
    // The binary's path comes from the build through ORLANDA_CLI, and each call puts the
    // subcommand words o2d export before the given arguments.
    const int code =
        RunProgram(QStringLiteral(ORLANDA_CLI), QStringList{"o2d", "export"} + args, &out, &err);
    return {code, QString::fromUtf8(out), QString::fromUtf8(err)};
}

class O2dExportCli : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder holding a 48x48 ellipse project; projectFile is the
    // path Save2DProject returns, and the folder goes away with every output when the fixture is
    // destroyed.
    O2dExportCli()
    {
        Project2D project;
        BuildEllipseProject(project, QSize(48, 48));
        projectFile = Save2DProject(project, dir.filePath("ellipse"));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString projectFile;
};

} // namespace

TEST_F(O2dExportCli, WritesEachOutputKind)
{
    CliRun run = Export({projectFile, path("e.ico")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "exported " + path("e.ico") + "\n");
    TIconCursorList icon;
    icon.LoadFromFile(path("e.ico"));
    ASSERT_EQ(icon.Count(), 1);
    EXPECT_EQ(icon.Kind(), ickIcon);
    EXPECT_EQ(icon.Items(0).PixelKind(), ipk32Bit);
    EXPECT_EQ(icon.Items(0).Width(), 48);
    // The corner outside the ellipse is transparent and the centre inside it opaque, read from the
    // 32-bit colour bitmap itself.
    EXPECT_EQ(qAlpha(icon.Items(0).ColorBitmap().pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.Items(0).ColorBitmap().pixel(24, 24)), 255);

    // The same run value is reused; this export writes a cursor with 24-bit pixels and its hotspot
    // at 3,4.
    run = Export({projectFile, path("e.cur"), "--hotspot", "3,4", "--depth", "24"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    TIconCursorList cursor;
    cursor.LoadFromFile(path("e.cur"));
    ASSERT_EQ(cursor.Count(), 1);
    EXPECT_EQ(cursor.Kind(), ickCursor);
    EXPECT_EQ(cursor.Items(0).PixelKind(), ipk24Bit);
    EXPECT_EQ(cursor.Items(0).Hotspot(), QPoint(3, 4));
    EXPECT_EQ(cursor.Items(0).ToImage().pixel(0, 0), 0u); // the mask makes the corner clear
    EXPECT_EQ(qAlpha(cursor.Items(0).ToImage().pixel(24, 24)), 255);

    run = Export({projectFile, path("e.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile bitmap(path("e.bmp"));
    ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
    const QImage picture = decodeBmp(bitmap.readAll());
    EXPECT_EQ(picture.size(), QSize(48, 48));
    // The BMP keeps no transparency: the corner decodes as opaque black and the centre as some
    // other colour.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_NE(picture.pixel(24, 24), qRgb(0, 0, 0));
}

TEST_F(O2dExportCli, SizesAreRenderedAnewInTheirOrder)
{
    // The sizes are given out of order so the test can check that the entries keep the option's
    // order rather than a sorted one.
    const CliRun run =
        Export({projectFile, path("s.ico"), "--sizes", "16,48,32", "--depth", "8", "--no-alpha"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    TIconCursorList icon;
    icon.LoadFromFile(path("s.ico"));
    ASSERT_EQ(icon.Count(), 3);
    const int sides[] = {16, 48, 32};
    for (int i = 0; i < 3; ++i) {
        const TIconCursorImage& entry = icon.Items(i);
        EXPECT_EQ(entry.Width(), sides[i]);
        EXPECT_EQ(entry.Height(), sides[i]);
        EXPECT_EQ(entry.PixelKind(), ipk8Bit);
        // --no-alpha: every pixel opaque, the black corners included.
        EXPECT_EQ(entry.ToImage().pixel(0, 0), qRgb(0, 0, 0));
    }
    // The 16-pixel entry was drawn at 16: its ellipse fills the centre, corners stay black.
    const QImage small = icon.Items(0).ToImage();
    // At 16 pixels, (3, 8) on the middle row lies inside the ellipse and (1, 1) outside it, so
    // these checks tell a picture drawn at 16 from one drawn at another size.
    EXPECT_NE(small.pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_NE(small.pixel(3, 8), qRgb(0, 0, 0));
    EXPECT_EQ(small.pixel(1, 1), qRgb(0, 0, 0));
}

TEST_F(O2dExportCli, ErrorsGiveOneLineAndWriteNothing)
{
    QFile garbage(path("garbage.o2d"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a zip archive at all");
    garbage.close();
    struct Case {
        QStringList args; // {project, output, options...}
        QString stderrHas;
    };
    // The hotspot 40,2 fits the 48 entry but not the 32 one, hence the message naming 32x32; sizes
    // 300 and 0 are refused with the size message that gives both width and height.
    const Case cases[] = {
        {{path("missing.o2d"), path("o.ico")}, "missing.o2d"},
        {{path("garbage.o2d"), path("o.ico")}, "garbage.o2d"},
        {{projectFile, path("o.png")}, "must end in .ico, .cur or .bmp"},
        {{projectFile, path("o.ico"), "--depth", "16"}, "--depth must be 8, 24 or 32"},
        {{projectFile, path("o.ico"), "--sizes", "16,,32"}, "--sizes takes"},
        {{projectFile, path("o.ico"), "--sizes"}, "--sizes needs a value"},
        {{projectFile, path("o.ico"), "--hotspot", "1,2"}, "--hotspot is only for .cur"},
        {{projectFile, path("o.cur"), "--hotspot", "40,2", "--sizes", "48,32"},
         "outside the 32x32 image"},
        {{projectFile, path("o.ico"), "--frames"}, "unknown option --frames"},
        {{projectFile}, "export takes a project and an output file"},
        {{projectFile, path("o.ico"), "--sizes", "16,300"},
         "Invalid size specified in width or height: (Width = 300, Height = 300)"},
        {{projectFile, path("o.ico"), "--sizes", "0"},
         "Invalid size specified in width or height: (Width = 0, Height = 0)"},
        {{projectFile, path("o.bmp"), "--depth", "8"}, "only for .ico and .cur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = Export(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(c.stderrHas)) << run.err.toStdString();
        // Exactly one newline means the error fits on a single line.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // All four names are checked after every case, so a file left behind by any case also
        // fails each case after it.
        for (const char* name : {"o.ico", "o.cur", "o.bmp", "o.png"})
            EXPECT_FALSE(QFile::exists(path(name))) << name;
    }
}

TEST_F(O2dExportCli, ImageMagickSeesTheTransparencyOfEightAndTwentyFourBitEntries)
{
    // Skips when neither Debian's binary nor a convert on PATH is executable.
    const QString convert = ImageMagickConvert();
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert not found";
    // Entries of 8 and 24 bits have no alpha channel, so transparent corners can only come from
    // the mask, which convert has to apply.
    for (const char* depth : {"8", "24"}) {
        SCOPED_TRACE(depth);
        const QString icon = path(QStringLiteral("d%1.ico").arg(depth));
        const CliRun run = Export({projectFile, icon, "--depth", depth, "--sizes", "32"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString png = path(QStringLiteral("d%1.png").arg(depth));
        QByteArray err;
        // The PNG32: prefix makes convert write 8-bit RGBA, so the corners' alpha reaches the file
        // Qt reads back.
        ASSERT_EQ(RunProgram(convert, {icon, "PNG32:" + png}, nullptr, &err), 0)
            << err.toStdString();
        const QImage decoded(png);
        ASSERT_EQ(decoded.size(), QSize(32, 32));
        EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 0); // a transparent corner
        EXPECT_EQ(qAlpha(decoded.pixel(31, 31)), 0);
        EXPECT_EQ(qAlpha(decoded.pixel(16, 16)), 255); // the opaque centre
        EXPECT_NE(decoded.pixel(16, 16), qRgb(0, 0, 0));
    }
}
