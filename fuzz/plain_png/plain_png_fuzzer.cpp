// Fuzzes the plain PNG decoder against Qt: whatever it decodes, Qt must read to the same
// picture; whatever it leaves alone is Qt's to judge.
#include "export/icon_png.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QImage> ours = DecodePlainPng(file);
    if (!ours)
        return 0;
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage theirs = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (theirs.isNull() || theirs.size() != ours->size())
        std::abort();
    for (int y = 0; y < theirs.height(); ++y) {
        if (std::memcmp(theirs.constScanLine(y), ours->constScanLine(y),
                        size_t(theirs.width()) * 4) != 0)
            std::abort();
    }
    return 0;
}
