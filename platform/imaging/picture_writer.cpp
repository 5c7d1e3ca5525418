/*
 * Encodes pictures into file bytes in memory. Each extension maps to a format and an encoder
 * through the kTypes table. EncodePicture looks the format up and sends it either to Qt's
 * QImageWriter or to the GraphicsMagick module, which gets packed 32-bit rows. EncodeSavedPicture
 * maps the save window's four format names onto BMP or EncodePicture, and SavedPictureFileName
 * decides which extension is appended. Every failure is thrown as PictureWriteError with a message
 * naming the format.
 */
#include "platform/imaging/picture_writer.h"

#include "platform/imaging/bmp_codec.h"
#include "platform/imaging/magick_module.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A table row: a lower-case extension, the format name EncodePicture takes, and whether
// GraphicsMagick rather than Qt encodes it.
struct WritableType {
    const char* extension;
    const char* format;
    bool byGraphicsMagick;
};

// Two extensions share a format ("jpeg" → "jpg", "tiff" → "tif"), but lookups by format use only
// the format column, so EncodePicture with "jpeg" throws.
constexpr WritableType kTypes[] = {
    {"png", "png", false},   {"bmp", "bmp", false}, {"jpg", "jpg", false},
    {"jpeg", "jpg", false},  {"tif", "tif", false}, {"tiff", "tif", false},
    {"webp", "webp", false}, {"gif", "gif", true},  {"tga", "tga", true},
};

// An exact, case-sensitive match on the format column: "GIF" finds no row and gives nullptr.
const WritableType* typeOfFormat(const QByteArray& format)
{
    for (const WritableType& type : kTypes) {
        if (format == type.format)
            return &type;
    }
    return nullptr;
}

QByteArray encodeWithQt(const QImage& picture, const QByteArray& format)
{
    // The writer fills a buffer that grows in memory; no file is touched.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        throw PictureWriteError(
            QStringLiteral("The picture cannot be written as %1: %2")
                .arg(QString::fromLatin1(format.toUpper()), writer.errorString()));
    return buffer.data();
}

QByteArray encodeWithGraphicsMagick(const QImage& picture, const QByteArray& format)
{
    QString problem;
    const MagickModule* magick = LoadMagickModule(problem);
    if (!magick)
        throw PictureWriteError(QStringLiteral("The picture cannot be written as %1: %2")
                                    .arg(QString::fromLatin1(format.toUpper()), problem));
    // Format_ARGB32 lies in memory as B, G, R, A on the little-endian machines we build for.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    const bool opaque = !picture.hasAlphaChannel();
    // The module takes the rows packed one after the other.
    QByteArray packed;
    // If a scanline holds more bytes than width × 4, for example 1000 against 12 for a 3-pixel
    // row, each row is copied into `packed`. Otherwise constBits is passed as it is.
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    const uchar* data = pixels.constBits();
    if (pixels.bytesPerLine() != rowBytes) {
        packed.resize(rowBytes * pixels.height());
        for (int y = 0; y < pixels.height(); ++y)
            std::memcpy(packed.data() + rowBytes * y, pixels.constScanLine(y), size_t(rowBytes));
        data = reinterpret_cast<const uchar*>(packed.constData());
    }
    // The module returns its own buffer, which is copied into `result` and then freed with
    // std::free.
    unsigned char* bytes = nullptr;
    size_t size = 0;
    char error[512] = {};
    // The module gets the opaque flag as 1 or 0 and the format in upper case, so "tga" goes as
    // "TGA". The error text is read only when the call does not return MagickOk.
    if (magick->encode(data, pixels.width(), pixels.height(), opaque ? 1 : 0,
                       format.toUpper().constData(), &bytes, &size, error,
                       sizeof error) != MagickOk)
        throw PictureWriteError(QStringLiteral("The picture cannot be written as %1: %2")
                                    .arg(QString::fromLatin1(format.toUpper()),
                                         QString::fromLocal8Bit(error)));
    QByteArray result(reinterpret_cast<const char*>(bytes), qsizetype(size));
    std::free(bytes);
    // GraphicsMagick writes TGA as version 1; the version 2 footer (no extension or
    // developer area) lets readers that insist on it, Qt's among them, read the file.
    if (format == "tga")
        result.append(QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18));
    return result;
}

} // namespace

// The suffix after the last dot, in lower case: "Pic.JPEG" gives "jpg", while "pic" or "a.tar"
// gives an empty array.
QByteArray PictureFormatOf(const QString& fileName)
{
    const QByteArray extension = QFileInfo(fileName).suffix().toLower().toLatin1();
    for (const WritableType& type : kTypes) {
        if (extension == type.extension)
            return type.format;
    }
    return {};
}

// This fixed text must be kept in step with kTypes by hand.
QString WritablePictureTypesText()
{
    return QStringLiteral("PNG, BMP, JPG, TIF, WEBP, GIF or TGA");
}

QByteArray EncodePicture(const QImage& picture, const QByteArray& format)
{
    const WritableType* type = typeOfFormat(format);
    if (!type)
        throw PictureWriteError(
            QStringLiteral("Pictures are written as %1, not as %2.")
                .arg(WritablePictureTypesText(), QString::fromLatin1(format.toUpper())));
    return type->byGraphicsMagick ? encodeWithGraphicsMagick(picture, format)
                                  : encodeWithQt(picture, format);
}

QByteArray EncodeSavedPicture(const QImage& picture, const QString& saveFormat)
{
    // A null picture is refused before any format check.
    if (picture.isNull())
        throw PictureWriteError(QStringLiteral("There is no picture to save."));
    // Only BMP keeps alpha; ARGB32 is the form encodeBmp32 is given.
    if (saveFormat == QLatin1String("BMP"))
        return encodeBmp32(picture.convertToFormat(QImage::Format_ARGB32));
    // RGB32 has no alpha channel, so the GraphicsMagick path sees hasAlphaChannel false and passes
    // opaque as 1. This conversion runs even when the format turns out to be unknown.
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    if (saveFormat == QLatin1String("JPEG"))
        return EncodePicture(opaque, "jpg");
    if (saveFormat == QLatin1String("GIF"))
        return EncodePicture(opaque, "gif");
    if (saveFormat == QLatin1String("TGA"))
        return EncodePicture(opaque, "tga");
    throw PictureWriteError(
        QStringLiteral("Pictures are saved as BMP, GIF, JPEG or TGA, not as %1.").arg(saveFormat));
}

QString SavedPictureFileName(const QString& typed, const QString& saveFormat)
{
    const QString wanted = QLatin1Char('.') + saveFormat;
    // lastIndexOf gives -1 when a separator is absent, so a name with neither kind gives -1.
    const qsizetype slash = std::max(typed.lastIndexOf('/'), typed.lastIndexOf('\\'));
    const qsizetype dot = typed.lastIndexOf('.');
    // A dot counts only after the last separator. "C:\dir.v2\pic" has no extension and gets
    // ".JPEG" appended; a name with no dot has dot -1, which never exceeds slash.
    const QString extension = dot > slash ? typed.mid(dot) : QString();
    // The comparison keeps letter case, so ".jpeg" does not match ".JPEG".
    return extension == wanted ? typed : typed + wanted;
}
