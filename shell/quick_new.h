#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What a quick-new menu item asks of the new-project dialog.
struct QuickNewSize {
    enum class Choice {
        FixedSize,  // check the "<n>x<n>" choice of the icon page
        CustomSize, // check "Custom" with width and height n
        Unchanged   // leave the page as it is
    };
    int size = 0;
    Choice choice = Choice::Unchanged;
    bool operator==(const QuickNewSize&) const = default;
};

// The quick-new menu's captions, in menu order.
const QStringList& QuickNewCaptions();

// Reads a quick-new caption: trimmed, the first "&" removed, the decimal number before the
// first "x". nullopt when there is no such number.
std::optional<QuickNewSize> ParseQuickNewCaption(const QString& caption);
