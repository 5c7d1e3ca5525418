// Fuzzes the Qt-Core-only icon file layer the way the command-line tool drives it: every
// image that reads is shown, made again as a 32-bit bitmap and PNG entry, written beside a
// bitmap of its own kind, and the written file must read back with the same sizes, kinds
// and shown pixels.
#include "export/icon_exception.h"
#include "export/icon_file_format.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The bits a 32-bit picture is written from, as the tool makes them.
TIconImageBits bitsOfPicture(const TIconRgbaPicture& picture)
{
    TIconImageBits bits;
    bits.width = picture.width;
    bits.height = picture.height;
    bits.mask = IconMaskFromAlpha(picture.pixels.constData(), picture.width, picture.height);
    bits.pixels = picture.pixels;
    return bits;
}

struct Written {
    TIconPixelKind kind;
    TIconRgbaPicture shown;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIconFileContent file;
    try {
        file =
            ReadIconFileBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), {});
    } catch (const EIconException&) {
        return 0;
    }
    std::vector<TIconDirEntry> records;
    std::vector<QByteArray> blocks;
    std::vector<Written> expected;
    for (const TIconFileImage& image : file.images) {
        if (records.size() + 3 > size_t(IconMaxImageCount))
            break;
        const TIconRgbaPicture shown = IconShownPicture(image.bits);
        if (shown.pixels.size() != qsizetype(shown.width) * shown.height)
            std::abort();
        const TIconImageBits made = bitsOfPicture(shown);
        const QByteArray own = EncodeIconBitmap(image.bits);
        const QByteArray bitmap = EncodeIconBitmap(made);
        const QByteArray png = EncodeIconPngBlock(made);
        if (own.isEmpty() || bitmap.isEmpty() || png.isEmpty())
            std::abort();
        const std::pair<TIconPixelKind, const QByteArray*> entries[] = {
            {image.bits.kind, &own}, {ipk32Bit, &bitmap}, {ipk32Bit, &png}};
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
        expected.push_back({image.bits.kind, IconShownPicture(image.bits)});
        expected.push_back({ipk32Bit, shown});
        expected.push_back({ipk32Bit, shown});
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
