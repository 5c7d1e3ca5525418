// Fuzzes the Qt-Core-only icon file layer the way the command-line tool drives it: every
// image that reads is shown, made again as a 32-bit bitmap and PNG entry and as an 8-bit
// bitmap of the nearest palette colours, written beside a bitmap of its own kind, and the
// written file must read back with the same sizes, kinds and shown pixels (pictures too
// large for a bitmap entry as PNG alone). The listing from headers alone must refuse the
// same files and agree with the reader, entry by entry.
#include "export/icon_exception.h"
#include "export/icon_file_format.h"
#include "export/icon_nearest_colors.h"
#include "export/icon_png_codec.h"
#include "export/icon_stream_bytes.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct Written {
    TIconPixelKind kind;
    TIconRgbaPicture shown;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<TIconFileFormats> formats;
    try {
        formats = ReadIconFileFormats(input);
    } catch (const EIconException&) {
    }
    TIconFileContent file;
    try {
        file = ReadIconFileBytes(input, {});
    } catch (const EIconException&) {
        if (formats)
            std::abort();
        return 0;
    }
    if (!formats)
        std::abort();
    // Both number entries by their place in the directory. The reader without a fallback
    // skips exactly the PNG entries the plain decoder leaves alone; every other entry is
    // listed exactly when it reads, as it reads.
    if (formats->count != int(GetU16(input.constData() + 4)))
        std::abort();
    size_t read = 0;
    bool skipped = false;
    for (const TIconEntryFormat& entry : formats->entries) {
        if (read < file.images.size() && file.images[read].position < entry.position)
            std::abort(); // read, yet refused by the listing
        if (read == file.images.size() || file.images[read].position != entry.position) {
            const QByteArray block = input.mid(entry.record.ImageOffset, entry.record.BytesInRes);
            if (!block.startsWith("\x89PNG\r\n\x1a\n") || DecodePlainPngPixels(block))
                std::abort();
            skipped = true;
            continue;
        }
        const TIconFileImage& image = file.images[read++];
        if (!(entry.record == image.record) || entry.kind != image.bits.kind ||
            entry.width != image.bits.width || entry.height != image.bits.height)
            std::abort();
    }
    if (read != file.images.size())
        std::abort();
    if (!skipped && formats->damage != file.damage)
        std::abort();
    std::vector<TIconDirEntry> records;
    std::vector<QByteArray> blocks;
    std::vector<Written> expected;
    for (const TIconFileImage& image : file.images) {
        if (records.size() + 4 > size_t(IconMaxImageCount))
            break;
        const TIconRgbaPicture shown = IconShownPicture(image.bits);
        if (shown.pixels.size() != qsizetype(shown.width) * shown.height)
            std::abort();
        const TIconImageBits made = IconBitsOfPicture(shown, ipk32Bit);
        const TIconImageBits reduced = IconBitsOfPicture(shown, ipk8Bit);
        if (reduced.indexes.size() != shown.pixels.size() ||
            reduced.palette.size() != IconPaletteSize(ipk8Bit))
            std::abort();
        const QByteArray png = EncodeIconPngBlock(made);
        if (png.isEmpty())
            std::abort();
        // PNG entries may be larger than any bitmap entry; those are written as PNG alone.
        const bool bitmaps = shown.width <= IconMaxSide && shown.height <= IconMaxSide;
        QByteArray own, bitmap, eightBit;
        if (bitmaps) {
            own = EncodeIconBitmap(image.bits);
            bitmap = EncodeIconBitmap(made);
            eightBit = EncodeIconBitmap(reduced);
            if (own.isEmpty() || bitmap.isEmpty() || eightBit.isEmpty())
                std::abort();
        }
        std::vector<std::pair<TIconPixelKind, const QByteArray*>> entries = {{ipk32Bit, &png}};
        if (bitmaps)
            entries = {{image.bits.kind, &own},
                       {ipk32Bit, &bitmap},
                       {ipk32Bit, &png},
                       {ipk8Bit, &eightBit}};
        for (const auto& [kind, block] : entries) {
            TIconDirEntry record = IconNewRecord(kind, image.bits.width, image.bits.height);
            if (file.cursor) {
                record.PlanesOrHotspotX = image.record.PlanesOrHotspotX;
                record.BitCountOrHotspotY = image.record.BitCountOrHotspotY;
            } else if (block == &png) {
                // A PNG entry of an icon names its depth, as the tool writes it.
                record.PlanesOrHotspotX = 1;
                record.BitCountOrHotspotY = 32;
            }
            records.push_back(record);
            blocks.push_back(*block);
        }
        if (bitmaps) {
            expected.push_back({image.bits.kind, IconShownPicture(image.bits)});
            expected.push_back({ipk32Bit, shown});
        }
        expected.push_back({ipk32Bit, shown});
        // Colours change by design; what was written reads back as written.
        if (bitmaps)
            expected.push_back({ipk8Bit, IconShownPicture(reduced)});
    }
    if (records.empty())
        return 0;

    TIconFileContent reread;
    try {
        reread = ReadIconFileBytes(IconFileBytes(file.cursor, records, blocks), {});
    } catch (const EIconException&) {
        std::abort(); // a file we wrote must read back
    }
    if (!reread.damage.isEmpty() || reread.cursor != file.cursor ||
        reread.images.size() != expected.size())
        std::abort();
    for (size_t i = 0; i < expected.size(); ++i) {
        const TIconImageBits& bits = reread.images[i].bits;
        const TIconRgbaPicture& want = expected[i].shown;
        if (bits.kind != expected[i].kind || bits.width != want.width || bits.height != want.height)
            std::abort();
        if (IconShownPicture(bits).pixels != want.pixels)
            std::abort();
    }
    return 0;
}
