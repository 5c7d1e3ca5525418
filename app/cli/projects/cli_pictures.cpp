/*
 * Checks and writes the command line's picture outputs. A file name is refused by its extension
 * before any work is done. At write time the name is checked again, the picture is encoded in the
 * format the extension gives, and the bytes replace the target through ReplaceFileAtomically.
 * Every failure throws std::runtime_error with the reason.
 */
#include "app/cli/projects/cli_pictures.h"

#include "app/cli/cli_files.h"
#include "platform/imaging/picture_writer.h"
#include "platform/system/atomic_file.h"

#include <stdexcept>

void CheckPictureFileName(const QString& path)
{
    if (PictureFormatOf(path).isEmpty())
        throw std::runtime_error(
            QStringLiteral("Cannot write \"%1\": pictures are written as %2, as the file name's "
                           "extension says.")
                .arg(path, WritablePictureTypesText())
                .toStdString());
}

void WritePictureAtomically(const QImage& picture, const QString& path)
{
    CheckPictureFileName(path);
    const QByteArray format = PictureFormatOf(path);
    // Only formats other than png and bmp call AllowImagePlugins before encoding.
    if (format != "png" && format != "bmp")
        AllowImagePlugins();
    const QByteArray bytes = EncodePicture(picture, format);
    const auto failure = ReplaceFileAtomically(path, bytes);
    // An empty result means the replacement succeeded. Otherwise the failure is turned into the
    // error text.
    if (!failure)
        return;
    throw std::runtime_error(AtomicWriteFailureText(path, *failure).toStdString());
}
