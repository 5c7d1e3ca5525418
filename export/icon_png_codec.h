#pragma once
// PNG files of raw pixels, Qt Core only. Written: straight 8-bit RGBA, every row filtered
// "up", deflated by libdeflate; icons are drawings, whose rows repeat the row above, so this
// is smaller than adaptive filters and several times quicker.

#include "export/icon_file_format.h"

#include <QByteArray>
#include <optional>

// The PNG file of the picture; empty if the compressor fails.
QByteArray EncodeRgbaPng(const TIconRgbaPicture& picture);

// A plain PNG file, 8-bit RGB or RGBA, not interlaced, with no chunk but its header, data
// and end, decoded with libdeflate to the pixels Qt reads from it. Any other file, and
// anything odd (a bad checksum, too much or too little data, a huge size), gives nothing,
// and the caller asks a full decoder, which then decides and names the fault.
std::optional<TIconRgbaPicture> DecodePlainPngPixels(const QByteArray& file);
