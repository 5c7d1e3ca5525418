/*
 * Writes a block to a device and raises EIconFileError when fewer bytes are written.
 */
#include "export/icon_stream_bytes.h"

#include "export/icon_exception.h"

void WriteAll(QIODevice& stream, const char* data, qint64 size)
{
    if (stream.write(data, size) != size)
        throw EIconFileError(
            QStringLiteral("Cannot write the icon data. %1").arg(stream.errorString()));
}
