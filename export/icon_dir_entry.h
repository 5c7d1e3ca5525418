#pragma once

#include <cstdint>

// One 16-byte directory record of an ICO or CUR file, in file order. For cursors the two
// 16-bit words hold the hotspot; for icons the list writes them as 0.
struct TIconDirEntry {
    std::uint8_t Width = 0;
    std::uint8_t Height = 0;
    std::uint8_t ColorCount = 0;
    std::uint8_t Reserved = 0;
    std::uint16_t PlanesOrHotspotX = 0;
    std::uint16_t BitCountOrHotspotY = 0;
    std::uint32_t BytesInRes = 0;
    std::uint32_t ImageOffset = 0;

    bool operator==(const TIconDirEntry&) const = default;
};

constexpr int IconFileHeaderSize = 6;
constexpr int IconDirEntrySize = 16;
constexpr int IconBitmapHeaderSize = 40;
// The reader accepts at most this many images in one file.
constexpr int IconMaxImageCount = 64;
// Images made or written as bitmaps have 2..256 pixels a side (256 stored as 0 in the
// directory); PNG-compressed entries are read up to this size.
constexpr int IconMaxSide = 256;
constexpr int IconMaxPngSide = 1024;
// 32-bit images at least this wide or high are written PNG-compressed unless a list says
// otherwise.
constexpr int IconDefaultPngFromSize = 256;
// Files larger than this are refused before they are read: no icon file comes near it.
constexpr std::int64_t IconMaxFileSize = 64 * 1024 * 1024;
