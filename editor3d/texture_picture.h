#pragma once

#include <QImage>
#include <QString>

// The largest texture side, as the scene streams bound the pictures they read.
constexpr int kMaxTextureSide = 4096;

// Reads a picture file for a material's texture through the shared picture loader, refusing
// pictures past kMaxTextureSide on a side. Throws PictureReadError (an OrlandaError) with the
// user's text naming the file.
QImage ReadTexturePicture(const QString& fileName);
