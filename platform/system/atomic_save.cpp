/*
 * Turns a failed atomic replace into a UserError that names the path and the system's reason.
 */
#include "platform/system/atomic_save.h"

#include "platform/system/atomic_file.h"
#include "platform/system/error_hook.h"

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (const auto failure = ReplaceFileAtomically(path, bytes))
        throw UserError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, failure->reason));
}
