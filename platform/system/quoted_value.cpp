#include "platform/system/quoted_value.h"

QString QuotedValue(QStringView value)
{
    if (value.size() <= kQuotedValueLength)
        return value.toString();
    qsizetype length = kQuotedValueLength;
    // Never cut a surrogate pair in two.
    if (value[length - 1].isHighSurrogate())
        --length;
    return value.left(length).toString() + QChar(0x2026);
}
