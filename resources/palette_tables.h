#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
// QRgb and its helpers are inline: this header needs no Qt Gui library, only its headers.
#include <QtGui/qrgb.h>

// The four built-in palettes of new paletted icon images, kept as application resources:
// "ICOCOLORTABLE2", "ICOCOLORTABLE16", "ICOCOLORTABLE256" and "ICOCOLORTABLE256GRAY".
// A table is a run of 6-byte entries (red, green, blue as 16-bit little-endian values whose
// low byte counts); its entry count is the resource size divided by 6.
//
//   const QList<QRgb>& grey = PaletteTable("ICOCOLORTABLE256GRAY");  // 256 opaque greys

// Entries of the named table as opaque colours; empty for an unknown name. Tables are read
// once and shared; safe to call from any thread.
const QList<QRgb>& PaletteTable(const QString& name);

// Decodes a table's bytes; a trailing partial entry is ignored.
QList<QRgb> DecodePaletteTable(const QByteArray& bytes);
