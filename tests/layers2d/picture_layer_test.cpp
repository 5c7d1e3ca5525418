// Pictures from files become layers through ReadLayerPicture, and grey maps become alpha.
#include "layers2d/alpha_map.h"
#include "layers2d/layer.h"
#include "layers2d/picture_layer.h"
#include "platform/graphics2d/image_view_model.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString errorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const PictureReadError& error) {
        return error.message();
    }
    return QStringLiteral("(read)");
}

} // namespace

TEST(PictureLayerFiles, AFileBecomesALayerAndBadFilesAddNothing)
{
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    const QString png = dir.filePath("dot.png");
    ASSERT_TRUE(picture.save(png));
    const QString broken = dir.filePath("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.close();

    ImageViewModel view;
    const QImage read = ReadLayerPicture(png);
    TLayerX* layer = AddPictureLayer(view, read, "dot.png", {10, 10}, {32, 32});
    EXPECT_EQ(layer->Bitmap().image.size(), QSize(8, 6));
    EXPECT_EQ(layer->Bitmap().image.pixel(7, 5), qRgb(1, 2, 3));

    EXPECT_TRUE(errorOf([&] { ReadLayerPicture(broken); })
                    .startsWith("Cannot read the picture \"" + broken + "\""));
    EXPECT_TRUE(errorOf([&] { ReadLayerPicture(dir.filePath("missing.png")); })
                    .startsWith("Cannot read the picture \"" + dir.filePath("missing.png")));
    EXPECT_TRUE(errorOf([&] { ReadLayerPicture(dir.path()); })
                    .startsWith("Cannot read the picture \"" + dir.path()));
    // A texture asks for a tighter bound.
    EXPECT_TRUE(errorOf([&] { ReadLayerPicture(png, PictureBounds::Square(4)); })
                    .contains("is too large (8 x 6 pixels)"));
}

TEST(AlphaFromGreyMap, AlphaIsTheGreysMeanWithNearWhiteOpaqueAndColourKept)
{
    const struct {
        QRgb grey;
        int alpha;
    } cases[] = {
        {qRgb(0, 0, 0), 0},       {qRgb(30, 60, 90), 60},    {qRgb(252, 252, 252), 252},
        {qRgb(253, 253, 253), 255}, {qRgb(254, 254, 254), 255}, {qRgb(255, 255, 253), 255},
        {qRgb(255, 255, 255), 255}, {qRgb(100, 101, 101), 100},
    };
    const int n = int(std::size(cases));
    QImage picture(n + 1, 1, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 7));
    QImage map(n, 1, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i)
        map.setPixel(i, 0, cases[i].grey);
    AlphaFromGreyMap(picture, map);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(qAlpha(picture.pixel(i, 0)), cases[i].alpha) << i;
        EXPECT_EQ(picture.pixel(i, 0) & 0xFFFFFFu, 0x0A141Eu) << i;
    }
    // Past the map's edge: white, so opaque.
    EXPECT_EQ(qAlpha(picture.pixel(n, 0)), 255);
}
