/*
 * Turns the bytes of a picture file into a QImage and lists the readable types for the open
 * dialog. DecodePicture clamps the bounds and refuses empty and oversized files. It then tries the
 * BMP codec, Qt's readers chosen by content, and GraphicsMagick with a coder chosen by content or
 * else by extension, in that order. Each reader checks the picture size against the bounds before
 * decoding where it can, and again after. Every refusal is a PictureReadError that names the file.
 */
#include "platform/imaging/picture_reader.h"

#include "platform/imaging/bmp_codec.h"
#include "platform/imaging/magick_module.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// What GraphicsMagick may decode, by extension. Naming the coder keeps GraphicsMagick from
// guessing (".rgb" would otherwise be raw samples) and from reaching any of its other coders.
struct MagickType {
    const char* extension;
    const char* coder;
};

// magickCoderFor looks entries up by lowercased extension, and IsReadablePictureExtension counts
// every extension here as readable.
constexpr MagickType kMagickTypes[] = {
    {"pcx", "PCX"}, {"pcc", "PCX"},  {"scr", "PCX"},  {"dcx", "DCX"}, {"sgi", "SGI"},
    {"rgb", "SGI"}, {"rgba", "SGI"}, {"bw", "SGI"},   {"pcd", "PCD"}, {"wmf", "WMF"},
    {"rpf", "RLA"}, {"rla", "RLA"},  {"tga", "TGA"},  {"ppm", "PNM"}, {"pgm", "PNM"},
    {"pbm", "PNM"}, {"pnm", "PNM"},  {"bmp", "BMP"},  {"dib", "BMP"}, {"rle", "BMP"},
};

const char* magickCoderFor(const QString& extension)
{
    const QByteArray ext = extension.toLower().toLatin1();
    for (const MagickType& type : kMagickTypes) {
        if (ext == type.extension)
            return type.coder;
    }
    return nullptr;
}

// The coder a file's first bytes name, for files whose extension says nothing we know.
const char* magickCoderFromContent(const QByteArray& bytes)
{
    // Past the end a byte reads as 0xFF, which fails every test below, so a short file names no
    // coder.
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : 0xFFu; };
    if (byte(0) == 0x0A && byte(1) <= 5 && byte(2) <= 1)
        return "PCX";
    if (byte(0) == 0x01 && byte(1) == 0xDA)
        return "SGI";
    // The size test keeps the seven bytes at 0x800 inside the file.
    if (bytes.size() > 0x807 && bytes.mid(0x800, 7) == "PCD_IPI")
        return "PCD";
    if (byte(0) == 0xD7 && byte(1) == 0xCD && byte(2) == 0xC6 && byte(3) == 0x9A)
        return "WMF";
    return nullptr;
}

// Formats named in the dialog that no library here reads, so the refusal can say which.
bool knownButUnreadable(const QString& extension)
{
    static const QStringList kUnreadable = {"ani", "emf", "psd", "pdd", "psp", "pic", "cel"};
    return kUnreadable.contains(extension.toLower());
}

QString quoted(const QString& fileName)
{
    return QStringLiteral("\"%1\"").arg(fileName);
}

[[noreturn]] void refuseSize(const QString& fileName, qint64 width, qint64 height,
                             const PictureBounds& bounds)
{
    throw PictureReadError(
        QStringLiteral("The picture %1 is too large (%2 x %3 pixels): a picture can have at "
                       "most %4 pixels on a side and %5 pixels in all.")
            .arg(quoted(fileName))
            .arg(width)
            .arg(height)
            .arg(bounds.maxSide)
            .arg(bounds.maxPixels));
}

[[noreturn]] void refuseDamaged(const QString& fileName, const QString& reason)
{
    throw PictureReadError(
        QStringLiteral("Cannot read the picture %1: %2").arg(quoted(fileName), reason));
}

