/*
 * Encodes the picture in memory in the chosen format, then replaces the file atomically, turning a
 * write failure into PictureWriteError.
 */
#include "layers2d/picture_save.h"

#include "platform/system/atomic_file.h"

void SavePictureFile(const QString& fileName, const QImage& picture, const QString& saveFormat)
{
    const QByteArray bytes = EncodeSavedPicture(picture, saveFormat);
    const auto failure = ReplaceFileAtomically(fileName, bytes);
    if (!failure)
        return;
    throw PictureWriteError(AtomicWriteFailureText(fileName, *failure));
}
