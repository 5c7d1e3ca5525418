/*
 * Builds the export's file names and writes a picture as a BMP by replacing the file atomically,
 * raising OrlandaError for an empty picture or a failed write.
 */
#include "export/export_files.h"

#include "platform/base/orlanda_error.h"
#include "platform/imaging/bmp_codec.h"
#include "platform/system/atomic_file.h"


QString IconFileName(const QString& chosen)
{
    // Only ".ico" is tested, so "name.ICO" stays as it is but "name.cur" becomes "name.cur.ico".
    if (chosen.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".ico");
}

QString CursorFileName(const QString& chosen)
{
    return chosen + QStringLiteral(".CUR");
}

QString BitmapFileName(const QString& chosen)
{
    return chosen + QStringLiteral(".BMP");
}

QString AlphaMapFileName(const QString& chosen)
{
    return chosen + QStringLiteral(".bmp");
}

void SaveBitmapPicture(const QImage& picture, const QString& fileName)
{
    if (picture.isNull())
        throw OrlandaError(QStringLiteral("There is no picture to save."));
    const QByteArray bytes =
        picture.hasAlphaChannel() ? encodeBmp32(picture) : encodeBmpOpaque(picture);
    // A failure carries the system's reason, which goes into the thrown message.
    if (const auto failure = ReplaceFileAtomically(fileName, bytes))
        throw OrlandaError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, failure->reason));
}
