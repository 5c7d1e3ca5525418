#pragma once
// PNG data blocks of icon images as QImages, over the raw codec of icon_png_codec.h.

#include "export/icon_file_format.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// The PNG file of the picture (converted to Format_ARGB32 when it is not).
QByteArray EncodeIconPng(const QImage& picture);

// A plain PNG file (see DecodePlainPngPixels) as a Format_ARGB32 picture; any other file
// gives nothing, and the caller asks Qt, which then decides and names the fault.
std::optional<QImage> DecodePlainPng(const QByteArray& file);

// Raw pixels and QImage pictures (Format_ARGB32) of the same pixels.
TIconRgbaPicture RgbaPictureOf(const QImage& picture);
QImage ImageOfRgbaPicture(const TIconRgbaPicture& picture);

// A picture any way Qt reads it, as raw pixels: the fallback for PNG entries that are not
// plain.
std::optional<TIconRgbaPicture> DecodePngThroughQt(const QByteArray& png);
