// Pillow reads the bitmaps we write, and we read the bitmaps Pillow writes.
#include "platform/imaging/bmp_codec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The interpreter is taken from a fixed path. If it or the Pillow module is missing, both tests
// skip.
const char* kPython = "/usr/bin/python3";

bool havePillow()
{
    // Exit code 0 means the import succeeded.
    return QProcess::execute(kPython, {"-c", "import PIL"}) == 0;
}

QByteArray runPython(const QString& script, const QString& dir)
{
    QProcess process;
    // Running in the temporary directory lets the scripts use bare file names.
    process.setWorkingDirectory(dir);
    process.start(kPython, {"-c", script});
    process.waitForFinished(60000);
    // A failing script is recorded as a test failure with its error output, and whatever it
    // printed is still returned.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

} // namespace

TEST(BmpInterop, PillowReadsOurBitmaps)
{
    if (!QFile::exists(kPython) || !havePillow())
        GTEST_SKIP() << "Debian's python3 with python3-pil is not installed";
    QTemporaryDir dir;
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    image.setPixel(2, 0, qRgba(200, 100, 50, 255));
    for (const auto& [name, bytes] :
         {std::pair{"32.bmp", encodeBmp32(image)}, std::pair{"24.bmp", encodeBmpOpaque(image)}}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Pillow converts each file to RGB and prints its size and pixels (2,0) and (0,1). These must
    // show the one changed pixel and the fill colour, for both the 32-bit and the 24-bit writer.
    const QByteArray output = runPython("from PIL import Image\n"
                                        "for n in ('32.bmp','24.bmp'):\n"
                                        "  im=Image.open(n).convert('RGB'); print(im.size, "
                                        "im.getpixel((2,0)), im.getpixel((0,1)))\n",
                                        dir.path());
    EXPECT_EQ(output, "(3, 2) (200, 100, 50) (10, 20, 30)\n(3, 2) (200, 100, 50) (10, 20, 30)\n");
}

TEST(BmpInterop, ReadsBitmapsPillowWrites)
{
    if (!QFile::exists(kPython) || !havePillow())
        GTEST_SKIP() << "Debian's python3 with python3-pil is not installed";
    // Each output line holds a mode name, then the 15 pixels as Pillow itself reads them back, row
    // by row. Since the 1-bit and palette modes change the colours, the decoder is compared with
    // Pillow's reading, not with the source.
    QTemporaryDir dir;
    // Pillow writes 1-bit, 8-bit palette and grey, and 24-bit files; it reports each
    // pixel as RGB for comparison.
    const QByteArray output =
        runPython("from PIL import Image\n"
                  "src=Image.new('RGB',(5,3))\n"
                  "for y in range(3):\n"
                  "  for x in range(5): src.putpixel((x,y),(x*60,y*100,(x+y)*30))\n"
                  "for mode in ('1','L','P','RGB'):\n"
                  "  im=src.convert(mode); im.save(mode+'.bmp')\n"
                  "  rgb=Image.open(mode+'.bmp').convert('RGB')\n"
                  "  print(mode,' '.join('%d,%d,%d'%rgb.getpixel((x,y)) for y in range(3) for x in "
                  "range(5)))\n",
                  dir.path());
    const QList<QByteArray> lines = output.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4);
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.split(' ');
        SCOPED_TRACE(words[0].toStdString());
        // The line's first word, the mode name, also names the file.
        QFile file(dir.filePath(QString::fromLatin1(words[0]) + ".bmp"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QImage image = decodeBmp(file.readAll());
        ASSERT_EQ(image.size(), QSize(5, 3));
        for (int i = 0; i < 15; ++i) {
            const QList<QByteArray> rgb = words[i + 1].split(',');
            // Pixel i is at column i % 5 and row i / 5, matching the script's rows-outer order.
            const QRgb pixel = image.pixel(i % 5, i / 5);
            EXPECT_EQ(pixel, qRgb(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt())) << "pixel " << i;
        }
    }
}
