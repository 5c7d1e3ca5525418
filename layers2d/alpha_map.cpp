/*
 * Builds grey alpha maps, where white means opaque and black transparent. A map can come from a
 * colour key or from a composite of the project, and can be written back into a picture's alpha
 * channel. CompactAlphaMap stores a map as Format_Grayscale8 only when it is opaque grey ARGB32,
 * and ExpandedAlphaMap turns such a map back into the same ARGB32 pixels.
 */
#include "layers2d/alpha_map.h"

#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "platform/graphics2d/image_view_model.h"

#include <algorithm>

namespace {

constexpr QRgb OpaqueWhite = 0xFFFFFFFFu;
constexpr QRgb OpaqueBlack = 0xFF000000u;

bool SameRgb(QRgb a, QRgb b)
{
    // Only red, green and blue are compared, so a pixel matches the key whatever its alpha.
    return (a & 0x00FFFFFFu) == (b & 0x00FFFFFFu);
}

// An alpha-map picture shown as white whose alpha is the map's intensity. (Keeping the map's
// grey as colour too would count the intensity twice and darken the layers beneath.)
QImage IntensityAsAlpha(const QImage& map)
{
    QImage out = map.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // The weights sum to 256, so white (255, 255, 255) gives exactly 255. Pure red gives
            // 61 * 255 >> 8 = 60.
            const int intensity = (61 * qRed(p) + 174 * qGreen(p) + 21 * qBlue(p)) >> 8;
            // Colour bytes are set to white and the intensity becomes the alpha.
            line[x] = 0x00FFFFFFu | (static_cast<QRgb>(std::min(intensity, 255)) << 24);
        }
    }
    return out;
}

} // namespace

QImage ColourKeyMask(const QImage& source, QRgb key)
{
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    QImage mask(src.size(), QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            out[x] = SameRgb(in[x], key) ? OpaqueBlack : OpaqueWhite;
        }
    }
    return mask;
}

QImage TLayerX::SilhouettePicture() const
{
    // A layer's own alpha map wins. Failing that, picture layers show a white silhouette, and any
    // other layer gives its bitmap unchanged.
    if (hasalphamap && !alphaMapPicture.isNull()) {
        return IntensityAsAlpha(alphaMapPicture);
    }
    if (Tag == PictureLayerTag) {
        return WhiteSilhouette(Bitmap().image);
    }
    return Bitmap().image;
}

QImage RenderAlphaMap(const QImage& picture, TColor transparentColor, bool includeBackground,
                      bool includeObjectTransparency, ImageViewModel& view,
                      bool onlyTransparentColor)
{
    const QRgb key = opaque(transparentColor);
    if (onlyTransparentColor) {
        return ColourKeyMask(picture, key);
    }
    return RenderComposite(
        view, picture.size(),
        AlphaMapStyle{transparentColor, includeBackground, includeObjectTransparency});
}

QImage RenderAlphaMap(const QImage& picture, Project2D& project)
{
    const AlphaMapOptions& o = project.alphaMap;
    if (!o.generate) {
        // With generation off the whole map is opaque white, so nothing becomes transparent.
        QImage white(picture.size(), QImage::Format_ARGB32);
        white.fill(OpaqueWhite);
        return white;
    }
    return RenderAlphaMap(picture, o.transparentColor, o.includeBackground,
                          o.includeObjectTransparency, project.Content(), o.onlyTransparentColor);
}

void AlphaFromGreyMap(QImage& picture, const QImage& greyMap)
{
    if (picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    // The map is converted to RGB32, so its own alpha plays no part in the grey value.
    const QImage map = greyMap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* grey =
            y < map.height() ? reinterpret_cast<const QRgb*>(map.constScanLine(y)) : nullptr;
        for (int x = 0; x < picture.width(); ++x) {
            int v = 255;
            if (grey && x < map.width()) {
                // For example, (253 + 254 + 255) / 3 = 254, which the check below raises to 255. A
                // mid grey of 128 gives alpha 128.
                v = (qRed(grey[x]) + qGreen(grey[x]) + qBlue(grey[x])) / 3;
                if (v > 252)
                    v = 255;
            }
            line[x] = (line[x] & 0x00FFFFFFu) | (QRgb(v) << 24);
        }
    }
}

QImage CompactAlphaMap(QImage map)
{
    if (map.isNull() || map.format() == QImage::Format_Grayscale8)
        return map;
    // Maps in any format other than Grayscale8 or ARGB32 are kept as they are.
    if (map.format() != QImage::Format_ARGB32)
        return map;
    QImage grey(map.size(), QImage::Format_Grayscale8);
    // If the grey image cannot be allocated, the full map is kept rather than lost.
    if (grey.isNull())
        return map;
    for (int y = 0; y < map.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(map.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < map.width(); ++x) {
            const QRgb p = in[x];
            const int v = qBlue(p);
            // A single non-grey or not fully opaque pixel abandons the conversion and returns the
            // original, discarding the partly filled grey image.
            if (qRed(p) != v || qGreen(p) != v || qAlpha(p) != 255)
                return map;
            out[x] = uchar(v);
        }
    }
    return grey;
}

QImage ExpandedAlphaMap(const QImage& map)
{
    if (map.format() != QImage::Format_Grayscale8)
        return map;
    return map.convertToFormat(QImage::Format_ARGB32);
}
