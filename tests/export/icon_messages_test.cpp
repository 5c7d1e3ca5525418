// The icon list's texts, written out literally once: every other test compares with
// IconMessages, so a changed word fails here.
#include "export/icon_messages.h"

#include <gtest/gtest.h>

// Sample arguments include negative and out-of-range numbers, so the expected texts show that each
// number is printed as given, with its sign.
TEST(IconMessages, AreTheTextsTheUserSees)
{
    // Each row pairs a built message with the exact UTF-8 text expected, so adding a message means
    // adding one row here.
    const std::pair<QString, const char*> texts[] = {
        {IconMessages::IndexOutOfBounds(-1), "Icon list index out of bounds: (-1)"},
        {IconMessages::NilEntry(), "Can not add Nil entries to icon list."},
        {IconMessages::SaveEmptyList(),
         "In order to save an icon file, there must at least be one icon in the list."},
        {IconMessages::InvalidHeader(), "Not a valid icon file header."},
        {IconMessages::SomeIconsNotLoaded(),
         "Some icons could not be loaded due to the following errors: "},
        {IconMessages::InvalidOwner("TSomethingElse"),
         "Invalid owner: (TSomethingElse), owner must be TIconList"},
        {IconMessages::CorruptFile(), "Can not load icon from file: The file could be corrupt."},
        {IconMessages::InvalidSize(256, -16),
         "Invalid size specified in width or height: (Width = 256, Height = -16)"},
        {IconMessages::InvalidColorDepth(16), "Invalid color depth in bitmap header: (BPP = 16)"},
        {IconMessages::PaletteIndexOutOfRange(16), "Palette index out of range: (Index = 16)"},
        {IconMessages::NoTransparentPixels(), "Icon has no transparent pixels."},
        {IconMessages::InvalidTransparentPixel(4, -1),
         "Invalid transparent pixels: (X = 4, Y = -1)"},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so every wrong text in the array is reported in one run
    // instead of stopping at the first.
    for (const auto& [message, literal] : texts)
        EXPECT_EQ(message, QString::fromUtf8(literal));
}
