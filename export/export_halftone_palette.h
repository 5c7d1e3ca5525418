#pragma once

#include <QList>
#include <QRgb>

// The fixed 256-colour palette of "256 Colors" export entries: a 6 x 6 x 6 colour cube (levels
// 0, 51, ..., 255; black first) followed by 40 greys between the cube's own. It does not
// depend on the picture, so every 8-bit entry carries the same colour table.
const QList<QRgb>& HalftonePalette();
