/*
 * Resolves TColor values to Qt colours. A system colour is looked up by its low byte in a table.
 * That table is the one given to SetSystemColorTable if any; otherwise it is rebuilt from the
 * application palette on each call, or the fixed classic table is used when no GUI application
 * exists. Other colours hold red in the low byte, green in the next and blue in the third.
 */
#include "platform/graphics2d/color.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <optional>

namespace {

std::optional<SystemColorTable>& InstalledTable()
{
    // Created on first use; while it stays empty, opaque asks DefaultSystemColorTable on every
    // call.
    static std::optional<SystemColorTable> table;
    return table;
}

// Classic desktop values, used when there is no application palette to ask.
constexpr SystemColorTable ClassicTable = {
    0xFFC8C8C8, 0xFF000000, 0xFF99B4D1, 0xFFBFCDDB, 0xFFF0F0F0, 0xFFFFFFFF, 0xFF646464, 0xFF000000,
    0xFF000000, 0xFF000000, 0xFFB4B4B4, 0xFFF4F7FC, 0xFFABABAB, 0xFF0078D7, 0xFFFFFFFF, 0xFFF0F0F0,
    0xFFA0A0A0, 0xFF6D6D6D, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF696969, 0xFFE3E3E3, 0xFF000000,
    0xFFFFFFE1, 0xFF000000, 0xFF0066CC, 0xFFB9D1EA, 0xFFD7E4F2, 0xFF3399FF, 0xFFF0F0F0};

} // namespace

SystemColorTable DefaultSystemColorTable()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return ClassicTable;
    }
    const QPalette p = QGuiApplication::palette();
    auto c = [&](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        // Forces full alpha whatever the palette holds; the group defaults to Active.
        return p.color(group, role).rgb() | 0xFF000000u;
    };
    // Indices follow the system colour numbering: scroll bar, desktop, active caption, ...
    return {c(QPalette::Button),
            c(QPalette::Dark),
            c(QPalette::Highlight),
            c(QPalette::Highlight, QPalette::Inactive),
            c(QPalette::Window),
            c(QPalette::Base),
            c(QPalette::Shadow),
            c(QPalette::WindowText),
            c(QPalette::Text),
            c(QPalette::HighlightedText),
            c(QPalette::Window),
            c(QPalette::Window),
            c(QPalette::Mid),
            c(QPalette::Highlight),
            c(QPalette::HighlightedText),
            c(QPalette::Button),
            c(QPalette::Dark),
            c(QPalette::Text, QPalette::Disabled),
            c(QPalette::ButtonText),
            c(QPalette::HighlightedText, QPalette::Inactive),
            c(QPalette::Light),
            c(QPalette::Shadow),
            c(QPalette::Midlight),
            c(QPalette::ToolTipText),
            c(QPalette::ToolTipBase),
            0xFF000000u,
            c(QPalette::Link),
            c(QPalette::Highlight),
            c(QPalette::Highlight, QPalette::Inactive),
            c(QPalette::Highlight),
            c(QPalette::Window)};
}

void SetSystemColorTable(const SystemColorTable& table)
{
    InstalledTable() = table;
}

void ResetSystemColorTable()
{
    InstalledTable().reset();
}

QRgb opaque(TColor color)
{
    if (IsSystemColor(color)) {
        const int index = color & 0xFF;
        // An index past the table's end yields opaque black instead of reading outside the table.
        if (index >= SystemColorCount) {
            return 0xFF000000u;
        }
        const SystemColorTable table =
            InstalledTable() ? *InstalledTable() : DefaultSystemColorTable();
        return table[static_cast<std::size_t>(index)] | 0xFF000000u;
    }
    // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33; the top byte is not used.
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QRgb withAlpha(TColor color, int alpha)
{
    const QRgb rgb = opaque(color);
    // The clamped alpha replaces the full alpha that opaque returns: 300 becomes 255 and -5
    // becomes 0.
    return (rgb & 0x00FFFFFFu) | (static_cast<QRgb>(std::clamp(alpha, 0, 255)) << 24);
}
