/*
 * Moves the image plugin paths out of Qt's reach and back again, and prints error and warning
 * lines with one prefix each. One mutex guards the saved paths. While they are held, Qt's library
 * paths are empty; a second hold keeps the first saved list, and allowing restores it once.
 */
#include "app/cli/cli_files.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <mutex>
#include <optional>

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

namespace {

void printLines(QTextStream& err, const QString& prefix, const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    // Empty lines are dropped, so an empty text prints nothing.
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
