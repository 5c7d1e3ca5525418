#pragma once

#include "projects/new_project_dialog_hook.h"

#include <QString>
#include <QStringList>
#include <optional>

// The quick-new menu's captions, in menu order.
const QStringList& QuickNewCaptions();

// Reads a quick-new caption: trimmed, the first "&" removed, the decimal number before the
// first "x". nullopt when there is no such number.
std::optional<QuickNewSize> ParseQuickNewCaption(const QString& caption);
