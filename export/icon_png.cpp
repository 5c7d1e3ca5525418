/*
 * Converts between QImage and the raw ARGB pixel rows of TIconRgbaPicture, copying one row at a
 * time, and wraps the raw PNG codec and Qt's PNG reader around those conversions. DecodePlainPng
 * covers what the raw codec accepts, while DecodePngThroughQt reads any PNG through a QBuffer with
 * Qt's reader.
 */
#include "export/icon_png.h"

#include "export/icon_png_codec.h"

#include <QBuffer>
#include <QImageReader>
#include <cstring>

TIconRgbaPicture RgbaPictureOf(const QImage& picture)
{
    // Format_ARGB32 stores each pixel as one 32-bit 0xAARRGGBB word, the same layout as IconArgb,
    // so each row copies with one memcpy; other formats are converted first.
    const QImage image = picture.format() == QImage::Format_ARGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32);
    TIconRgbaPicture raw;
    raw.width = image.width();
    raw.height = image.height();
    raw.pixels.resize(qsizetype(raw.width) * raw.height);
    for (int y = 0; y < raw.height; ++y)
        std::memcpy(raw.pixels.data() + qsizetype(y) * raw.width, image.constScanLine(y),
                    size_t(raw.width) * 4);
    return raw;
}

QImage ImageOfRgbaPicture(const TIconRgbaPicture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    // A null image, from a zero size or a failed allocation, is returned as it is, with nothing
    // copied into it.
    if (image.isNull())
        return image;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.pixels.constData() + qsizetype(y) * picture.width,
                    size_t(picture.width) * 4);
    return image;
}

QByteArray EncodeIconPng(const QImage& picture)
{
    return EncodeRgbaPng(RgbaPictureOf(picture));
}

std::optional<QImage> DecodePlainPng(const QByteArray& file)
{
    const std::optional<TIconRgbaPicture> raw = DecodePlainPngPixels(file);
    if (!raw)
        return std::nullopt;
    QImage picture = ImageOfRgbaPicture(*raw);
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

std::optional<TIconRgbaPicture> DecodePngThroughQt(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // With format detection off, only the PNG reader is tried, whatever the bytes look like.
    reader.setAutoDetectImageFormat(false);
    QImage picture;
    if (!reader.read(&picture))
        return std::nullopt;
    return RgbaPictureOf(picture);
}
