#include "layers2d/alpha_map.h"

#include "layers2d/layer.h"
#include "platform/graphics2d/image_view_model.h"

#include <algorithm>
#include <vector>

namespace {

constexpr QRgb OpaqueWhite = 0xFFFFFFFFu;
constexpr QRgb OpaqueBlack = 0xFF000000u;

bool SameRgb(QRgb a, QRgb b)
{
    return (a & 0x00FFFFFFu) == (b & 0x00FFFFFFu);
}

// Black where the colour is the transparent one, white elsewhere.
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

// An alpha-map picture shown as white whose alpha is the map's intensity. (Keeping the map's
// grey as colour too would count the intensity twice and darken the layers beneath.)
QImage IntensityAsAlpha(const QImage& map)
{
    QImage out = map.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int intensity = (61 * qRed(p) + 174 * qGreen(p) + 21 * qBlue(p)) >> 8;
            line[x] = 0x00FFFFFFu | (static_cast<QRgb>(std::min(intensity, 255)) << 24);
        }
    }
    return out;
}

// A picture layer's own shape in white: each pixel keeps its own alpha. (Filling the whole
// rectangle would mark the picture's transparent pixels opaque.) The layer's opacity comes on
// top through the picture's overall opacity, as it does for the picture itself.
QImage WhiteSilhouette(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            line[x] |= 0x00FFFFFFu;
        }
    }
    return out;
}

// Everything the alpha-map paint changes on one layer.
struct SavedLayerState {
    TLayerX* layer;
    bool xpfill;
    bool bitmapfill;
    bool arenderbrush;
    TColor pc;
    TColor bc;
    int falpha;
    int borderopacity;
    TColor shadowColor;
    bool pictureSwapped;
    DrawMode drawMode;
    int masterAlpha;
};

class AlphaMapState {
public:
    AlphaMapState(ImageViewModel& view, bool includeObjectTransparency) : view_(view)
    {
        canvas_ = view.Bitmap();
        for (TLayerX* layer : LayersOf(view)) {
            states_.push_back({layer, layer->xpfill, layer->bitmapfill, layer->arenderbrush,
                               layer->pc, layer->bc, layer->falpha, layer->borderopacity,
                               layer->shadow.color, false, layer->Bitmap().drawMode,
                               layer->Bitmap().masterAlpha});
            Whiten(*layer, states_.back(), includeObjectTransparency);
        }
    }

    ~AlphaMapState()
    {
        for (const SavedLayerState& s : states_) {
            TLayerX& layer = *s.layer;
            layer.xpfill = s.xpfill;
            layer.bitmapfill = s.bitmapfill;
            layer.arenderbrush = s.arenderbrush;
            layer.pc = s.pc;
            layer.bc = s.bc;
            layer.falpha = s.falpha;
            layer.borderopacity = s.borderopacity;
            layer.shadow.color = s.shadowColor;
            if (s.pictureSwapped) {
                layer.Bitmap().image = layer.savedPicture;
                layer.savedPicture = QImage();
            }
            layer.Bitmap().drawMode = s.drawMode;
            layer.Bitmap().masterAlpha = s.masterAlpha;
            layer.Changed();
        }
        view_.Bitmap() = canvas_;
        view_.Changed();
    }

    AlphaMapState(const AlphaMapState&) = delete;
    AlphaMapState& operator=(const AlphaMapState&) = delete;

private:
    static void Whiten(TLayerX& layer, SavedLayerState& saved, bool includeObjectTransparency)
    {
        if (layer.xpfill || layer.bitmapfill) {
            layer.arenderbrush = true;
        }
        layer.xpfill = false;
        layer.bitmapfill = false;
        layer.pc = clWhite;
        layer.bc = clWhite;
        layer.shadow.color = clWhite;
        if (layer.hasalphamap && !layer.alphaMapPicture.isNull()) {
            layer.savedPicture = layer.Bitmap().image;
            layer.Bitmap().image = IntensityAsAlpha(layer.alphaMapPicture);
            saved.pictureSwapped = true;
        } else if (layer.Tag == PictureLayerTag) {
            layer.savedPicture = layer.Bitmap().image;
            layer.Bitmap().image = WhiteSilhouette(layer.Bitmap().image);
            saved.pictureSwapped = true;
        }
        if (!includeObjectTransparency) {
            layer.falpha = 255;
            layer.borderopacity = 255;
            layer.Bitmap().masterAlpha = 255;
        }
        layer.Changed();
    }

    ImageViewModel& view_;
    QImage canvas_;
    std::vector<SavedLayerState> states_;
};

} // namespace

QImage RenderAlphaMap(const QImage& picture, TColor transparentColor, bool includeBackground,
                      bool includeObjectTransparency, ImageViewModel& view,
                      bool onlyTransparentColor)
{
    const QRgb key = opaque(transparentColor);
    if (onlyTransparentColor) {
        return ColourKeyMask(picture, key);
    }
    QImage map(picture.size(), QImage::Format_ARGB32_Premultiplied);
    map.fill(OpaqueBlack);
    {
        AlphaMapState state(view, includeObjectTransparency);
        if (includeBackground) {
            view.Bitmap() = ColourKeyMask(view.Bitmap(), key);
        } else {
            view.Bitmap().fill(OpaqueBlack);
        }
        view.PaintTo(map, QRect(QPoint(0, 0), picture.size()));
    }
    return map.convertToFormat(QImage::Format_ARGB32);
}