// Zero or negative sides never fit, and the product is taken in qint64.
bool fits(qint64 width, qint64 height, const PictureBounds& bounds)
{
    return width > 0 && height > 0 && width <= bounds.maxSide && height <= bounds.maxSide &&
           width * height <= bounds.maxPixels;
}

// The caller's bounds can narrow the widest PictureBounds but never widen them, and they never
// fall below 1.
PictureBounds clamped(const PictureBounds& asked)
{
    const PictureBounds widest;
    return {std::clamp(asked.maxSide, 1, widest.maxSide),
            std::clamp(asked.maxPixels, qint64(1), widest.maxPixels)};
}

// A 32-bit BMP whose fourth bytes are all zero was written without alpha; shown as it is it
// would be invisible.
QImage opaqueWhenAlphaUnused(QImage image)
{
    // Pictures decoded without alpha are returned unchanged, so only 32-bit BMPs, which come back
    // as ARGB32, are scanned.
    if (!image.hasAlphaChannel())
        return image;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return image;
        }
    }
    // Going through RGB32 turns every alpha to 255; converting back keeps the format ARGB32.
    QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    return opaque.convertToFormat(QImage::Format_ARGB32);
}

std::optional<QImage> readWithOurBmpCodec(const QByteArray& bytes, const QString& fileName,
                                          const PictureBounds& bounds)
{
    if (!bytes.startsWith("BM"))
        return std::nullopt;
    try {
        // The bounds become the codec's limits, so an oversized BMP is refused here and then tried
        // by Qt.
        return opaqueWhenAlphaUnused(decodeBmp(bytes, BmpLimits{bounds.maxSide, bounds.maxPixels}));
    } catch (const BmpError&) {
        // Past the bounds, compressed or of a kind the codec leaves to Qt: Qt's reader
        // decides, with its own size check below.
        Q_UNUSED(fileName);
        return std::nullopt;
    }
}

QImage readWithQt(const QByteArray& bytes, const QByteArray& format, const QString& fileName,
                  const PictureBounds& bounds)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Qt's own guard for formats whose size is only known while decoding.
    reader.setAllocationLimit(int(std::min<qint64>(bounds.maxPixels * 4 / (1 << 20) + 1, 1 << 20)));
    // size() reads only the header. An invalid size means it is not known yet, and the check after
    // read covers that case.
    const QSize size = reader.size();
    if (size.isValid() && !fits(size.width(), size.height(), bounds))
        refuseSize(fileName, size.width(), size.height(), bounds);
    QImage image = reader.read();
    if (image.isNull())
        refuseDamaged(fileName, reader.errorString());
    if (!fits(image.width(), image.height(), bounds))
        refuseSize(fileName, image.width(), image.height(), bounds);
    return image;
}

// "Magick: Improper image header () reported by coders/pcx.c:427 (ReadPCXImage)" says
// "Improper image header." to a user.
QString magickReason(const char* what)
{
    // Keeps only the message itself: it drops the prefix, everything from the source location on
    // and any empty parentheses, then ends the text with a full stop.
    QString text = QString::fromLocal8Bit(what);
    text.remove(QStringLiteral("Magick: "));
    const qsizetype at = text.indexOf(QStringLiteral(" reported by"));
    if (at >= 0)
        text.truncate(at);
    text.remove(QStringLiteral(" ()"));
    text = text.trimmed();
    if (text.isEmpty())
        return QStringLiteral("the file is damaged.");
    return text.endsWith('.') ? text : text + '.';
}

