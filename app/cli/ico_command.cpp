// orlanda-cli ico: lists, extracts and makes icon and cursor files with the icon file layer,
// without Qt Gui; pictures Qt must read or write go through the module that has it.
#include "app/cli/cli_command.h"
#include "app/cli/cli_files.h"
#include "app/cli/project_commands.h"
#include "export/icon_exception.h"
#include "export/icon_file_format.h"
#include "export/icon_file_io.h"
#include "export/icon_messages.h"
#include "export/icon_nearest_colors.h"
#include "export/icon_png_codec.h"
#include "platform/system/regular_file.h"

#include <QFileInfo>
#include <QPoint>
#include <QRect>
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

// Listed from the headers alone (and PNG data inflated, never decoded), so no entry waits on
// Qt Gui.
int runInfo(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 1)
        return usage(err, QStringLiteral("info takes one file"));
    const TIconFileFormats file = ReadIconFileFormats(ReadIconFile(args[0], IconMaxFileSize));
    // A damaged entry does not hide the good ones: the damage is printed once the good
    // entries have been listed.
    if (file.entries.empty() && !file.damage.isEmpty())
        throw EIconException(file.damage);
    // One line for each record, in file order, so that line INDEX is what extract INDEX takes.
    const QString name = QFileInfo(args[0]).fileName();
    auto listed = file.entries.cbegin();
    for (int position = 0; position < file.count; ++position) {
        out << name << ';';
        if (listed == file.entries.cend() || listed->position != position) {
            out << "unreadable\n";
            continue;
        }
        const TIconEntryFormat& entry = *listed++;
        out << IconFormatText(entry.kind, entry.width, entry.height);
        if (file.cursor)
            out << ";hotspot " << entry.record.PlanesOrHotspotX << ','
                << entry.record.BitCountOrHotspotY;
        out << '\n';
    }
    if (file.damage.isEmpty())
        return 0;
    out.flush();
    PrintError(err, file.damage);
    return 1;
}

int runExtract(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList words = args;
    const bool mask = words.removeAll(QStringLiteral("--mask")) > 0;
    if (words.size() != 3)
        return usage(err, QStringLiteral("extract takes FILE INDEX OUT.EXT"));
    bool isNumber = false;
    const int index = words[1].toInt(&isNumber);
    if (!isNumber)
        return usage(err, QStringLiteral("INDEX must be a number"));
    // Only PNG and BMP are written without the image plugins.
    const QString suffix = QFileInfo(words[2]).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("bmp"))
        AllowImagePlugins();
    return CliGuiModule().extractIconImage(words[0], index, words[2], mask, out, err);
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

// Pictures are read whole, from regular files only, before they are decoded.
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

// Plain PNG files are decoded here; every other picture by Qt, in the module.
TIconRgbaPicture readPicture(const QString& fileName)
{
    const FileReadResult file = ReadRegularFile(fileName, kMaxPictureFileBytes);
    if (file.failure)
        throw EIconFileError(
            QStringLiteral("Cannot read picture \"%1\". %2").arg(fileName, file.failure->reason));
    if (std::optional<TIconRgbaPicture> plain = DecodePlainPngPixels(file.bytes))
        return std::move(*plain);
    const QByteArray format = builtInFormatOf(file.bytes);
    if (format.isEmpty())
        AllowImagePlugins();
    QString failure;
    std::optional<TIconRgbaPicture> picture =
        CliGuiModule().readPicture(file.bytes, format, true, failure);
    if (!picture)
        throw EIconFileError(
            QStringLiteral("Cannot read picture \"%1\". %2").arg(fileName, failure));
    return std::move(*picture);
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

    std::vector<TIconDirEntry> records;
    std::vector<QByteArray> blocks;
    for (const PictureArgument& argument : pictures) {
        TIconRgbaPicture picture = readPicture(argument.fileName);
        // A hotspot outside the image would be kept as 0,0 without a word.
        if (hasHotspot && !QRect(0, 0, picture.width, picture.height).contains(hotspot))
            throw EIconFileError(
                QStringLiteral("The hotspot %1,%2 lies outside the %3x%4 picture \"%5\"; it "
                               "must lie within 0,0 and %6,%7.")
                    .arg(hotspot.x())
                    .arg(hotspot.y())
                    .arg(picture.width)
                    .arg(picture.height)
                    .arg(argument.fileName)
                    .arg(picture.width - 1)
                    .arg(picture.height - 1));
        if (picture.width < 2 || picture.width > IconMaxSide || picture.height < 2 ||
            picture.height > IconMaxSide)
            throw EIconException(IconMessages::InvalidSize(picture.width, picture.height));
        const TIconImageBits bits = IconBitsOfPicture(
            std::move(picture),
            argument.depth == 32 ? ipk32Bit : argument.depth == 24 ? ipk24Bit : ipk8Bit);
        TIconDirEntry record = IconNewRecord(bits.kind, bits.width, bits.height);
        const bool png =
            bits.kind == ipk32Bit && std::max(bits.width, bits.height) >= pngFrom;
        if (hasHotspot) {
            record.PlanesOrHotspotX = static_cast<std::uint16_t>(hotspot.x());
            record.BitCountOrHotspotY = static_cast<std::uint16_t>(hotspot.y());
        } else if (png && !cursor) {
            // A PNG entry of an icon names its depth, as other writers do.
            record.PlanesOrHotspotX = 1;
            record.BitCountOrHotspotY = 32;
        }
        blocks.push_back(png ? EncodeIconPngBlock(bits) : EncodeIconBitmap(bits));
        if (blocks.back().isEmpty())
            throw EIconException(IconMessages::CorruptFile());
        records.push_back(record);
    }
    WriteIconFileAtomically(output, IconFileBytes(cursor, records, blocks));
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
