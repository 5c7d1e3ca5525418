#pragma once

#include <QImage>
#include <QString>

// Writes a picture as PNG next to the target and renames it over the target, so a failed
// command never leaves a partial output file. Throws std::runtime_error with the reason.
void WritePngAtomically(const QImage& picture, const QString& path);
