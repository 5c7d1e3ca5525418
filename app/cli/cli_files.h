#pragma once

#include <QString>
#include <QTextStream>

// Qt scans its image plugin folders the first time a picture is read or written, which
// costs more than a small icon command. Commands that read and write PNG and BMP, which Qt
// and we handle without plugins, hold the plugins back; a reader or writer of another
// format lets them in first. Both are safe to call from several threads.
void HoldBackImagePlugins();
void AllowImagePlugins();

// Error and warning lines all start with "orlanda-cli: ", one prefix for every line of a
// text that holds several.
void PrintError(QTextStream& err, const QString& text);
void PrintWarning(QTextStream& err, const QString& text);
