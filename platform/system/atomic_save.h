#pragma once

#include <QByteArray>
#include <QString>

// Writes the whole file next to the target and renames it over the target, so a failed
// save leaves the previous file as it was. Throws UserError with the system's reason.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
