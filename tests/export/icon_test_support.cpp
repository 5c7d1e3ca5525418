/*
 * Helpers shared by the icon tests: they build pattern pictures and crafted icon and PNG bytes,
 * turn load errors into messages, and run outside programs with time limits so other decoders can
 * check written files. The tool lookups return an empty string when nothing usable is found, which
 * callers treat as a reason to skip, and PythonWithPillow probes only once per process and keeps
 * its answer.
 */
#include "tests/export/icon_test_support.h"
#include "tests/support/png_crc.h"

#include <QBuffer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QImage PatternPicture(int width, int height, bool withAlpha)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha varies with both coordinates, e.g. x=1, y=2 gives (7 + 26) % 256 = 33; without
            // alpha every pixel is opaque.
            const int alpha = withAlpha ? (x * 7 + y * 13) % 256 : 255;
            // Red and green scale the position into 0..255 (x=15 of width 16 gives 15*255/16 =
            // 239), and blue is the low byte of x XOR y.
            picture.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, (x ^ y) & 255, alpha));
        }
    }
    return picture;
}

QString LoadBytes(TIconCursorList& list, const QByteArray& bytes)
{
    try {
        list.LoadFromBuffer(bytes);
    } catch (const EIconException& error) {
        // Only EIconException becomes a message; any other exception leaves the helper, and
        // success returns an empty string.
        return error.Message();
    }
    return {};
}

int RunProgram(const QString& program, const QStringList& args, QByteArray* out, QByteArray* err)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(30000))
        return -1;
    // Closing the child's input lets a program that reads stdin see its end instead of waiting out
    // the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        // After two minutes the child is killed and reaped, and the caller sees -1 as for a failed
        // start.
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    // A crash also yields -1, so -1 covers failing to start, timing out and crashing alike.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString PythonWithPillow()
{
    // Debian's interpreter is the one that sees python3-pil; another may come first on PATH.
    static const QString found = [] {
        // The lambda runs once per process; the first candidate that exits 0 after importing
        // PIL.IcoImagePlugin is kept, otherwise the cached result is empty.
        for (const QString& candidate :
             {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
            if (!candidate.isEmpty() && QFileInfo(candidate).isExecutable() &&
                RunProgram(candidate, {"-c", "import PIL.IcoImagePlugin"}) == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

QString ToolPath(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

QString ImageMagickConvert()
{
    // Debian's own binary first: a wrapper of the same name may come first on PATH.
    for (const QString& candidate :
         {QStringLiteral("/usr/bin/convert-im6.q16"), QStringLiteral("/usr/bin/convert")}) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    // Reached only when neither fixed path is executable; an empty result means no convert was
    // found.
    return QStandardPaths::findExecutable("convert");
}

QByteArray IconWithPngEntry(const QByteArray& png)
{
    TIconImageBits bitmap;
    bitmap.width = bitmap.height = 16;
    bitmap.pixels = QList<IconArgb>(16 * 16, IconRgba(10, 20, 30));
    bitmap.mask = IconMaskFromAlpha(bitmap.pixels.constData(), 16, 16);
    // The first block is an encoded 16x16 bitmap of one solid colour with its mask taken from
    // alpha; the second record's block is the given PNG bytes unchanged.
    return IconFileBytes(false, {IconNewRecord(ipk32Bit, 16, 16), IconNewRecord(ipk32Bit, 0, 0)},
                         {EncodeIconBitmap(bitmap), png});
}

QByteArray PngWithDamagedPixels(const QByteArray& png)
{
    QByteArray damaged = png;
    const qsizetype idat = damaged.indexOf("IDAT");
    const quint32 length = qFromBigEndian<quint32>(damaged.constData() + idat - 4);
    // The IDAT type sits at idat, with its big-endian length four bytes before it and its data
    // four bytes after it, so idat + 10 is the seventh data byte, which the XOR alters.
    damaged[idat + 10] = char(damaged[idat + 10] ^ 0x5A);
    // The CRC covers the type and data, 4 + length bytes from idat, and is stored right after the
    // data, so recomputing it leaves only the compressed content changed.
    qToBigEndian<quint32>(PngCrc(damaged.mid(idat, 4 + length)), damaged.data() + idat + 4 + length);
    return damaged;
}

std::vector<NamedPng> PngFormsLeftToQt(const QImage& picture)
{
    const auto png = [](const QImage& image) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // EXPECT_TRUE records a failed save but goes on, returning whatever the buffer holds.
        EXPECT_TRUE(image.save(&buffer, "PNG"));
        return buffer.data();
    };
    QImage noted = picture.convertToFormat(QImage::Format_ARGB32);
    // Qt writes the text as a PNG text chunk beside the pixels.
    noted.setText("Comment", "kept by Qt");
    return {{"paletted", png(picture.convertToFormat(QImage::Format_Indexed8))},
            {"grey", png(picture.convertToFormat(QImage::Format_Grayscale8))},
            {"16 bits a sample", png(picture.convertToFormat(QImage::Format_RGBA64))},
            {"with a note", png(noted)}};
}