QImage readWithGraphicsMagick(const QByteArray& bytes, const char* coder, const QString& fileName,
                              const PictureBounds& bounds)
{
    QString problem;
    // The module is loaded only now, at the first picture that needs it.
    const MagickModule* magick = LoadMagickModule(problem);
    if (!magick)
        refuseDamaged(fileName, problem);
    // refuseDamaged never returns, so the second call runs only for statuses other than
    // MagickInvalid; only MagickFailed texts are rewritten by magickReason.
    auto refuse = [&](int status, const char* error) {
        if (status == MagickInvalid)
            refuseDamaged(fileName, QStringLiteral("the file is damaged."));
        refuseDamaged(fileName, status == MagickFailed ? magickReason(error)
                                                       : QString::fromLocal8Bit(error));
    };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    char error[1024] = {};
    unsigned long width = 0, height = 0;
    // The ping reads the size without decoding, so an oversized picture is refused before the
    // decode allocates it.
    if (const int status =
            magick->ping(data, size_t(bytes.size()), coder, &width, &height, error, sizeof error))
        refuse(status, error);
    if (!fits(width, height, bounds))
        refuseSize(fileName, width, height, bounds);

    int matte = 0;
    unsigned char* pixels = nullptr;
    const int status = magick->decode(data, size_t(bytes.size()), coder, &width, &height, &matte,
                                      &pixels, error, sizeof error);
    // Ownership is taken before the status is checked, so the buffer is freed on every path,
    // throws included.
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(pixels, &std::free);
    if (status)
        refuse(status, error);
    // If the decoded size leaves the bounds after the pinged size fitted, the file is treated as
    // damaged, not as too large.
    if (!fits(width, height, bounds))
        refuseDamaged(fileName, QStringLiteral("the file is damaged."));
    QImage picture(int(width), int(height), QImage::Format_ARGB32);
    if (picture.isNull())
        refuseDamaged(fileName, QStringLiteral("there is not enough memory."));
    // Format_ARGB32 lies in memory as B, G, R, A on the little-endian machines we build for.
    for (int y = 0; y < int(height); ++y)
        std::memcpy(picture.scanLine(y), pixels + size_t(width) * 4 * size_t(y), size_t(width) * 4);
    // Without a matte channel, every pixel is forced opaque, whatever its fourth byte held.
    if (!matte) {
        for (int y = 0; y < int(height); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < int(width); ++x)
                line[x] |= 0xFF000000u;
        }
    }
    return picture;
}

} // namespace

QImage DecodePicture(const QByteArray& bytes, const QString& fileName, const PictureBounds& asked)
{
    // The bounds are clamped first, so every reader below works within the widest bounds.
    const PictureBounds bounds = clamped(asked);
    const QString extension = QFileInfo(fileName).suffix();
    if (bytes.isEmpty())
        refuseDamaged(fileName, QStringLiteral("the file is empty."));
    // The limit shown in MiB is kMaxPictureFileBytes shifted down by 20 bits.
    if (bytes.size() > kMaxPictureFileBytes)
        throw PictureReadError(QStringLiteral("The picture %1 is too large: a picture file can "
                                              "have at most %2 MiB.")
                                   .arg(quoted(fileName))
                                   .arg(kMaxPictureFileBytes >> 20));

    // Any BMP the codec cannot or will not read falls through to Qt and then GraphicsMagick.
    if (const auto bmp = readWithOurBmpCodec(bytes, fileName, bounds))
        return *bmp;

    QBuffer probe;
    probe.setData(bytes);
    probe.open(QIODevice::ReadOnly);
    // Qt names the format from the content, not from the extension.
    const QByteArray qtFormat = QImageReader::imageFormat(&probe);
    // A coder recognised from the content takes precedence over the extension.
    const char* coder = magickCoderFromContent(bytes);
    if (!coder)
        coder = magickCoderFor(extension);
    // A failure in Qt is final, except when GraphicsMagick's Targa coder can try the same bytes.
    if (!qtFormat.isEmpty()) {
        try {
            return readWithQt(bytes, qtFormat, fileName, bounds);
        } catch (const PictureReadError&) {
            // Qt's Targa reader knows fewer kinds than GraphicsMagick's; let it try too.
            if (!coder || qstrcmp(coder, "TGA") != 0)
                throw;
        }
    }
    if (coder)
        return readWithGraphicsMagick(bytes, coder, fileName, bounds);
    // The refusal names the format only for extensions listed in knownButUnreadable.
    if (knownButUnreadable(extension))
        throw PictureReadError(QStringLiteral("Cannot read the picture %1: %2 pictures are not "
                                              "supported.")
                                   .arg(quoted(fileName), extension.toUpper()));
    throw PictureReadError(QStringLiteral("Cannot read the picture %1: it is not a picture in "
                                          "a supported format.")
                               .arg(quoted(fileName)));
}

