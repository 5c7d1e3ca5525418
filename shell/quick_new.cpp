/*
 * Lists the quick-new menu captions and turns a caption back into a size, together with how the
 * new-project dialog takes that size.
 */
#include "shell/quick_new.h"

const QStringList& QuickNewCaptions()
{
    // 255, not 256: the largest size the dialog's custom fields are driven to.
    static const QStringList captions = {"16x16", "24x24", "32x32", "48x48",
                                         "64x64", "72x72", "128x128", "255x255"};
    return captions;
}

std::optional<QuickNewSize> ParseQuickNewCaption(const QString& caption)
{
    QString text = caption.trimmed();
    // Only the first "&", the menu's accelerator mark, is removed; for example, "&32x32" reads as
    // 32.
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        text.remove(amp, 1);
    const qsizetype x = text.indexOf(QLatin1Char('x'));
    // An "x" at position 0, or no "x" at all, leaves no number to read.
    if (x <= 0)
        return std::nullopt;
    bool ok = false;
    const int size = text.left(x).toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    // 16 to 72 give FixedSize, 128 and 255 give CustomSize, and any other number gives Unchanged;
    // for example, "100x100" gives 100 with Unchanged.
    switch (size) {
    case 16:
    case 24:
    case 32:
    case 48:
    case 64:
    case 72:
        return QuickNewSize{size, QuickNewSize::Choice::FixedSize};
    case 128:
    case 255:
        return QuickNewSize{size, QuickNewSize::Choice::CustomSize};
    default:
        return QuickNewSize{size, QuickNewSize::Choice::Unchanged};
    }
}
