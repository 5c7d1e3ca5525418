#pragma once
// PNG data blocks of icon images: straight 8-bit RGBA, every row filtered "up", deflated by
// libdeflate. Icons are drawings, whose rows repeat the row above, so this is smaller than
// Qt's adaptive filters and several times quicker.

#include <QByteArray>
#include <QImage>

// The PNG file of the picture (converted to Format_ARGB32 when it is not).
QByteArray EncodeIconPng(const QImage& picture);
