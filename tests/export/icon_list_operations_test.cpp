// Operations of the list and its images: checks, messages, change notices and ordering.
#include "export/icon_messages.h"
#include "tests/export/icon_test_support.h"

#include <QPainter>

namespace {

// Sizes of the images in list order, as "WxH/kind".
QStringList shapes(const TIconCursorList& list)
{
    // One string is built per image, such as "16x16/5" for a 16 x 16 32-bit image. The kind is
    // printed as its integer, so ipk8Bit shows as 2 and ipk24Bit as 4 in the tests below.
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << QStringLiteral("%1x%2/%3")
                      .arg(list.Items(i).Width())
                      .arg(list.Items(i).Height())
                      .arg(int(list.Items(i).PixelKind()));
    return result;
}

TEST(IconListOperations, AddChecksSizeAndKindAndLeavesTheListAlone)
{
    struct Case {
        int kind, width, height;
        bool accepted;
    };
    // Sides of 2 and 255 are accepted, and 1 and 257 are rejected. Kinds 6 and -1 fail with the
    // same size message.
    const Case cases[] = {
        {ipk32Bit, 255, 255, true}, {ipk32Bit, 2, 2, true},     {ipk8BitGray, 2, 255, true},
        {ipk32Bit, 257, 32, false}, {ipk32Bit, 32, 257, false}, {ipk32Bit, 1, 32, false},
        {ipk32Bit, 32, 1, false},   {6, 32, 32, false},         {-1, 32, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.width << "x" << c.height);
        TIconCursorList list;
        list.Add(ipk24Bit, 16, 16);
        int changes = 0;
        list.OnChange = [&](TIconCursorList&) { ++changes; };
        if (c.accepted) {
            TIconCursorImage& image = list.Add(c.kind, c.width, c.height);
            EXPECT_EQ(list.Count(), 2);
            EXPECT_EQ(image.Width(), c.width);
            EXPECT_EQ(image.DirEntry().Height, c.height);
            EXPECT_EQ(image.Tag, 0);
            // One successful Add fires OnChange once. The handler is set after the first Add, so
            // that Add is not counted.
            EXPECT_EQ(changes, 1);
        } else {
            EXPECT_EQ(IconErrorOf([&] { list.Add(c.kind, c.width, c.height); }),
                      IconMessages::InvalidSize(c.width, c.height));
            // A rejected Add throws before touching the list, so the count stays 1 and no notice
            // fires.
            EXPECT_EQ(list.Count(), 1);
            EXPECT_EQ(changes, 0);
        }
    }
}

TEST(IconListOperations, IndexChecksUseTheIndexMessage)
{
    TIconCursorList list;
    list.Add(ipk32Bit, 16, 16);
    list.Add(ipk32Bit, 24, 24);
    // Valid indices run from 0 to Count() - 1, and the message carries the bad index.
    EXPECT_EQ(IconErrorOf([&] { list.Items(2); }), IconMessages::IndexOutOfBounds(2));
    EXPECT_EQ(IconErrorOf([&] { list.Items(-1); }), IconMessages::IndexOutOfBounds(-1));
    EXPECT_EQ(IconErrorOf([&] { list.Delete(5); }), IconMessages::IndexOutOfBounds(5));
    TIconCursorList other;
    TIconCursorImage& stranger = other.Add(ipk32Bit, 8, 8);
    // Removing another list's image reports -1, the index IndexOf gives it.
    EXPECT_EQ(IconErrorOf([&] { list.Remove(&stranger); }), IconMessages::IndexOutOfBounds(-1));
    EXPECT_EQ(IconErrorOf([&] {
                  // Insert accepts only indices below Count(), so inserting at 2 in a two-image
                  // list fails rather than appending.
                  list.Insert(2, std::make_unique<TIconCursorImage>(&list, ipk32Bit, 8, 8));
              }),
              IconMessages::IndexOutOfBounds(2));
    EXPECT_EQ(IconErrorOf([&] { list.Insert(0, nullptr); }), IconMessages::NilEntry());
    // None of the failed calls changed the list.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf(&stranger), -1);
}

TEST(IconListOperations, InsertDeleteRemoveClearKeepOffsetsAndNotify)
{
    TIconCursorList list;
    int changes = 0;
    list.OnChange = [&](TIconCursorList&) { ++changes; };
    list.Add(ipk32Bit, 16, 16);
    list.Add(ipk32Bit, 32, 32);
    list.Sort(iskSizeThenKind, 0);
    TIconCursorList other;
    auto moved = std::make_unique<TIconCursorImage>(&other, ipk8Bit, 48, 48);
    TIconCursorImage* inserted = moved.get();
    // Insert takes ownership: the image built for other now reports this list as its owner, and
    // the list is no longer sorted.
    list.Insert(1, std::move(moved));
    EXPECT_EQ(inserted->Owner(), &list);
    EXPECT_EQ(list.SortKey(), iskUnsorted);
    EXPECT_EQ(shapes(list), QStringList({"16x16/5", "48x48/2", "32x32/5"}));
    // Offsets follow the order at once.
    EXPECT_EQ(list.Items(1).DirEntry().ImageOffset, 6u + 48 + list.Items(0).DataSize());
    EXPECT_EQ(list.Items(2).DirEntry().ImageOffset,
              6u + 48 + list.Items(0).DataSize() + list.Items(1).DataSize());

    // Remove returns the index the image had.
    EXPECT_EQ(list.Remove(inserted), 1);
    EXPECT_EQ(shapes(list), QStringList({"16x16/5", "32x32/5"}));
    EXPECT_EQ(list.Items(1).DirEntry().ImageOffset, 6u + 32 + list.Items(0).DataSize());
    list.Delete(0);
    EXPECT_EQ(shapes(list), QStringList({"32x32/5"}));
    // With one image left, its offset is 6 + 16 = 22.
    EXPECT_EQ(list.Items(0).DirEntry().ImageOffset, 22u);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Two adds, sort, insert, remove, delete, clear.
    EXPECT_EQ(changes, 7);
}

TEST(IconListOperations, SortByBothKeysInBothDirections)
{
    struct Case {
        std::uint8_t key, direction;
        QStringList order;
    };
    // Unsorted keeps the order the images were added. For sorting, size is width plus height, so
    // 24 x 8 ties with 16 x 16 at 32 and the kind breaks the tie. Kind order puts 2 (ipk8Bit)
    // before 4 (ipk24Bit) before 5 (ipk32Bit).
    const Case cases[] = {
        {iskUnsorted, 0, {"32x32/5", "16x16/2", "32x32/2", "16x16/5", "24x8/4"}},
        {iskKindThenSize, 0, {"16x16/2", "32x32/2", "24x8/4", "16x16/5", "32x32/5"}},
        {iskKindThenSize,
         IconSortDescending,
         {"32x32/5", "16x16/5", "24x8/4", "32x32/2", "16x16/2"}},
        {iskSizeThenKind, 0, {"16x16/2", "24x8/4", "16x16/5", "32x32/2", "32x32/5"}},
        {iskSizeThenKind, 7, {"16x16/2", "24x8/4", "16x16/5", "32x32/2", "32x32/5"}},
        {iskSizeThenKind,
         IconSortDescending,
         {"32x32/5", "32x32/2", "16x16/5", "24x8/4", "16x16/2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.key) << "/" << int(c.direction));
        TIconCursorList list;
        list.Add(ipk32Bit, 32, 32);
        list.Add(ipk8Bit, 16, 16);
        list.Add(ipk8Bit, 32, 32);
        list.Add(ipk32Bit, 16, 16);
        list.Add(ipk24Bit, 24, 8); // size 32 like 16 x 16
        // Direction 7 is not IconSortDescending and sorts ascending, yet SortDirection returns 7
        // unchanged. Each descending order is the exact reverse of the ascending one.
        list.Sort(c.key, c.direction);
        EXPECT_EQ(shapes(list), c.order);
        EXPECT_EQ(list.SortKey(), c.key);
        EXPECT_EQ(list.SortDirection(), c.direction);
    }
}

TEST(IconListOperations, AssignCopiesImagesKindAndSortSettings)
{
    TIconCursorList source;
    source.Add(ipk32Bit, 20, 20).SetColorBitmap(PatternPicture(20, 20, true));
    source.Add(ipk4Bit, 16, 16).SetColorBitmap(PatternPicture(16, 16, false));
    source.SetKind(ickCursor);
    source.Items(0).SetHotspot(7, 8);
    source.Sort(iskKindThenSize, IconSortDescending);
    source.Items(0).Tag = 42;

    TIconCursorList copy;
    copy.Add(ipk8Bit, 64, 64);
    // Assign drops copy's own 64 x 64 image and takes source's images, kind and sort settings.
    copy.Assign(source);
    EXPECT_EQ(shapes(copy), shapes(source));
    EXPECT_EQ(copy.Kind(), ickCursor);
    EXPECT_EQ(copy.SortKey(), iskKindThenSize);
    EXPECT_EQ(copy.SortDirection(), IconSortDescending);
    // The copies belong to copy, and Tag is not carried over: source's 42 becomes 0.
    EXPECT_EQ(copy.Items(0).Owner(), &copy);
    EXPECT_EQ(copy.Items(0).Tag, 0);
    EXPECT_EQ(copy.SaveToBuffer(), source.SaveToBuffer());

    // Image assignment copies the record, kind and bitmaps.
    TIconCursorImage& target = copy.Add(ipk1Bit, 2, 2);
    // Image Assign turns a 2 x 2 1-bit image into the 16 x 16 4-bit one.
    target.Assign(source.Items(1));
    EXPECT_EQ(target.PixelKind(), ipk4Bit);
    EXPECT_EQ(target.ColorBitmap(), source.Items(1).ColorBitmap());
    EXPECT_EQ(target.DirEntry().Width, 16);
}

TEST(IconListOperations, SetAlphaChecksKindThenPosition)
{
    TIconCursorList list;
    TIconCursorImage& rgba = list.Add(ipk32Bit, 4, 3);
    TIconCursorImage& rgb = list.Add(ipk24Bit, 4, 3);
    rgba.SetColorBitmap(PatternPicture(4, 3, false));
    const QRgb before = rgba.ColorBitmap().pixel(3, 2);
    rgba.SetAlpha(3, 2, 77);
    // SetAlpha replaces only the top byte of the ARGB pixel and keeps its colour.
    EXPECT_EQ(rgba.ColorBitmap().pixel(3, 2), (before & 0x00ffffffu) | (77u << 24));

    struct Case {
        TIconCursorImage* image;
        int x, y;
        QString message;
    };
    // Positions must lie within 0..3 by 0..2. For the 24-bit image the kind is checked first, so
    // even (99, -5) gives the no-transparency message.
    const Case cases[] = {
        {&rgba, 4, 0, IconMessages::InvalidTransparentPixel(4, 0)},
        {&rgba, 0, 3, IconMessages::InvalidTransparentPixel(0, 3)},
        {&rgba, -1, 0, IconMessages::InvalidTransparentPixel(-1, 0)},
        {&rgb, 0, 0, IconMessages::NoTransparentPixels()},
        {&rgb, 99, -5, IconMessages::NoTransparentPixels()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IconErrorOf([&] { c.image->SetAlpha(c.x, c.y, 0); }), c.message);
}

TEST(IconListOperations, PaletteQueries)
{
    TIconCursorList list;
    TIconCursorImage& image = list.Add(ipk4Bit, 5, 4);
    // A fresh 4-bit image has a 16-entry palette in which 9 is pure red and 12 pure blue.
    EXPECT_EQ(image.PaletteColor(9), qRgb(255, 0, 0));
    EXPECT_EQ(IconErrorOf([&] { image.PaletteColor(16); }),
              IconMessages::PaletteIndexOutOfRange(16));
    EXPECT_EQ(IconErrorOf([&] { image.PaletteColor(-1); }),
              IconMessages::PaletteIndexOutOfRange(-1));
    // A 24-bit image has no palette, so even index 0 is out of range.
    EXPECT_EQ(IconErrorOf([&] { list.Add(ipk24Bit, 2, 2).PaletteColor(0); }),
              IconMessages::PaletteIndexOutOfRange(0));
    EXPECT_EQ(image.IndexOfColor(qRgb(0, 0, 255)), 12);
    EXPECT_EQ(image.IndexOfColor(qRgb(1, 2, 3)), -1);

    // All black when fresh; two pixels drawn red.
    EXPECT_EQ(image.CountColor(qRgb(0, 0, 0)), 20);
    image.EditColorBitmap([](QImage& bitmap) {
        bitmap.setPixel(0, 0, 9);
        bitmap.setPixel(4, 3, 9);
    });
    // CountColor counts pixels through the palette: 20 is 5 x 4 fresh pixels, and the two redrawn
    // pixels move from black to red.
    EXPECT_EQ(image.CountColor(qRgb(255, 0, 0)), 2);
    EXPECT_EQ(image.CountColor(qRgb(0, 0, 0)), 18);

    TIconCursorImage& direct = list.Add(ipk32Bit, 3, 3);
    direct.SetColorBitmap(PatternPicture(3, 3, true));
    // For a 32-bit image the given colour is compared with pixel values. The test expects exactly
    // one pixel of the alpha pattern to equal the plain pattern's pixel at (1, 1).
    EXPECT_EQ(direct.CountColor(PatternPicture(3, 3, false).pixel(1, 1)), 1);
}

TEST(IconListOperations, ColorBitmapsAreConvertedToTheKind)
{
    TIconCursorList list;
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(0);
    picture.setPixel(0, 0, qRgba(250, 10, 10, 0));   // near red, transparent
    picture.setPixel(1, 0, qRgba(10, 10, 120, 200)); // near dark blue

    TIconCursorImage& palette16 = list.Add(ipk4Bit, 2, 2);
    palette16.SetColorBitmap(picture);
    EXPECT_EQ(palette16.ColorBitmap().format(), QImage::Format_Indexed8);
    // The 4-bit kind becomes an 8-bit indexed bitmap. Near red maps to 9, the red entry, even at
    // alpha 0, and near dark blue maps to 4.
    EXPECT_EQ(palette16.ColorBitmap().pixelIndex(0, 0), 9);
    EXPECT_EQ(palette16.ColorBitmap().pixelIndex(1, 0), 4);

    TIconCursorImage& rgb = list.Add(ipk24Bit, 2, 2);
    rgb.SetColorBitmap(picture);
    // The 24-bit kind drops alpha and keeps the colour, so the fully transparent pixel reads back
    // as opaque 250, 10, 10.
    EXPECT_EQ(rgb.ColorBitmap().pixel(0, 0), qRgb(250, 10, 10));

    TIconCursorImage& rgba = list.Add(ipk32Bit, 2, 2);
    rgba.SetColorBitmap(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // A premultiplied source still leaves the 32-bit bitmap with alpha 200.
    EXPECT_EQ(qAlpha(rgba.ColorBitmap().pixel(1, 0)), 200);

    // A bitmap whose size differs from the image is rejected with the size message.
    EXPECT_EQ(IconErrorOf([&] { rgba.SetColorBitmap(QImage(3, 2, QImage::Format_RGB32)); }),
              IconMessages::InvalidSize(3, 2));
}

TEST(IconListOperations, DrawShowsAlphaOrMask)
{
    TIconCursorList list;
    TIconCursorImage& masked = list.Add(ipk24Bit, 2, 2); // black
    QImage mask(2, 2, QImage::Format_RGB32);
    mask.fill(Qt::black);
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(255, 255, 255));
    // White marks (1, 0) as transparent in the 24-bit image's mask.
    masked.SetMaskBitmap(mask);

    TIconCursorImage& alpha = list.Add(ipk32Bit, 2, 2);
    alpha.EditColorBitmap([](QImage& bitmap) {
        bitmap.setPixel(0, 0, qRgba(255, 0, 0, 255));
        bitmap.setPixel(1, 0, qRgba(0, 255, 0, 0));
    });
    QImage white(2, 2, QImage::Format_RGB32);
    white.fill(Qt::white);
    alpha.SetMaskBitmap(white); // all transparent, yet ignored: alpha is used

    QImage canvas(4, 1, QImage::Format_ARGB32);
    canvas.fill(qRgb(0, 0, 255));
    {
        QPainter painter(&canvas);
        masked.Draw(painter, 0, 0);
        alpha.Draw(painter, 2, 0);
    }
    // Canvas pixel 1 is masked pixel (1, 0), so blue shows through. Pixel 2 is the opaque red
    // alpha pixel, and pixel 3 has alpha 0 so blue shows again.
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(2, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(3, 0), qRgb(0, 0, 255));
    // ToImage turns a black, opaque mask pixel into alpha 255.
    EXPECT_EQ(qAlpha(masked.ToImage().pixel(0, 0)), 255);

    // A 32-bit image whose alpha is 0 everywhere shows its mask instead.
    TIconCursorImage& old = list.Add(ipk32Bit, 2, 2);
    old.SetMaskBitmap(mask);
    // Fresh 32-bit pixels have all XOR bits zero, hence alpha 0 everywhere. The mask's black (0,
    // 0) and white (1, 0) then give alpha 255 and 0.
    EXPECT_EQ(qAlpha(old.ToImage().pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(old.ToImage().pixel(1, 0)), 0);
}

class RenamedList : public TIconCursorList {
public:
    // Only the reported class name differs from TIconCursorList.
    QString ClassName() const override { return QStringLiteral("TSomethingElse"); }
};

TEST(IconListOperations, ImagesCheckTheirOwner)
{
    RenamedList renamed;
    // The image checks its owner by class name, and the message names that class. A null owner is
    // reported as "nil".
    EXPECT_EQ(IconErrorOf([&] { renamed.Add(ipk32Bit, 16, 16); }),
              IconMessages::InvalidOwner("TSomethingElse"));
    EXPECT_EQ(IconErrorOf([&] { TIconCursorImage image(nullptr, ipk32Bit, 16, 16); }),
              IconMessages::InvalidOwner("nil"));
}

} // namespace
