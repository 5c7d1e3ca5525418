// orlanda-cli ico: lists, extracts and makes icon and cursor files with the icon list.
#include "app/cli/cli_command.h"
#include "app/cli/cli_files.h"
#include "export/icon_color_reduction.h"
#include "export/icon_exception.h"
#include "export/icon_list.h"
#include "export/icon_messages.h"
#include "export/icon_png.h"
#include "platform/system/regular_file.h"
#include "resources/palette_tables.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

namespace {

constexpr int usageError = 2;

int usage(QTextStream& err, const QString& problem)
{
    PrintError(err, QStringLiteral("ico: ") + problem);
    err << "usage: orlanda-cli ico info FILE\n"
        << "       orlanda-cli ico extract FILE INDEX OUT.EXT [--mask]\n"
        << "       orlanda-cli ico make OUT [--cursor] [--hotspot X,Y] [--png-from SIZE] "
           "PICTURE[:DEPTH]...\n"
        << "         (32-bit images of at least SIZE pixels a side are written as PNG; "
           "default 256)\n";
    return usageError;
}

// The format column of the icon import dialog: 32x32x256 colors, 48x48x32 bit.
QString formatText(const TIconCursorImage& image)
{
    const QString size = QStringLiteral("%1x%2x").arg(image.Width()).arg(image.Height());
    switch (image.PixelKind()) {
    case ipk8BitGray:
        return size + QStringLiteral("8 bitGray");
    case ipk24Bit:
        return size + QStringLiteral("24 bit");
    case ipk32Bit:
        return size + QStringLiteral("32 bit");
    default:
        return size + QStringLiteral("%1 colors").arg(image.ColorCount());
    }
}

// A damaged entry does not hide the good ones: the list keeps what loaded and raises the
// collected message, which is printed once the good entries have been used.
QString loadKeepingGoodEntries(TIconCursorList& list, const QString& fileName)
{
    try {
        list.LoadFromFile(fileName);
    } catch (const EIconException& error) {
        if (list.Count() == 0)
            throw;
        return error.Message();
    }
    return {};
}

int runInfo(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 1)
        return usage(err, QStringLiteral("info takes one file"));
    TIconCursorList list;
    const QString damage = loadKeepingGoodEntries(list, args[0]);
    const QString name = QFileInfo(args[0]).fileName();
    for (int i = 0; i < list.Count(); ++i) {
        const TIconCursorImage& image = list.Items(i);
        out << name << ';' << formatText(image);
        if (list.Kind() == ickCursor)
            out << ";hotspot " << image.Hotspot().x() << ',' << image.Hotspot().y();
        out << '\n';
    }
    if (damage.isEmpty())
        return 0;
    out.flush();
    PrintError(err, damage);
    return 1;
}

int runExtract(const QStringList& args, QTextStream&, QTextStream& err)
{
    QStringList words = args;
    const bool mask = words.removeAll(QStringLiteral("--mask")) > 0;
    if (words.size() != 3)
        return usage(err, QStringLiteral("extract takes FILE INDEX OUT.EXT"));
    bool isNumber = false;
    const int index = words[1].toInt(&isNumber);
    if (!isNumber)
        return usage(err, QStringLiteral("INDEX must be a number"));
    CheckPictureFileName(words[2]);
    TIconCursorList list;
    // INDEX counts the entries that loaded, as info lists them.
    const QString damage = loadKeepingGoodEntries(list, words[0]);
    if (!damage.isEmpty())
        PrintWarning(err, damage);
    const TIconCursorImage& image = list.Items(index);
    WritePictureAtomically(mask ? image.MaskBitmap() : image.ToImage(), words[2]);
    return 0;
}

struct PictureArgument {
    QString fileName;
    int depth = 32;
};

// "name.png:8" picks a depth; a colon not followed by a depth belongs to the file name.
PictureArgument parsePicture(const QString& word)
{
    static const QRegularExpression depthSuffix(QStringLiteral("^(.*):(\\d+)$"));
    const QRegularExpressionMatch match = depthSuffix.match(word);
    if (match.hasMatch())
        return {match.captured(1), match.captured(2).toInt()};
    return {word, 32};
}

// Pictures are read whole, from regular files only, before Qt decodes them.
constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;

// PNG and BMP are read by Qt itself; naming the format and turning off detection spares
// loading every image plugin to ask it, which costs more than reading a small picture.
QByteArray builtInFormatOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("BM"))
        return "bmp";
    return {};
}

