#pragma once

#include "platform/base/orlanda_error.h"

#include <QList>
#include <QPoint>
#include <QString>

// Value formats of the 2D project description: how each kind of field is written and
// read back.

// A value that is not a valid number where one is expected. Stops a load.
class EConvertError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// Decimal with "-" for negatives; reading is strict and throws EConvertError.
QString formatInteger(qint64 value);
int readInteger(const QString& value);

// "y" or "n"; only exactly "y" reads as true.
QString formatBoolean(bool value);
bool readBoolean(const QString& value);

// The shortest general form with at most 15 significant digits and "." as decimal
// separator whatever the locale. Reading accepts "." or "," and throws EConvertError on
// anything else, infinities and NaN included.
QString formatReal(double value);
double readReal(const QString& value);

// Every point's x and y, each followed by ",". Reading takes numbers up to each ",", two
// to a point; a trailing number without "," is ignored.
QString formatPointList(const QList<QPoint>& points);
QList<QPoint> readPointList(const QString& value);

// Single-line text: a line break would end the key line early, so it becomes a space.
QString formatText(const QString& value);
