#pragma once
// The CRC a PNG chunk ends with, for tests that build or damage PNG files by hand.
#include <QByteArray>
#include <QtGlobal>

inline quint32 PngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
