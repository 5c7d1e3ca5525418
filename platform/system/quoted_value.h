#pragma once

#include <QString>
#include <QStringView>

// A value read from a file, as a message quotes it: at most kQuotedValueLength characters,
// then "…", so a 100 MiB bad number gives a message of one line, not of 100 MiB.
constexpr qsizetype kQuotedValueLength = 40;

QString QuotedValue(QStringView value);
