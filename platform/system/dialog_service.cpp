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

// Whether the text ends with its patterns in parentheses, as "BMP (*.BMP)" does.
bool ShowsPatterns(const QString& text, const QStringList& patterns)
{
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !trimmed.endsWith(QLatin1Char(')')))
        return false;
    const QStringList shown = PatternsOf(trimmed.mid(open + 1, trimmed.size() - open - 2));
    if (shown.size() != patterns.size())
        return false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].compare(patterns[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

} // namespace

QStringList qtFilterList(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split('|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt matches by the last parenthesised group, its patterns apart by spaces; a text
        // showing its patterns already keeps them, the last group is then for matching only.
        const QString patterns = PatternsOf(parts[i + 1]).join(QLatin1Char(' '));
        QString caption = parts[i];
        if (!ShowsPatterns(caption, PatternsOf(parts[i + 1])))
            caption = QStringLiteral("%1 (%2)").arg(caption, patterns);
        result << QStringLiteral("%1 (%2)").arg(caption, patterns);
    }
    return result;
}
