#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// The four built-in palettes of new paletted icon images, kept as application resources:
// "ICOCOLORTABLE2", "ICOCOLORTABLE16", "ICOCOLORTABLE256" and "ICOCOLORTABLE256GRAY".
// A table is a run of 6-byte entries (red, green, blue as 16-bit little-endian values whose
// low byte counts); its entry count is the resource size divided by 6.
//
//   const QList<PaletteRgb>& grey = PaletteTable("ICOCOLORTABLE256GRAY");  // 256 opaque greys

// One colour as 0xAARRGGBB, the layout (and type) of QRgb: the tables serve the Core-only
// icon file layer as well as QImage colour tables.
using PaletteRgb = quint32;

constexpr PaletteRgb PaletteOpaqueRgb(int red, int green, int blue)
{
    return 0xff000000u | (PaletteRgb(red & 0xff) << 16) | (PaletteRgb(green & 0xff) << 8) |
           PaletteRgb(blue & 0xff);
}

// Entries of the named table as opaque colours; empty for an unknown name. Tables are read
// once and shared; safe to call from any thread.
const QList<PaletteRgb>& PaletteTable(const QString& name);

// Decodes a table's bytes; a trailing partial entry is ignored.
QList<PaletteRgb> DecodePaletteTable(const QByteArray& bytes);
