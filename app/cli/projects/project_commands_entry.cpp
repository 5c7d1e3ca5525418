// The entry of the module of o2d, o3d and the rest that needs Qt Gui: the one symbol it
// exports.
#include "app/cli/cli_files.h"
#include "app/cli/project_commands.h"
#include "app/cli/projects/cli_pictures.h"
#include "export/icon_exception.h"
#include "export/icon_file_format.h"
#include "export/icon_file_io.h"
#include "export/icon_list.h"
#include "export/icon_png.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

// Callers outside this module reach these only through the table returned by
// OrlandaCliProjectCommands_2.
int runO2dCommand(const QStringList& args, QTextStream& out, QTextStream& err);
QStringList o2dOutputs(const QStringList& args);
int runO3dCommand(const QStringList& args, QTextStream& out, QTextStream& err);

namespace {

// The caller owns the returned application. Qt requires argc and argv to stay valid for as long as
// the application lives, so the caller must keep them alive that long.
QCoreApplication* makeGuiApplication(int& argc, char** argv)
{
    return new QGuiApplication(argc, argv);
}

// Returns 0 after writing the picture, or 1 after printing the error. MASK picks the entry's mask
// bitmap instead of its full image.
int extractIconImage(const QString& file, int index, const QString& target, bool mask,
                     QTextStream& out, QTextStream& err)
{
    try {
        // The target name is checked first, so a bad name fails before the icon file is read.
        CheckPictureFileName(target);
        const QByteArray bytes = ReadIconFile(file, IconMaxFileSize);
        // INDEX is the record's place in the file, as info lists it; only that entry is
        // decoded, and damage elsewhere does not stop it.
        const TIconFileFormats listed = ReadIconFileFormats(bytes);
        TIconFileImage read;
        try {
            read = ReadIconFileEntry(bytes, index, DecodePngThroughQt);
        } catch (const EIconException& error) {
            // An index outside the listed records rethrows the reader's own error. A listed entry
            // that fails to decode gets a message naming its index and the file instead.
            if (index < 0 || index >= listed.count)
                throw;
            throw EIconException(QStringLiteral("Image %1 of \"%2\" cannot be read. %3")
                                     .arg(index)
                                     .arg(file, error.Message()));
        }
        // Damage found elsewhere in the file is only a warning, printed once the chosen entry has
        // decoded.
        if (!listed.damage.isEmpty())
            PrintWarning(err, listed.damage);
        TIconCursorList list;
        const TIconCursorImage image(&list, read);
        WritePictureAtomically(mask ? image.MaskBitmap() : image.ToImage(), target);
    } catch (const OrlandaError& error) {
        // A bad icon and a bad disk alike.
        out.flush();
        // Flushing out first keeps output already written ahead of the error message when both
        // streams reach one terminal.
        PrintError(err, error.message());
        return 1;
    }
    return 0;
}

// Decodes from memory. An empty FORMAT lets Qt detect the format, while any other value forces
// that format with detection off. On failure it returns nullopt and puts the reader's error text
// in FAILURE.
std::optional<TIconRgbaPicture> readPicture(const QByteArray& bytes, const QByteArray& format,
                                            bool autoTransform, QString& failure)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!format.isEmpty()) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
    reader.setAutoTransform(autoTransform);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        failure = reader.errorString();
        return std::nullopt;
    }
    return RgbaPictureOf(picture);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const ProjectCommands*
OrlandaCliProjectCommands_2()
{
    // Built once, on the first call, so every call returns the same address. The initializers
    // follow the order of ProjectCommands' fields.
    static const ProjectCommands commands{runO2dCommand,      o2dOutputs,       runO3dCommand,
                                          makeGuiApplication, extractIconImage, readPicture};
    return &commands;
}
