// generate_qt_picture_pixels OUTPUT: writes the C++ table of Qt's standard pictures up to
// 32x32, decoded as the program would decode them, for the program to draw without decoding.
// The bytes are this machine's: the build runs it only where it builds for the machine itself.
#include "platform/widgets/qt_pictures.h"

#include <QSaveFile>
#include <QImageReader>
#include <QSet>
#include <QStyleFactory>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    // The pictures are resources of Qt Widgets: keep the library loaded.
    (void)QStyleFactory::keys();

    QString table;
    QString data;
    QSet<QString> done;
    int count = 0;
    for (const QtPicture& picture : kQtPictures) {
        for (const PictureFile& file : picture.files) {
            const QString path = QtPicturePath(picture.name, file.number);
            if (file.size.width() > 32 || file.size.height() > 32 || done.contains(path))
                continue;
            done.insert(path);
            QImageReader reader(path, "png");
            reader.setAutoDetectImageFormat(false);
            QImage image = reader.read();
            // Sizes Qt does not have as listed are left to the reading at run time.
            if (image.size() != file.size)
                continue;
            if (image.depth() != 32)
                image = image.convertToFormat(QImage::Format_ARGB32);
            const QString bits = QStringLiteral("bits%1").arg(count);
            data += QStringLiteral("alignas(4) const uchar %1[] = {").arg(bits);
            for (int y = 0; y < image.height(); ++y) {
                const uchar* row = image.constScanLine(y);
                for (int x = 0; x < image.width() * 4; ++x)
                    data += QString::number(row[x]) + QLatin1Char(',');
                data += QLatin1Char('\n');
            }
            data += QStringLiteral("};\n");
            table += QStringLiteral("    {\"%1\", %2, %3, %4, QImage::Format(%5), %6},\n")
                         .arg(QLatin1String(picture.name))
                         .arg(file.number)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(int(image.format()))
                         .arg(bits);
            ++count;
        }
    }

    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream stream(&out);
    stream << "// Made by generate_qt_picture_pixels when building; not to be edited.\n"
           << "#include \"platform/widgets/qt_picture_pixels.h\"\n\nnamespace {\n"
           << data << "} // namespace\n\nconst QtPicturePixels kQtPicturePixels[] = {\n"
           << table << (count == 0 ? "    {\"\", 0, 0, 0, QImage::Format_Invalid, nullptr},\n" : "")
           << "};\nconst int kQtPicturePixelsCount = " << count << ";\n"
           << "const char kQtPicturePixelsQtVersion[] = \"" << qVersion() << "\";\n";
    stream.flush();
    if (stream.status() != QTextStream::Ok || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
