#pragma once

#include <QString>

#include <cmath>
#include <optional>

// A number typed into a field: "." or "," as the decimal separator, blanks around it allowed;
// nothing for text that is not a finite number.
inline std::optional<double> ReadDecimalText(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
