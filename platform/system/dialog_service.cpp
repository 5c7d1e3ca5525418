#include "platform/system/dialog_service.h"

#include "platform/system/qt_dialog_service.h"

#include <QRegularExpression>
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

namespace {

// The patterns of a list written with ";" or spaces between them.
QStringList PatternsOf(const QString& list)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    return list.split(separators, Qt::SkipEmptyParts);
}

} // namespace

QStringList qtFilterList(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split('|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt matches by the last parenthesised group, its patterns apart by spaces; the dialog
        // hides that group, so the caption shows as written.
        result << QStringLiteral("%1 (%2)").arg(parts[i], PatternsOf(parts[i + 1]).join(' '));
    }
    return result;
}
