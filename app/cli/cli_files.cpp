#include "app/cli/cli_files.h"

#include "platform/system/atomic_file.h"

#include <QImageWriter>
#include <stdexcept>

void WritePngAtomically(const QImage& picture, const QString& path)
{
    const auto failure = ReplaceFileAtomically(path, [&picture](QIODevice& device) {
        QImageWriter writer(&device, "png");
        return writer.write(picture) ? QString() : writer.errorString();
    });
    if (!failure)
        return;
    const QString text = failure->stage == AtomicWriteFailure::Stage::Create
                             ? QStringLiteral("Cannot create file \"%1\". %2")
                             : QStringLiteral("Cannot write file \"%1\". %2");
    throw std::runtime_error(text.arg(path, failure->reason).toStdString());
}
