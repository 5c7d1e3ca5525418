#include "app/cli/cli_files.h"

#include "platform/imaging/picture_writer.h"
#include "platform/system/atomic_file.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace {

std::mutex pluginPathsMutex;
std::optional<QStringList> heldBackPluginPaths;

} // namespace

void HoldBackImagePlugins()
{
    const std::lock_guard lock(pluginPathsMutex);
    if (heldBackPluginPaths)
        return;
    heldBackPluginPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
}

void AllowImagePlugins()
{
    const std::lock_guard lock(pluginPathsMutex);
    if (!heldBackPluginPaths)
        return;
    QCoreApplication::setLibraryPaths(*heldBackPluginPaths);
    heldBackPluginPaths.reset();
}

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
    if (format != "png" && format != "bmp")
        AllowImagePlugins();
    const QByteArray bytes = EncodePicture(picture, format);
    const auto failure = ReplaceFileAtomically(path, bytes);
    if (!failure)
        return;
    throw std::runtime_error(AtomicWriteFailureText(path, *failure).toStdString());
}

namespace {

void printLines(QTextStream& err, const QString& prefix, const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : text.split(lineEnd, Qt::SkipEmptyParts))
        err << prefix << line << '\n';
}

} // namespace

void PrintError(QTextStream& err, const QString& text)
{
    printLines(err, QStringLiteral("orlanda-cli: "), text);
}

void PrintWarning(QTextStream& err, const QString& text)
{
    printLines(err, QStringLiteral("orlanda-cli: warning: "), text);
}
