#include "platform/system/dialog_service.h"

#include "platform/system/qt_dialog_service.h"

#include <QStringList>

namespace {

DialogService* installedService = nullptr;

} // namespace

DialogService& dialogs()
{
    if (installedService)
        return *installedService;
    static QtDialogService qtService;
    return qtService;
}

void setDialogService(DialogService* service)
{
    installedService = service;
}

DialogServiceGuard::DialogServiceGuard(DialogService& service) : previous_(installedService)
{
    installedService = &service;
}

DialogServiceGuard::~DialogServiceGuard()
{
    installedService = previous_;
}

QStringList qtFilterList(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split('|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        // Qt separates patterns by spaces, the filter texts by semicolons.
        result << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return result;
}
