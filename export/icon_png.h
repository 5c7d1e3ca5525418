#pragma once
// PNG data blocks of icon images: straight 8-bit RGBA, every row filtered "up", deflated by
// libdeflate. Icons are drawings, whose rows repeat the row above, so this is smaller than
// Qt's adaptive filters and several times quicker.

#include <QByteArray>
#include <QImage>

#include <optional>

// The PNG file of the picture (converted to Format_ARGB32 when it is not).
QByteArray EncodeIconPng(const QImage& picture);

// A plain PNG file, 8-bit RGB or RGBA, not interlaced, with no chunk but its header, data
// and end, as Qt reads it (then converted to Format_ARGB32), decoded with libdeflate. Any
// other file, and anything odd (a bad checksum, too much or too little data, a huge size),
// gives nothing, and the caller asks Qt, which then decides and names the fault.
std::optional<QImage> DecodePlainPng(const QByteArray& file);
