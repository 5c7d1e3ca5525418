// orlanda-cli ico: what a user sees and gets from info, extract and make.
#include "export/icon_messages.h"
#include "export/icon_png.h"
#include "tests/export/icon_test_support.h"

#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exit code, with stdout and stderr decoded as UTF-8.
struct CliResult {
    int exitCode;
    QString out;
    QString err;
};

CliResult runCli(const QStringList& args)
{
    QByteArray out, err;
    // Every call goes through the ico subcommand of the program ORLANDA_CLI names.
    const int code = RunProgram(ORLANDA_CLI, QStringList{"ico"} + args, &out, &err);
    return {code, QString::fromUtf8(out), QString::fromUtf8(err)};
}

// As on a full disk: no file the tool writes can grow beyond `room` bytes.
CliResult runCliWithRoom(const QStringList& args, rlim_t room)
{
    QProcess process;
    // The limit applies to the child process only; a write beyond room bytes fails with EFBIG, as
    // FailedWritesKeepTheOldFile expects.
    LimitFileSizesOf(process, room);
    process.start(ORLANDA_CLI, QStringList{"ico"} + args);
    process.waitForFinished(120000);
    // A crash or kill gives -1, which matches neither 0 nor 1, so such a run fails every exit
    // check; the wait is bounded at 120 seconds.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray damagedSecondEntry()
{
    TIconCursorList list;
    list.Add(ipk32Bit, 16, 16);
    list.Add(ipk32Bit, 32, 32);
    QByteArray bytes = list.SaveToBuffer();
    // Offset 12 of a directory record is the image data offset; pointing it far past the end of
    // this small buffer makes the second entry unreadable while the first stays intact.
    SetU32(bytes, RecordAt(1) + 12, 0x7fff0000);
    return bytes;
}

class IcoCli : public testing::Test {
protected:
    // Each test has its own QTemporaryDir, removed with the fixture.
    QString path(const QString& name) const { return dir.filePath(name); }
    QString savePicture(const QString& name, const QImage& picture) const
    {
        // Qt picks the format from the name's extension; the full path is returned for use as a
        // command argument.
        EXPECT_TRUE(picture.save(path(name)));
        return path(name);
    }
    QTemporaryDir dir;
};

TEST_F(IcoCli, InfoListsImagesAsTheImportDialogDoes)
{
    TIconCursorList list;
    list.Add(ipk4Bit, 16, 16);
    list.Add(ipk8Bit, 32, 32);
    list.Add(ipk32Bit, 48, 48);
    list.Add(ipk24Bit, 20, 24);
    list.Add(ipk1Bit, 2, 2);
    list.SaveToFile(path("three.ico"));
    const CliResult icon = runCli({"info", path("three.ico")});
    EXPECT_EQ(icon.exitCode, 0) << icon.err.toStdString();
    // Depths read as in the import dialog: 1, 4 and 8 bits as 2, 16 and 256 colors, 24 and 32 bits
    // as "bit"; width comes before height, so the 20 x 24 entry reads 20x24.
    EXPECT_EQ(icon.out, "three.ico;16x16x16 colors\n"
                        "three.ico;32x32x256 colors\n"
                        "three.ico;48x48x32 bit\n"
                        "three.ico;20x24x24 bit\n"
                        "three.ico;2x2x2 colors\n");

    // For a cursor each entry's hotspot is appended to its line.
    list.SetKind(ickCursor);
    list.Items(2).SetHotspot(47, 1);
    list.SaveToFile(path("three.cur"));
    const CliResult cursor = runCli({"info", path("three.cur")});
    EXPECT_EQ(cursor.out.split('\n')[2], "three.cur;48x48x32 bit;hotspot 47,1");
}

TEST_F(IcoCli, ErrorsExitWithTheListsMessage)
{
    TIconCursorList list;
    list.Add(ipk32Bit, 16, 16);
    list.Add(ipk32Bit, 32, 32);
    QByteArray bytes = list.SaveToBuffer();
    // The second record's image offset points far past the end of the file.
    SetU32(bytes, RecordAt(1) + 12, 0x7fff0000);
    QFile damaged(path("damaged.ico"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();
    QFile text(path("text.ico"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an icon at all");
    text.close();

    struct Case {
        QStringList args;
        QString message;
    };
    // Each failure exits 1 with nothing on stdout and one prefixed message: an unreadable entry
    // names its index and file, index 2 lies outside the two-entry list, and a missing file cannot
    // be opened.
    const Case cases[] = {
        {{"info", path("text.ico")}, IconMessages::InvalidHeader()},
        {{"extract", path("damaged.ico"), "1", path("x.png")},
         "Image 1 of \"" + path("damaged.ico") + "\" cannot be read. " + IconMessages::CorruptFile()},
        {{"extract", path("damaged.ico"), "2", path("x.png")}, IconMessages::IndexOutOfBounds(2)},
        {{"info", path("missing.ico")}, "Cannot open file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.startsWith("orlanda-cli: ")) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    // None of the failed extracts left an output file.
    EXPECT_FALSE(QFileInfo::exists(path("x.png")));
}

TEST_F(IcoCli, ExtractWritesThePictureOrItsMask)
{
    TIconCursorList list;
    TIconCursorImage& rgba = list.Add(ipk32Bit, 8, 8);
    rgba.SetColorBitmap(PatternPicture(8, 8, true));
    TIconCursorImage& paletted = list.Add(ipk4Bit, 6, 4);
    QImage mask(6, 4, QImage::Format_RGB32);
    mask.fill(Qt::black);
    mask.setPixel(5, 0, qRgb(255, 255, 255));
    paletted.SetMaskBitmap(mask);
    // The 4-bit colour bitmap is filled with index 9, and its mask marks (5, 0) transparent.
    paletted.EditColorBitmap([](QImage& bitmap) { bitmap.fill(9); });
    list.SaveToFile(path("two.ico"));

    ASSERT_EQ(runCli({"extract", path("two.ico"), "0", path("rgba.png")}).exitCode, 0);
    // A 32-bit entry extracts to PNG without loss.
    EXPECT_EQ(QImage(path("rgba.png")).convertToFormat(QImage::Format_ARGB32),
              PatternPicture(8, 8, true));

    ASSERT_EQ(runCli({"extract", path("two.ico"), "1", path("pal.png")}).exitCode, 0);
    const QImage picture = QImage(path("pal.png")).convertToFormat(QImage::Format_ARGB32);
    // The unmasked pixel comes out opaque; the masked pixel (5, 0) comes out with alpha 0 below.
    EXPECT_EQ(picture.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(picture.pixel(5, 0)), 0);

    // --mask writes the mask instead: white where the entry is transparent, black elsewhere.
    ASSERT_EQ(runCli({"extract", path("two.ico"), "1", path("mask.png"), "--mask"}).exitCode, 0);
    const QImage maskPicture = QImage(path("mask.png")).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(maskPicture.pixel(5, 0), qRgb(255, 255, 255));
    EXPECT_EQ(maskPicture.pixel(0, 0), qRgb(0, 0, 0));

    const CliResult outside = runCli({"extract", path("two.ico"), "2", path("no.png")});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_TRUE(outside.err.contains(IconMessages::IndexOutOfBounds(2)))
        << outside.err.toStdString();
}

TEST_F(IcoCli, MakeWritesOneImagePerPictureAtItsDepth)
{
    QImage picture = PatternPicture(24, 16, true);
    picture.setPixel(3, 2, qRgba(200, 100, 50, 0));
    const QString source = savePicture("p.png", picture);
    // Suffixes :24 and :8 pick the depth; a bare path and :32 both give 32 bits, so the four
    // pictures become 32, 24, 8 and 32 bits in that order.
    const CliResult made =
        runCli({"make", path("out.ico"), source, source + ":24", source + ":8", source + ":32"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

    TIconCursorList list;
    list.LoadFromFile(path("out.ico"));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Kind(), ickIcon);
    const int kinds[] = {ipk32Bit, ipk24Bit, ipk8Bit, ipk32Bit};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TIconCursorImage& image = list.Items(i);
        EXPECT_EQ(image.PixelKind(), kinds[i]);
        EXPECT_EQ(image.Width(), 24);
        EXPECT_EQ(image.Height(), 16);
        // Only the pixel with alpha 0 is masked.
        EXPECT_EQ(image.MaskBitmap().pixelIndex(3, 2), 1);
        EXPECT_EQ(image.MaskBitmap().pixelIndex(4, 2), 0);
    }
    // At 32 bits the colour bitmap equals the picture, alpha included.
    EXPECT_EQ(list.Items(0).ColorBitmap(), picture);
    // At 24 bits the colour is kept but alpha is forced to 255.
    EXPECT_EQ(list.Items(1).ColorBitmap().pixel(4, 2), picture.pixel(4, 2) | 0xff000000);
    // Under the masked pixel the lower depths store black.
    EXPECT_EQ(list.Items(1).ColorBitmap().pixel(3, 2), qRgb(0, 0, 0));
    // 8 bit: the nearest colour of the fixed palette; pure red is in it.
    const QImage red = [] {
        QImage p(4, 4, QImage::Format_RGB32);
        p.fill(qRgb(250, 5, 5));
        return p;
    }();
    // (250, 5, 5) at 8 bits becomes pure red, and the bitmap carries a full 256-colour table.
    ASSERT_EQ(runCli({"make", path("red.ico"), savePicture("red.png", red) + ":8"}).exitCode, 0);
    list.LoadFromFile(path("red.ico"));
    EXPECT_EQ(list.Items(0).ColorBitmap().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(list.Items(0).ColorBitmap().colorCount(), 256);
}

TEST_F(IcoCli, MakeCursorWithHotspot)
{
    const QString source = savePicture("c.png", PatternPicture(32, 32, false));
    // --cursor makes a cursor file and --hotspot sets the hotspot read back from its entry.
    ASSERT_EQ(runCli({"make", path("c.cur"), "--cursor", "--hotspot", "5,7", source}).exitCode, 0);
    TIconCursorList list;
    list.LoadFromFile(path("c.cur"));
    EXPECT_EQ(list.Kind(), ickCursor);
    EXPECT_EQ(list.Items(0).Hotspot(), QPoint(5, 7));
}

TEST_F(IcoCli, MakeRefusesWhatItCannotWrite)
{
    const QString big = savePicture("big.png", PatternPicture(257, 16, false));
    const QString small = savePicture("small.png", PatternPicture(16, 16, false));
    // The 257-wide picture exceeds the size limit; the good 16 x 16 picture before it does not get
    // the file written.
    const CliResult tooBig = runCli({"make", path("big.ico"), small, big});
    EXPECT_EQ(tooBig.exitCode, 1);
    EXPECT_TRUE(tooBig.err.contains(IconMessages::InvalidSize(257, 16) + "\n"))
        << tooBig.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("big.ico")));

    struct Case {
        QStringList args;
    };
    // Usage errors exit 2 with a usage text: no pictures, a depth suffix not offered, a hotspot
    // without --cursor, an unreadable hotspot, a non-numeric index, an unknown command and no
    // arguments.
    const Case usage[] = {
        {{"make", path("u.ico")}},
        {{"make", path("u.ico"), small + ":16"}},
        {{"make", path("u.ico"), "--hotspot", "1,2", small}},
        {{"make", path("u.ico"), "--cursor", "--hotspot", "x", small}},
        {{"extract", path("u.ico"), "one", path("u.png")}},
        {{"frobnicate"}},
        {{}},
    };
    for (const Case& c : usage) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.startsWith("orlanda-cli: ")) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("usage:")) << result.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("u.ico")));
    // An unreadable picture is a run-time error, exit 1, not a usage error.
    const CliResult unreadable = runCli({"make", path("u.ico"), path("nothing.png")});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.err.contains("Cannot read picture")) << unreadable.err.toStdString();
}

TEST_F(IcoCli, DamagedEntryLeavesTheGoodOnesUsable)
{
    QFile damaged(path("damaged.ico"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(damagedSecondEntry());
    damaged.close();
    // The list's collected message, one line each, as every error line of the tool.
    const auto lines = [](const QString& prefix) {
        return prefix + IconMessages::SomeIconsNotLoaded() + "\n" + prefix +
               IconMessages::CorruptFile() + "\n";
    };

    // info reports the list's message as plain errors; extract below reports the same lines as
    // warnings.
    const CliResult info = runCli({"info", path("damaged.ico")});
    EXPECT_EQ(info.exitCode, 1);
    // info still lists the readable first entry and marks the other one, but exits 1.
    EXPECT_EQ(info.out, "damaged.ico;16x16x32 bit\ndamaged.ico;unreadable\n");
    EXPECT_EQ(info.err, lines("orlanda-cli: "));

    const CliResult extract = runCli({"extract", path("damaged.ico"), "0", path("good.png")});
    // Extracting the good entry succeeds with exit 0; the damage shows only as warnings.
    EXPECT_EQ(extract.exitCode, 0) << extract.err.toStdString();
    EXPECT_EQ(extract.err, lines("orlanda-cli: warning: "));
    EXPECT_EQ(QImage(path("good.png")).size(), QSize(16, 16));
}

// info shows line INDEX for the entry at INDEX in the file, readable or not, and extract
// INDEX takes that entry or refuses it by name.
TEST_F(IcoCli, InfoAndExtractNumberEntriesByTheirPlaceInTheFile)
{
    TIconImageBits small, large;
    // Two plain 32-bit bitmaps of one opaque colour, their masks taken from alpha.
    for (auto [bits, side] : {std::pair{&small, 16}, std::pair{&large, 32}}) {
        bits->width = bits->height = side;
        bits->pixels = QList<IconArgb>(side * side, IconRgba(10, 20, 30));
        bits->mask = IconMaskFromAlpha(bits->pixels.constData(), side, side);
    }
    QFile file(path("first.ico"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Built by hand so the first entry is a PNG with damaged pixels behind a 0 x 0 directory
    // record, the readable ones following at index 1 and 2.
    file.write(IconFileBytes(false,
                             {IconNewRecord(ipk32Bit, 0, 0), IconNewRecord(ipk32Bit, 16, 16),
                              IconNewRecord(ipk32Bit, 32, 32)},
                             {PngWithDamagedPixels(EncodeIconPng(PatternPicture(20, 12, true))),
                              EncodeIconBitmap(small), EncodeIconBitmap(large)}));
    file.close();

    const CliResult info = runCli({"info", path("first.ico")});
    EXPECT_EQ(info.exitCode, 1);
    // The unreadable first entry keeps its line, so later entries keep their index.
    EXPECT_EQ(info.out, "first.ico;unreadable\nfirst.ico;16x16x32 bit\nfirst.ico;32x32x32 bit\n");
    EXPECT_TRUE(info.err.contains(IconMessages::CorruptFile())) << info.err.toStdString();

    const CliResult second = runCli({"extract", path("first.ico"), "1", path("second.png")});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(QImage(path("second.png")).size(), QSize(16, 16));

    // Index 0 is refused by its number and file, and no output is written.
    const CliResult first = runCli({"extract", path("first.ico"), "0", path("first.png")});
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_TRUE(first.err.contains("Image 0 of \"" + path("first.ico") + "\" cannot be read. " +
                                   IconMessages::CorruptFile()))
        << first.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("first.png")));
}

TEST_F(IcoCli, FailedWritesKeepTheOldFile)
{
    const QString picture = savePicture("p.png", PatternPicture(32, 32, true));
    TIconCursorList list;
    list.Add(ipk32Bit, 32, 32).SetColorBitmap(PatternPicture(32, 32, true));
    list.SaveToFile(path("in.ico"));
    // The old file is far larger than the 64 bytes of room, so finding its bytes intact afterwards
    // shows the target was not overwritten in place.
    const QByteArray old(3000, 'o');
    struct Case {
        QStringList args;
    };
    const Case cases[] = {
        {{"make", path("old.png"), picture}},
        {{"extract", path("in.ico"), "0", path("old.png")}},
        {{"extract", path("in.ico"), "0", path("old.png"), "--mask"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QFile file(path("old.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        // Each write needs more than 64 bytes and fails with EFBIG; the error names the file and
        // ends with the system's text for that error.
        const CliResult result = runCliWithRoom(c.args, 64);
        EXPECT_EQ(result.exitCode, 1);
        const QString error =
            "Cannot write file \"" + path("old.png") + "\". " + qt_error_string(EFBIG) + "\n";
        EXPECT_TRUE(result.err.endsWith(error)) << result.err.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The old content survives byte for byte.
        EXPECT_EQ(file.readAll(), old);
        file.close();
    }
    // Hidden files are listed too, so a temporary file left beside the target would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"in.ico", "old.png", "p.png"}));
}

TEST_F(IcoCli, ReadsAndReplacesOnlyRegularFiles)
{
    const QString picture = savePicture("p.png", PatternPicture(16, 16, true));
    const QString fifo = path("pipe.png");
    // A named pipe is a path that is not a regular file; opening one blocks until the other end
    // opens, so the tool has to refuse it by type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TIconCursorList list;
    list.Add(ipk32Bit, 16, 16);
    list.SaveToFile(path("in.ico"));
    struct Case {
        QStringList args;
        QString error;
    };
    const QString notRegular = QStringLiteral("It is not a regular file.");
    // make and extract refuse to create over the pipe, info refuses the pipe and /dev/zero, and
    // make refuses the pipe as a picture; each error ends with the same reason.
    const Case cases[] = {
        {{"make", fifo, picture}, "Cannot create file \"" + fifo + "\". " + notRegular},
        {{"extract", path("in.ico"), "0", fifo},
         "Cannot create file \"" + fifo + "\". " + notRegular},
        {{"info", fifo}, "Cannot open file \"" + fifo + "\". " + notRegular},
        {{"info", "/dev/zero"}, "Cannot open file \"/dev/zero\". " + notRegular},
        {{"make", path("x.ico"), fifo}, "Cannot read picture \"" + fifo + "\". " + notRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.endsWith(c.error + "\n")) << result.err.toStdString();
    }
    // The pipe is still a pipe: no write replaced it with a file.
    EXPECT_FALSE(QFileInfo(fifo).isFile()) << "still a pipe";
    EXPECT_FALSE(QFileInfo::exists(path("x.ico")));
}

TEST_F(IcoCli, MakeRefusesMoreImagesThanAnyReaderTakes)
{
    const QString picture = savePicture("p.png", PatternPicture(2, 2, true));
    QStringList args{"make", path("many.ico")};
    // i runs up to IconMaxImageCount inclusive, giving one picture more than the limit.
    for (int i = 0; i <= IconMaxImageCount; ++i)
        args << picture;
    const CliResult result = runCli(args);
    EXPECT_EQ(result.exitCode, 1);
    // Exactly one line on stderr, naming the count given.
    EXPECT_EQ(result.err,
              "orlanda-cli: " + IconMessages::TooManyImages(IconMaxImageCount + 1) + "\n");
    EXPECT_FALSE(QFileInfo::exists(path("many.ico")));
}

TEST_F(IcoCli, NamesThatAreNotUtf8WorkAsTheSystemHasThem)
{
    savePicture("p.png", PatternPicture(16, 16, true));
    // Arguments as raw bytes: a Latin-1 "é" that is not UTF-8, through the shell's printf.
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // $0 is the tool's path passed after the script; printf writes the octal escape as one raw
    // byte, so the names hold bytes that are not UTF-8.
    shell.start("/bin/sh", {"-c",
                            "name=$(printf 'caf\\351') && \"$0\" ico make \"$name.ico\" p.png && "
                            "\"$0\" ico extract \"$name.ico\" 0 \"$name.png\" && "
                            "\"$0\" ico info \"$name.ico\"",
                            ORLANDA_CLI});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // Checked with stat on the native bytes, not through QString.
    for (const char* name : {"caf\xe9.ico", "caf\xe9.png"}) {
        const QByteArray native = QFile::encodeName(dir.path()) + '/' + name;
        struct stat status {};
        EXPECT_EQ(::stat(native.constData(), &status), 0) << name;
        ::unlink(native.constData()); // Qt could not remove it with the folder
    }
}

TEST_F(IcoCli, HotspotOutsideThePictureIsRefused)
{
    const QString source = savePicture("c.png", PatternPicture(32, 32, false));
    struct Case {
        const char* hotspot;
        bool accepted;
    };
    const Case cases[] = {
        {"31,31", true}, {"0,0", true}, {"50,60", false}, {"32,0", false}, {"0,32", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotspot);
        // Removed before each case, so a refused run is seen to leave no file.
        QFile::remove(path("c.cur"));
        const CliResult result =
            runCli({"make", path("c.cur"), "--cursor", "--hotspot", c.hotspot, source});
        if (c.accepted) {
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            TIconCursorList list;
            list.LoadFromFile(path("c.cur"));
            // An accepted hotspot reads back unchanged.
            EXPECT_EQ(
                QString("%1,%2").arg(list.Items(0).Hotspot().x()).arg(list.Items(0).Hotspot().y()),
                c.hotspot);
        } else {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err,
                      QString("orlanda-cli: The hotspot %1 lies outside the 32x32 picture \"%2\"; "
                              "it must lie within 0,0 and 31,31.\n")
                          .arg(c.hotspot, source));
            EXPECT_FALSE(QFileInfo::exists(path("c.cur")));
        }
    }
}

TEST_F(IcoCli, ExtractWritesTheFormatItsExtensionNames)
{
    TIconCursorList list;
    list.Add(ipk32Bit, 8, 8).SetColorBitmap(PatternPicture(8, 8, true));
    list.SaveToFile(path("one.ico"));
    // The format follows the extension, .bmp, .tif and .tga, as QImageReader detects it.
    for (const auto& [name, format] : {std::pair<const char*, QByteArray>{"one.bmp", "bmp"},
                                       {"one.tif", "tiff"},
                                       {"one.tga", "tga"}}) {
        SCOPED_TRACE(name);
        const CliResult result = runCli({"extract", path("one.ico"), "0", path(name)});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QImageReader reader(path(name));
        EXPECT_EQ(reader.format(), format);
        EXPECT_EQ(reader.read().size(), QSize(8, 8));
    }
    // An extension with no picture format fails with exit 1 and leaves no file.
    const CliResult refused = runCli({"extract", path("one.ico"), "0", path("one.txt")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith("orlanda-cli: Cannot write")) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("one.txt")));
}

// Pictures read through Qt (a PNG with more than pixels, a BMP) make the same icon as the
// plain PNG of their pixels; icons are listed and made from plain PNG without Qt Gui.
TEST_F(IcoCli, EveryPictureFormatMakesTheSameIconAndPlainOnesNeedNoQtGui)
{
    const QImage picture = PatternPicture(20, 12, false).convertToFormat(QImage::Format_ARGB32);
    QFile plain(path("plain.png"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // EncodeIconPng writes a plain PNG; noted.png carries a text chunk through Qt, and picture.bmp
    // holds the same pixels as BMP.
    plain.write(EncodeIconPng(picture));
    plain.close();
    QImage noted = picture;
    noted.setText("Comment", "a note Qt keeps");
    savePicture("noted.png", noted);
    savePicture("picture.bmp", picture);
    const auto make = [&](const QString& name) {
        const QString out = path(name + ".ico");
        // Every source makes an 8-bit, a 24-bit and a 32-bit entry with --png-from 16, so the
        // three outputs must match byte for byte.
        const CliResult result = runCli({"make", out, path(name) + ":8", path(name) + ":24",
                                         path(name), "--png-from", "16"});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QFile file(out);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray expected = make("plain.png");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(make("noted.png"), expected);
    EXPECT_EQ(make("picture.bmp"), expected);

    for (const QStringList& args : {QStringList{"info", path("plain.png.ico")},
                                    QStringList{"make", path("again.ico"), path("plain.png")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LD_DEBUG=files makes the glibc dynamic loader trace each library it loads on stderr;
        // Core showing up proves the trace works, so Gui's absence means it was never loaded.
        environment.insert("LD_DEBUG", "files");
        process.setProcessEnvironment(environment);
        process.start(ORLANDA_CLI, QStringList{"ico"} + args);
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0);
        const QByteArray loaded = process.readAllStandardError();
        EXPECT_TRUE(loaded.contains("libQt6Core")) << "no loader trace";
        EXPECT_FALSE(loaded.contains("libQt6Gui"));
    }
}

// info lists from the headers: PNG entries that only Qt decodes never load the module that
// has Qt Gui, so a tool without it lists them all the same. A damaged header chunk or damaged
// data shows its entry as unreadable, the rest listed.
TEST_F(IcoCli, InfoListsPngEntriesLeftToQtWithoutItsModule)
{
    const QImage picture = PatternPicture(20, 12, true);
    QByteArray badHeader = EncodeIconPng(picture);
    // A PNG starts with an 8-byte signature and an 8-byte chunk length and type, then IHDR's width
    // and height, 4 bytes each, so byte 24 is the bit depth.
    badHeader[8 + 8 + 8] = 3; // 3 bits a sample, which no PNG has
    struct Case {
        const char* name;
        QByteArray png;
        int exitCode;
    };
    std::vector<Case> cases = {{"damaged header chunk", badHeader, 1},
                               {"damaged pixels", PngWithDamagedPixels(EncodeIconPng(picture)), 1}};
    // Forms only Qt decodes must be listed with exit 0, with neither Qt Gui nor the other module
    // checked below loaded.
    for (const NamedPng& form : PngFormsLeftToQt(picture))
        cases.push_back({form.name, form.bytes, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path("forms.ico"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(IconWithPngEntry(c.png));
        file.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_DEBUG", "files");
        process.setProcessEnvironment(environment);
        process.start(ORLANDA_CLI, {"ico", "info", path("forms.ico")});
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QByteArray err = process.readAllStandardError();
        EXPECT_TRUE(err.contains("libQt6Core")) << "no loader trace";
        EXPECT_FALSE(err.contains("orlanda-cli-projects"));
        EXPECT_FALSE(err.contains("libQt6Gui"));
        // Readable forms list both entries; damaged ones list the first and mark the second
        // unreadable.
        if (c.exitCode == 0) {
            EXPECT_EQ(out, "forms.ico;16x16x32 bit\nforms.ico;20x12x32 bit\n");
        } else {
            EXPECT_EQ(out, "forms.ico;16x16x32 bit\nforms.ico;unreadable\n");
            EXPECT_TRUE(err.contains(("orlanda-cli: " + IconMessages::CorruptFile()).toUtf8()))
                << err.toStdString();
        }
    }
}

} // namespace

TEST_F(IcoCli, PngEntriesAreMadeListedAndExtracted)
{
    const QImage large = PatternPicture(256, 256, true);
    const QString big = savePicture("big.png", large);
    const QString mid = savePicture("mid.png", PatternPicture(48, 48, true));
    const QString small = savePicture("small.png", PatternPicture(16, 16, true));
    // pngEntries reads the image count at offset 4 of the file and marks each entry P if its data
    // starts with the PNG signature, else B.
    const auto pngEntries = [](const QString& file) {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QString kinds;
        for (int k = 0; k < U16At(bytes, 4); ++k)
            kinds += bytes.mid(BlockAt(bytes, k), 4) == "\x89PNG" ? 'P' : 'B';
        return kinds;
    };

    // By default only the 256 x 256 32-bit entry is PNG; the same picture at 24 bits stays a
    // bitmap.
    ASSERT_EQ(runCli({"make", path("default.ico"), big, mid, small + ":8", big + ":24"}).exitCode, 0);
    EXPECT_EQ(pngEntries(path("default.ico")), "PBBB");
    // --png-from 48 makes the 256 and 48 entries PNG and leaves 16 a bitmap.
    ASSERT_EQ(runCli({"make", path("from48.ico"), "--png-from", "48", big, mid, small}).exitCode, 0);
    EXPECT_EQ(pngEntries(path("from48.ico")), "PPB");

    const CliResult info = runCli({"info", path("from48.ico")});
    EXPECT_EQ(info.out, "from48.ico;256x256x32 bit\nfrom48.ico;48x48x32 bit\nfrom48.ico;16x16x32 bit\n");
    ASSERT_EQ(runCli({"extract", path("from48.ico"), "0", path("back.png")}).exitCode, 0);
    // A PNG entry extracts back to exactly the source pixels.
    EXPECT_EQ(QImage(path("back.png")).convertToFormat(QImage::Format_ARGB32), large);

    // Zero, a word and a negative number are all usage errors, exit 2.
    for (const char* bad : {"0", "x", "-5"}) {
        const CliResult result = runCli({"make", path("u.ico"), "--png-from", bad, big});
        EXPECT_EQ(result.exitCode, 2) << bad;
        EXPECT_TRUE(result.err.contains("--png-from takes a size of at least 1")) << bad;
    }
    EXPECT_FALSE(QFileInfo::exists(path("u.ico")));
}
