/*
 * Finds a picture in the table the build made, by name and number, and wraps its bytes only when
 * the running Qt's version string matches the table's.
 */
#include "platform/widgets/qt_picture_pixels.h"

#include <QtGlobal>
#include <cstring>

QImage QtPicturePixelsImage(const char* name, int number)
{
    // Compared once per process, since the running Qt cannot change.
    static const bool sameQt = std::strcmp(qVersion(), kQtPicturePixelsQtVersion) == 0;
    if (!sameQt)
        return {};
    for (int i = 0; i < kQtPicturePixelsCount; ++i) {
        const QtPicturePixels& entry = kQtPicturePixels[i];
        if (entry.number == number && std::strcmp(entry.name, name) == 0)
            return QImage(entry.bits, entry.width, entry.height, entry.width * 4, entry.format);
    }
    return {};
}