QImage readPicture(const QString& fileName)
{
    const FileReadResult file = ReadRegularFile(fileName, kMaxPictureFileBytes);
    if (file.failure)
        throw EIconFileError(
            QStringLiteral("Cannot read picture \"%1\". %2").arg(fileName, file.failure->reason));
    if (std::optional<QImage> plain = DecodePlainPng(file.bytes))
        return *plain;
    QBuffer buffer;
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = builtInFormatOf(file.bytes);
    if (!format.isEmpty()) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    } else {
        AllowImagePlugins();
    }
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        throw EIconFileError(
            QStringLiteral("Cannot read picture \"%1\". %2").arg(fileName, reader.errorString()));
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// Pixels with alpha 0 become mask pixels; under them the colour bits are black, so that
// programs that draw with the mask alone see through them too.
void fillImage(TIconCursorImage& image, const QImage& picture, int depth)
{
    QImage mask(picture.size(), QImage::Format_Mono);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mask.fill(0);
    QImage color = picture;
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* maskRow = mask.scanLine(y); // one bit a pixel, the leftmost in the high bit
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) == 0) {
                maskRow[x >> 3] |= uchar(0x80 >> (x & 7));
                // Only then is the picture copied.
                if (depth != 32)
                    reinterpret_cast<QRgb*>(color.scanLine(y))[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    if (depth == 8)
        color = ReduceToPalette(color, PaletteTable(QStringLiteral("ICOCOLORTABLE256")));
    image.SetColorBitmap(color);
    image.SetMaskBitmap(mask);
}

int runMake(const QStringList& args, QTextStream&, QTextStream& err)
{
    QString output;
    bool cursor = false;
    bool hasHotspot = false;
    QPoint hotspot;
    QList<PictureArgument> pictures;
    int pngFrom = IconDefaultPngFromSize;
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--cursor")) {
            cursor = true;
        } else if (word == QLatin1String("--png-from")) {
            bool isNumber = false;
            pngFrom = i + 1 < args.size() ? args[i + 1].toInt(&isNumber) : 0;
            if (!isNumber || pngFrom < 1)
                return usage(err, QStringLiteral("--png-from takes a size of at least 1"));
            ++i;
        } else if (word == QLatin1String("--hotspot")) {
            static const QRegularExpression point(QStringLiteral("^(\\d+),(\\d+)$"));
            const QRegularExpressionMatch match =
                i + 1 < args.size() ? point.match(args[i + 1]) : QRegularExpressionMatch();
            if (!match.hasMatch())
                return usage(err, QStringLiteral("--hotspot takes X,Y"));
            hotspot = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
            hasHotspot = true;
            ++i;
        } else if (output.isEmpty()) {
            output = word;
        } else {
            pictures.append(parsePicture(word));
        }
    }
    if (output.isEmpty() || pictures.isEmpty())
        return usage(err, QStringLiteral("make takes OUT and at least one PICTURE"));
    if (hasHotspot && !cursor)
        return usage(err, QStringLiteral("--hotspot needs --cursor"));
    for (const PictureArgument& picture : pictures) {
        if (picture.depth != 32 && picture.depth != 24 && picture.depth != 8)
            return usage(err, QStringLiteral("DEPTH must be 32, 24 or 8"));
    }
    // Refused before any picture is read: a list this long could never be written.
    if (pictures.size() > IconMaxImageCount)
        throw EIconException(IconMessages::TooManyImages(int(pictures.size())));

    TIconCursorList list;
    list.SetKind(cursor ? ickCursor : ickIcon);
    list.SetPngFromSize(pngFrom);
    for (const PictureArgument& argument : pictures) {
        const QImage picture = readPicture(argument.fileName);
        const int kind = argument.depth == 32   ? ipk32Bit
                         : argument.depth == 24 ? ipk24Bit
                                                : ipk8Bit;
        // The list would keep 0,0 for a hotspot outside the image without a word.
        if (hasHotspot && !QRect(QPoint(0, 0), picture.size()).contains(hotspot))
            throw EIconFileError(
                QStringLiteral("The hotspot %1,%2 lies outside the %3x%4 picture \"%5\"; it "
                               "must lie within 0,0 and %6,%7.")
                    .arg(hotspot.x())
                    .arg(hotspot.y())
                    .arg(picture.width())
                    .arg(picture.height())
                    .arg(argument.fileName)
                    .arg(picture.width() - 1)
                    .arg(picture.height() - 1));
        TIconCursorImage& image = list.Add(kind, picture.width(), picture.height());
        fillImage(image, picture, argument.depth);
        if (hasHotspot)
            image.SetHotspot(hotspot.x(), hotspot.y());
    }
    list.SaveToFile(output);
    return 0;
}

} // namespace

int runIcoCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty())
        return usage(err, QStringLiteral("missing subcommand"));
    const QString& sub = args.front();
    try {
        if (sub == QLatin1String("info"))
            return runInfo(args.mid(1), out, err);
        if (sub == QLatin1String("extract"))
            return runExtract(args.mid(1), out, err);
        if (sub == QLatin1String("make"))
            return runMake(args.mid(1), out, err);
    } catch (const OrlandaError& error) {
        // A bad icon and a bad disk alike.
        out.flush();
        PrintError(err, error.message());
        return 1;
    }
    return usage(err, QStringLiteral("unknown subcommand '%1'").arg(sub));
}

// The files make or extract may write; info writes none. Every word of make but an
// option counts, pictures too: a batch then never reads a picture while another command
// writes it, whatever options make learns.
QStringList icoOutputs(const QStringList& args)
{
    const QString sub = args.value(0);
    QStringList words = args.mid(1);
    if (sub == QLatin1String("extract")) {
        words.removeAll(QStringLiteral("--mask"));
        return words.size() == 3 ? QStringList{words[2]} : QStringList{};
    }
    QStringList files;
    if (sub == QLatin1String("make")) {
        for (int i = 0; i < words.size(); ++i) {
            if (words[i] == QLatin1String("--hotspot") || words[i] == QLatin1String("--png-from"))
                ++i;
            else if (!words[i].startsWith(QLatin1String("--")))
                files.append(parsePicture(words[i]).fileName);
        }
    }
    return files;
}
