/*
 * Builds every user-facing text of the icon list as an inline function returning a QString,
 * filling any numbers or names in through QString::arg. Keeping every text here lets the throwing
 * code and the tests compare the same strings.
 */
#pragma once

#include "export/icon_dir_entry.h"

#include <QString>

// The texts the icon list shows, in one place so that code and tests agree on every word.
namespace IconMessages {

inline QString IndexOutOfBounds(int index)
{
    // %1 takes the index that was asked for; Remove passes -1 when the image is not in the list.
    return QStringLiteral("Icon list index out of bounds: (%1)").arg(index);
}
inline QString NilEntry()
{
    return QStringLiteral("Can not add Nil entries to icon list.");
}
inline QString SaveEmptyList()
{
    return QStringLiteral(
        "In order to save an icon file, there must at least be one icon in the list.");
}
inline QString InvalidHeader()
{
    return QStringLiteral("Not a valid icon file header.");
}
// No reader takes a count beyond IconMaxImageCount, so no file is written with one.
inline QString TooManyImages(int count)
{
    // The first arg fills %1 with the limit, and the second fills %2 with the count that was
    // refused.
    return QStringLiteral("An icon or cursor file holds at most %1 images; this one would "
                          "hold %2.")
        .arg(IconMaxImageCount)
        .arg(count);
}
inline QString SomeIconsNotLoaded()
{
    // The text ends in a colon and a space, ready for error texts to follow it.
    return QStringLiteral("Some icons could not be loaded due to the following errors: ");
}
inline QString InvalidOwner(const QString& className)
{
    return QStringLiteral("Invalid owner: (%1), owner must be TIconList").arg(className);
}
inline QString CorruptFile()
{
    return QStringLiteral("Can not load icon from file: The file could be corrupt.");
}
inline QString InvalidSize(int width, int height)
{
    return QStringLiteral("Invalid size specified in width or height: (Width = %1, Height = %2)")
        .arg(width)
        .arg(height);
}
inline QString InvalidColorDepth(int bitCount)
{
    return QStringLiteral("Invalid color depth in bitmap header: (BPP = %1)").arg(bitCount);
}
inline QString PaletteIndexOutOfRange(int index)
{
    return QStringLiteral("Palette index out of range: (Index = %1)").arg(index);
}
inline QString NoTransparentPixels()
{
    return QStringLiteral("Icon has no transparent pixels.");
}
inline QString InvalidTransparentPixel(int x, int y)
{
    return QStringLiteral("Invalid transparent pixels: (X = %1, Y = %2)").arg(x).arg(y);
}

} // namespace IconMessages
