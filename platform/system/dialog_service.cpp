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
        result << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    return result;
}
