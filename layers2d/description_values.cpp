/*
 * Converts each kind of description field to text and back: decimal integers, "y"/"n" booleans,
 * reals with "." whatever the locale, comma-terminated point lists and single-line text. The
 * integer and real readers are strict: any text they cannot take whole throws EConvertError,
 * quoting the original text, through notInteger or notReal. readPointList reads each number with
 * readInteger, so it fails in the same way.
 */
#include "layers2d/description_values.h"

#include "platform/system/quoted_value.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

[[noreturn]] void notInteger(const QString& value)
{
    throw EConvertError(
        QStringLiteral("'%1' is not a valid integer value").arg(QuotedValue(value)));
}

[[noreturn]] void notReal(const QString& value)
{
    throw EConvertError(
        QStringLiteral("'%1' is not a valid floating point value").arg(QuotedValue(value)));
}

} // namespace

QString formatInteger(qint64 value)
{
    return QString::number(value);
}

int readInteger(const QString& value)
{
    const QByteArray text = value.toLatin1();
    const char* begin = text.constData();
    const char* end = begin + text.size();
    // A single leading "+" is stepped over because from_chars takes no plus sign. "+-5" keeps its
    // "+" and so fails, and so does a lone "+". Example: "+42" reads as 42.
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-')
        ++begin;
    if (begin == end || value.size() != text.size())
        notInteger(value);
    int result = 0;
    // from_chars reports a value beyond int as out of range, and it stops at any character it
    // cannot take, such as a space, so both throw here.
    const auto [stop, error] = std::from_chars(begin, end, result, 10);
    if (error != std::errc() || stop != end)
        notInteger(value);
    return result;
}

QString formatBoolean(bool value)
{
    return value ? QStringLiteral("y") : QStringLiteral("n");
}

bool readBoolean(const QString& value)
{
    return value == QLatin1String("y");
}

QString formatReal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Negative zero also compares equal here and is written as "0".
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits, then the general form: fixed while the exponent is
    // below 15 and the value not below 0.00001, scientific ("1.5E-7") otherwise.
    char buffer[40];
    // Example: 0.00000015 prints as "1.50000000000000e-07". Dropping the point and the trailing
    // zeros leaves digits "15" and exponent -7; the value is under 1e-5, so the scientific branch
    // gives "1.5E-7". 123.45 gives digits "12345" and exponent 2, so "123" + ".45".
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    QByteArray digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.')
            digits.append(*p);
    }
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    QByteArray out = value < 0 ? "-" : "";
    if (exponent >= 15 || std::fabs(value) < 1e-5) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += '.' + digits.mid(1);
        out += 'E' + QByteArray::number(exponent);
    } else if (exponent >= 0) {
        // This pads with zeros when the significant digits end before the point: 1500 has digits
        // "15" and exponent 3, so "15" widens to "1500".
        out += digits.left(exponent + 1).leftJustified(exponent + 1, '0');
        if (digits.size() > exponent + 1)
            out += '.' + digits.mid(exponent + 1);
    } else {
        // Example: 0.001 has digits "1" and exponent -3; two zeros after the point give "0.001".
        out += "0." + QByteArray(-exponent - 1, '0') + digits;
    }
    return QString::fromLatin1(out);
}

double readReal(const QString& value)
{
    QString normalised = value;
    // A comma counts as a decimal separator, so "1,5" reads as 1.5. The error message still quotes
    // the text as it was given.
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray text = normalised.toLatin1();
    const char* begin = text.constData();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-')
        ++begin;
    if (begin == end || normalised.size() != text.size())
        notReal(value);
    // Only digits, one sign, a point and an exponent; from_chars would also take "inf".
    for (const char* c = begin; c != end; ++c) {
        if (!std::isdigit(static_cast<unsigned char>(*c)) && !std::strchr("+-.eE", *c))
            notReal(value);
    }
    double result = 0;
    // A value too large for a double makes from_chars report out of range, so "1e999" throws as
    // well.
    const auto [stop, error] = std::from_chars(begin, end, result, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(result))
        notReal(value);
    return result;
}

QString formatPointList(const QList<QPoint>& points)
{
    QString out;
    out.reserve(points.size() * 8);
    for (const QPoint& point : points) {
        out += QString::number(point.x());
        out += QLatin1Char(',');
        out += QString::number(point.y());
        out += QLatin1Char(',');
    }
    return out;
}

QList<QPoint> readPointList(const QString& value)
{
    QList<QPoint> points;
    qsizetype start = 0;
    int pending = 0;
    bool havePending = false;
    for (qsizetype comma = value.indexOf(QLatin1Char(',')); comma >= 0;
         comma = value.indexOf(QLatin1Char(','), start)) {
        // Each piece between commas is trimmed, so "1, 2," reads as (1,2). An empty piece, as in
        // "1,,2,", throws. Numbers are paired in order, and an unpaired last one is dropped.
        const int number = readInteger(value.mid(start, comma - start).trimmed());
        if (havePending)
            points.append(QPoint(pending, number));
        else
            pending = number;
        havePending = !havePending;
        start = comma + 1;
    }
    return points;
}

QString formatText(const QString& value)
{
    QString out = value;
    // The two-character break is replaced first so that it becomes one space, not two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}
