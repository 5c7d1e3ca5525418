#include "platform/system/app_folders.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>

namespace {

std::function<bool(const QUrl&)>& desktopOpener()
{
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
    return QDir(ProgramFolder()).filePath(QStringLiteral("help"));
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