const QList<PictureFilterEntry>& PictureOpenFilterEntries()
{
    // The list is built once on first use, and the reference returned stays valid for the life of
    // the program.
    static const QList<PictureFilterEntry> entries = [] {
        QList<PictureFilterEntry> list = {
            {QStringLiteral("Bitmaps"), {"*.bmp"}},
            {QStringLiteral("PCX Image"), {"*.pcx"}},
            {QStringLiteral("ANI Image"), {"*.ani"}},
            {QStringLiteral("Targa"), {"*.tga"}},
            {QStringLiteral("JPEG Image File (jpg)"), {"*.jpg"}},
            {QStringLiteral("JPEG Image File (jpeg)"), {"*.jpeg"}},
            {QStringLiteral("Bitmaps"), {"*.bmp", "*.dib", "*.rle"}},
            {QStringLiteral("Icons"), {"*.ico"}},
            {QStringLiteral("Enhanced Metafiles"), {"*.emf"}},
            {QStringLiteral("Metafiles"), {"*.wmf"}},
            {QStringLiteral("Adobe Photoshop"), {"*.psd", "*.pdd"}},
            {QStringLiteral("PaintShop Pro"), {"*.psp"}},
            {QStringLiteral("Kodak Photo CD"), {"*.pcd"}},
            {QStringLiteral("Autodesk (pic, cel)"), {"*.pic", "*.cel"}},
            {QStringLiteral("Portable network graph. (png)"), {"*.png"}},
            {QStringLiteral("SGI (sgi, rgba, rgb, bw)"), {"*.sgi", "*.rgba", "*.rgb", "*.bw"}},
            {QStringLiteral("Portable map graph. (ppm, pgm, pbm)"), {"*.ppm", "*.pgm", "*.pbm"}},
            {QStringLiteral("PCX Graphics (pcx, pcc, scr)"), {"*.pcx", "*.pcc", "*.scr"}},
            {QStringLiteral("Alias Wavefront (rpf)"), {"*.rpf"}},
        };
        // "All" lists the dialog's first few types in its caption but matches every type.
        QStringList all = {"*.pcx", "*.ani", "*.tga", "*.jpg", "*.jpeg", "*.bmp", "*.ico",
                           "*.emf", "*.wmf"};
        // All gets the nine listed types first, then each pattern of every entry in order, with
        // none repeated.
        for (const PictureFilterEntry& entry : list) {
            for (const QString& pattern : entry.patterns) {
                if (!all.contains(pattern))
                    all << pattern;
            }
        }
        // These types have no entry of their own and appear only under All.
        for (const char* more : {"*.gif", "*.tif", "*.tiff", "*.webp", "*.xpm"})
            all << QString::fromLatin1(more);
        // Prepending makes All the first entry.
        list.prepend({QStringLiteral("All (*.pcx;*.ani;*.tga;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)"),
                      all});
        return list;
    }();
    return entries;
}

QString PictureOpenFilter()
{
    QStringList parts;
    for (const PictureFilterEntry& entry : PictureOpenFilterEntries())
        parts << entry.caption << entry.patterns.join(';');
    // Captions and patterns alternate, joined by '|', with the patterns of one entry joined by
    // ';', as in All (...)|*.pcx;*.ani;...|Bitmaps|*.bmp|...
    return parts.join('|');
}

bool IsReadablePictureExtension(const QString& extension)
{
    const QString ext = extension.toLower();
    // The extension is lowercased, then accepted if GraphicsMagick has a coder for it or Qt's
    // readers list it, as in png.
    if (magickCoderFor(ext))
        return true;
    const auto formats = QImageReader::supportedImageFormats();
    return formats.contains(ext.toLatin1());
}
