/*
 * Keeps an icon list and three side vectors (auto alpha map, file alpha map, unmasked colour
 * picture) aligned by index: AddEntry appends to all four, and Delete and Clear remove from all
 * four. AddEntry converts the picture by depth, adds the icon and then applies transparency.
 * ApplyAlphaMap rebuilds an entry's colour bitmap from its copy in colours_, and its mask from
 * EntryAlpha, so applying again with changed options brings back pixels that were blackened
 * before. EntryAlpha takes the entry's alpha map, picked by its Tag, or keys on the transparent
 * colour.
 */
#include "export/export_entries.h"

#include "export/export_halftone_palette.h"
#include "export/icon_color_reduction.h"

#include <algorithm>

namespace {

// Alpha from a grey alpha map: (red + green + blue) div 3; white (255) outside the map.
void alphaFromMap(const QImage& map, int width, int height, std::vector<uchar>& alpha)
{
    // A null map leaves every byte at its 255 default, so the whole entry stays opaque.
    if (map.isNull())
        return;
    const QImage source = map.convertToFormat(QImage::Format_RGB32);
    // Only the overlap of map and entry is read, with rows indexed by the entry width; a 32x32 map
    // on a 48x48 entry fills the top-left 32x32 block and leaves the rest at 255.
    const int rows = std::min(height, source.height());
    const int columns = std::min(width, source.width());
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < columns; ++x)
            alpha[size_t(y) * width + x] =
                uchar((qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3);
    }
}

// Alpha 0 exactly where the picture has the colour (alpha of the picture ignored).
void alphaFromColour(const QImage& picture, QRgb colour, std::vector<uchar>& alpha)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    // The alpha bits are forced to all ones on both sides, so only the RGB value decides a match.
    const QRgb key = colour | 0xff000000u;
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if ((line[x] | 0xff000000u) == key)
                alpha[size_t(y) * source.width() + x] = 0;
        }
    }
}

bool transparent(uchar alpha)
{
    // The one-bit mask threshold: alpha 0..127 is transparent and 128..255 is opaque.
    return alpha < 128;
}

} // namespace

TIconPixelKind PixelKindOf(ExportDepth depth)
{
    switch (depth) {
    case ExportDepth::Colors256:
        return ipk8Bit;
    case ExportDepth::Bits24:
        return ipk24Bit;
    case ExportDepth::Bits32:
        break;
    }
    return ipk32Bit;
}

QString DepthLabelText(TIconPixelKind kind)
{
    switch (kind) {
    case ipk24Bit:
        return QStringLiteral("24 bit");
    case ipk32Bit:
        return QStringLiteral("32 bit");
    default:
        return QStringLiteral("256 Colors");
    }
}

QString EntryListText(const TIconCursorImage& entry)
{
    // Any kind other than 32 or 24 bit counts as 8, just as DepthLabelText's default case does.
    const int bits = entry.PixelKind() == ipk32Bit ? 32 : entry.PixelKind() == ipk24Bit ? 24 : 8;
    return QStringLiteral("%1x%2x%3").arg(entry.Width()).arg(entry.Height()).arg(bits);
}

const QImage& ExportEntries::AutoAlphaMap(int index) const
{
    Entry(index); // the list's own index check and message
    return autoAlphaMaps_[size_t(index)];
}

const QImage& ExportEntries::FileAlphaMap(int index) const
{
    Entry(index);
    return fileAlphaMaps_[size_t(index)];
}

void ExportEntries::SetFileAlphaMap(int index, const QImage& map)
{
    Entry(index);
    fileAlphaMaps_[size_t(index)] = map;
}

