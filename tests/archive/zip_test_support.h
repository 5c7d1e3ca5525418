#pragma once

#include <QByteArray>
#include <cstdint>

// Little-endian field access for checking and patching archive bytes by hand.
inline std::uint32_t readLe(const QByteArray& bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

inline void writeLe(QByteArray& bytes, qsizetype at, int width, std::uint32_t value)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Offset of the end-of-central-directory record (archives without a comment).
inline qsizetype endRecordOffset(const QByteArray& zip)
{
    return zip.size() - 22;
}

inline qsizetype centralDirectoryOffset(const QByteArray& zip)
{
    return static_cast<qsizetype>(readLe(zip, endRecordOffset(zip) + 16, 4));
}

// Offset of the n-th central directory record.
inline qsizetype centralRecordOffset(const QByteArray& zip, int index)
{
    qsizetype at = centralDirectoryOffset(zip);
    for (int i = 0; i < index; ++i)
        at += 46 + readLe(zip, at + 28, 2) + readLe(zip, at + 30, 2) + readLe(zip, at + 32, 2);
    return at;
}

inline qsizetype localHeaderOffset(const QByteArray& zip, int index)
{
    return static_cast<qsizetype>(readLe(zip, centralRecordOffset(zip, index) + 42, 4));
}
