#pragma once

#include <QImage>

// The small sizes of Qt's standard pictures, decoded when the program is built from the Qt it
// is built with: drawing the ribbon's commands then decodes no PNG at the start.
struct QtPicturePixels {
    const char* name;
    int number;
    int width;
    int height;
    QImage::Format format;
    const uchar* bits; // rows of width * 4 bytes
};

// The table the build makes, kQtPicturePixelsCount entries, from the pictures of the Qt
// version named (empty where the build could not run the program making it).
extern const QtPicturePixels kQtPicturePixels[];
extern const int kQtPicturePixelsCount;
extern const char kQtPicturePixelsQtVersion[];

// The picture file NAME-NUMBER.png as decoded, over the program's own bytes; null when the
// build has no such file or the Qt running is not the one the table was made from (its
// pictures may have changed).
QImage QtPicturePixelsImage(const char* name, int number);