TIconCursorImage& ExportEntries::AddEntry(ExportDepth depth, const QImage& picture,
                                          const QImage& alphaMap, const ExportAlphaOptions& options)
{
    QImage colour;
    switch (depth) {
    case ExportDepth::Colors256:
        colour = ReduceToPalette(picture, HalftonePalette());
        break;
    case ExportDepth::Bits24:
        colour = picture.convertToFormat(QImage::Format_RGB32);
        break;
    case ExportDepth::Bits32:
        colour = picture.convertToFormat(QImage::Format_ARGB32);
        break;
    }
    // Add raises the size message before anything else changes.
    TIconCursorImage& entry = icons_.Add(PixelKindOf(depth), picture.width(), picture.height());
    // If the colour bitmap is refused, the icon just added is deleted before rethrowing, so the
    // list stays as long as the side vectors, which have not been appended yet.
    try {
        entry.SetColorBitmap(colour);
    } catch (...) {
        icons_.Delete(icons_.Count() - 1);
        throw;
    }
    // Tag, both maps and colours_ are appended only after the icon is complete, so index Count() -
    // 1 names the new entry in all four.
    entry.Tag = AutoAlphaMapTag;
    autoAlphaMaps_.push_back(alphaMap.copy());
    fileAlphaMaps_.emplace_back();
    // This keeps the unmasked conversion, which ApplyAlphaMap copies on every pass.
    colours_.push_back(colour);
    if (depth == ExportDepth::Bits32)
        ApplyAlphaMaps(options);
    else
        ApplyAlphaMap(Count() - 1, options);
    return entry;
}

void ExportEntries::Delete(int index)
{
    // The icon list is deleted from first, so an index it rejects throws before any side vector is
    // touched.
    icons_.Delete(index);
    autoAlphaMaps_.erase(autoAlphaMaps_.begin() + index);
    fileAlphaMaps_.erase(fileAlphaMaps_.begin() + index);
    colours_.erase(colours_.begin() + index);
}

void ExportEntries::Clear()
{
    icons_.Clear();
    autoAlphaMaps_.clear();
    fileAlphaMaps_.clear();
    colours_.clear();
}

std::vector<uchar> ExportEntries::EntryAlpha(int index, const ExportAlphaOptions& options) const
{
    const TIconCursorImage& entry = Entry(index);
    // Starts fully opaque, so with alpha maps turned off the entry has no transparency at all.
    std::vector<uchar> alpha(size_t(entry.Width()) * entry.Height(), 255);
    if (!options.useAlphaMaps)
        return alpha;
    if (options.alphaMapOfEachFormat) {
        // The file map is used only when Tag is FileAlphaMapTag; any other Tag uses the auto map,
        // even after a file map has been loaded.
        const QImage& map = entry.Tag == FileAlphaMapTag ? fileAlphaMaps_[size_t(index)]
                                                         : autoAlphaMaps_[size_t(index)];
        alphaFromMap(map, entry.Width(), entry.Height(), alpha);
    } else {
        // The key is matched against the unmasked colours_ picture, so pixels blackened by an
        // earlier pass cannot match a black key by accident.
        alphaFromColour(colours_[size_t(index)], options.transparentColor, alpha);
    }
    return alpha;
}

void ExportEntries::ApplyAlphaMaps(const ExportAlphaOptions& options)
{
    for (int i = 0; i < Count(); ++i)
        ApplyAlphaMap(i, options);
}

void ExportEntries::ApplyAlphaMap(int index, const ExportAlphaOptions& options)
{
    TIconCursorImage& entry = Entry(index);
    const std::vector<uchar> alpha = EntryAlpha(index, options);
    const int width = entry.Width();
    // All bits start at 0 (opaque), and a set bit marks a transparent pixel.
    QImage mask(entry.Width(), entry.Height(), QImage::Format_Mono);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mask.fill(0);
    // Working on a copy of the unmasked colour lets pixels blackened earlier come back when the
    // current options make them opaque.
    QImage colour = colours_[size_t(index)].copy();
    for (int y = 0; y < entry.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const uchar a = alpha[size_t(y) * width + x];
            if (entry.PixelKind() == ipk32Bit) {
                auto* line = reinterpret_cast<QRgb*>(colour.scanLine(y));
                // A 32-bit entry carries the alpha byte as it is: a = 200 keeps the RGB and sets
                // the top byte to 200, whatever the mask bit.
                line[x] = (line[x] & 0x00ffffffu) | (QRgb(a) << 24);
            }
            if (!transparent(a))
                continue;
            mask.setPixel(x, y, 1);
            // Only 24-bit and 8-bit entries are blackened under a transparent bit; 32-bit entries
            // keep their RGB.
            if (entry.PixelKind() == ipk24Bit)
                reinterpret_cast<QRgb*>(colour.scanLine(y))[x] = qRgb(0, 0, 0);
            else if (entry.PixelKind() == ipk8Bit)
                colour.scanLine(y)[x] = 0; // the palette's black
        }
    }
    entry.SetColorBitmap(colour);
    entry.SetMaskBitmap(mask);
}
