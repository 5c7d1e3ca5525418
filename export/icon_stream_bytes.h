/*
 * Reads and writes the little-endian fields of icon file layouts at raw byte pointers, and packs
 * or unpacks a 16-byte directory entry. No bounds are checked: the caller passes a pointer with at
 * least 2, 4 or 16 bytes behind it, as the field needs.
 */
#pragma once

#include "export/icon_dir_entry.h"

#include <QIODevice>
#include <QtEndian>
#include <cstdint>

// Little-endian fields of the icon file layout, read from and written to raw bytes.

inline void PutU16(char* at, std::uint16_t value)
{
    qToLittleEndian(value, at);
}
inline void PutU32(char* at, std::uint32_t value)
{
    qToLittleEndian(value, at);
}
inline std::uint16_t GetU16(const char* at)
{
    return qFromLittleEndian<std::uint16_t>(at);
}
inline std::uint32_t GetU32(const char* at)
{
    return qFromLittleEndian<std::uint32_t>(at);
}
inline std::int32_t GetI32(const char* at)
{
    return qFromLittleEndian<std::int32_t>(at);
}

// Layout: width, height, colour count and reserved take one byte each, the planes or hotspot X and
// the bit count or hotspot Y take 16 bits each, and the size and offset take 32 bits each, for 16
// bytes in all.
inline void PutDirEntry(char* at, const TIconDirEntry& entry)
{
    at[0] = static_cast<char>(entry.Width);
    at[1] = static_cast<char>(entry.Height);
    at[2] = static_cast<char>(entry.ColorCount);
    at[3] = static_cast<char>(entry.Reserved);
    PutU16(at + 4, entry.PlanesOrHotspotX);
    PutU16(at + 6, entry.BitCountOrHotspotY);
    PutU32(at + 8, entry.BytesInRes);
    PutU32(at + 12, entry.ImageOffset);
}

inline TIconDirEntry GetDirEntry(const char* at)
{
    TIconDirEntry entry;
    // Going through uint8_t reads each byte as 0..255, so a stored byte 0x80 gives 128, not a
    // negative value where char is signed.
    entry.Width = static_cast<std::uint8_t>(at[0]);
    entry.Height = static_cast<std::uint8_t>(at[1]);
    entry.ColorCount = static_cast<std::uint8_t>(at[2]);
    entry.Reserved = static_cast<std::uint8_t>(at[3]);
    entry.PlanesOrHotspotX = GetU16(at + 4);
    entry.BitCountOrHotspotY = GetU16(at + 6);
    entry.BytesInRes = GetU32(at + 8);
    entry.ImageOffset = GetU32(at + 12);
    return entry;
}

// Writes every byte or raises EIconFileError with the device's reason.
void WriteAll(QIODevice& stream, const char* data, qint64 size);
