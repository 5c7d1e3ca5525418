/*
 * Locates the program's data, executable and help folders, and opens URLs through a replaceable
 * opener.
 */
#include "platform/system/app_folders.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::function<bool(const QUrl&)>& desktopOpener()
{
    // An empty opener means QDesktopServices is used.
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

} // namespace

QString ApplicationDataFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = ProgramFolder();
    return QDir(base).filePath(QStringLiteral("Orlanda3D"));
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString HelpFolder()
{
    // Beside the program in a build tree; under share/ once installed.
    const QDir program(ProgramFolder());
    const QString beside = program.filePath(QStringLiteral("help"));
    const QString installed =
        QDir::cleanPath(program.filePath(QStringLiteral("../share/orlanda3d/help")));
    // The installed folder is chosen only when it exists and the build-tree one does not;
    // otherwise the path beside the program is returned even if it is missing.
    return !QFileInfo(beside).isDir() && QFileInfo(installed).isDir() ? installed : beside;
}

bool OpenWithDesktop(const QUrl& url)
{
    if (desktopOpener())
        return desktopOpener()(url);
    return QDesktopServices::openUrl(url);
}

void SetDesktopOpener(std::function<bool(const QUrl&)> opener)
{
    desktopOpener() = std::move(opener);
}
