/*
 * Checks each limit in kProjectLimits in two ways. A project built exactly at the limit must save
 * with Save2DProject and load back with Load2DProject. The same project pushed one step further
 * must be refused with a ProjectFileError before any byte reaches the disk. Each LimitCase
 * supplies the build-up and the push. The loop then saves, reloads, and runs the optional check on
 * the loaded copy. Finally it proves that the refused save left the earlier file byte-identical
 * and created no other file in the directory.
 */
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"
#include "layers2d/project_limits.h"
#include "platform/graphics2d/image_view_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

// If the file cannot be opened, this returns an empty array instead of failing.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fills with one fixed colour, so a picture that was saved and loaded back can be compared pixel
// by pixel with a fresh filled() of the same size.
QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 40));
    return image;
}

// Pictures past the budget need not be painted: the limits are checked before a pixel is
// read, so these stay untouched address space.
QImage unpainted(int width, int height)
{
    return QImage(width, height, QImage::Format_ARGB32);
}

// Layers are named "L<number>", so refusal messages and the last loaded layer can be matched by
// name, for example "L0".
TLayerX* addLayer(ImageViewModel& view, int number)
{
    TLayerX* layer = TLayerX::Create(view);
    layer->layername = QStringLiteral("L%1").arg(number);
    return layer;
}

// When atLimit is null, the limit project is too costly to round-trip; the loop then saves the
// plain 4 x 4 project as the old file to compare against.
struct LimitCase {
    const char* what;
    // Makes the largest project of its kind the studio allows ...
    std::function<void(ImageViewModel&)> atLimit;
    // ... and then takes it one step past the limit.
    std::function<void(ImageViewModel&)> pastLimit;
    // This is compared with startsWith after the "Cannot write file" prefix, so a case may give
    // only the opening of the message.
    const char* refusal;
    std::function<void(const ImageViewModel&)> checkLoaded = nullptr;
};

} // namespace

TEST(ProjectLimits, TheLargestProjectRoundTripsAndOnePastIsRefusedBeforeWriting)
{
    // The layer refusal text names 2501 and 2500, so this case relies on maxLayers being 2500.
    const int maxLayers = kProjectLimits.maxLayers;
    const LimitCase cases[] = {
        {"layers",
         [=](ImageViewModel& view) {
             for (int i = 0; i < maxLayers; ++i)
                 addLayer(view, i);
         },
         [=](ImageViewModel& view) { addLayer(view, maxLayers); },
         "The project holds 2501 layers; a project file can hold at most 2500.",
         [=](const ImageViewModel& view) {
             ASSERT_EQ(LayersOf(view).size(), size_t(maxLayers));
             // Layers load back in order, so the last one is the layer numbered maxLayers - 1,
             // that is "L2499".
             EXPECT_EQ(LayersOf(view).back()->layername, QStringLiteral("L%1").arg(maxLayers - 1));
         }},
        {"canvas width", [](ImageViewModel& view) { view.SetBitmap(filled(16384, 1)); },
         [](ImageViewModel& view) { view.SetBitmap(filled(16385, 1)); },
         "The canvas size 16385 x 1 is too large: a canvas can have at most 16384 pixels on a "
         "side and 67108864 pixels in all.",
         [](const ImageViewModel& view) { EXPECT_EQ(view.Bitmap(), filled(16384, 1)); }},
        {"canvas height", [](ImageViewModel& view) { view.SetBitmap(filled(1, 16384)); },
         [](ImageViewModel& view) { view.SetBitmap(filled(1, 16385)); },
         "The canvas size 1 x 16385 is too large"},
        // The canvas at the pixel limit (8192 x 8192) would take about a gigabyte to save
        // and read back; the side cases above round-trip, this one checks the refusal.
        {"canvas pixels", nullptr,
         [](ImageViewModel& view) { view.SetBitmap(unpainted(8193, 8192)); },
         "The canvas size 8193 x 8192 is too large"},
        {"picture side",
         [](ImageViewModel& view) { addLayer(view, 0)->Bitmap().image = filled(16384, 1); },
         [](ImageViewModel& view) { LayersOf(view)[0]->sourcePicture = filled(1, 16385); },
         "The layer \"L0\" holds a picture of 1 x 16385 pixels; a project file can hold pictures "
         "of at most 16384 pixels on a side and 67108864 pixels in all.",
         [](const ImageViewModel& view) {
             EXPECT_EQ(LayersOf(view)[0]->Bitmap().image, filled(16384, 1));
         }},
        {"pixels of all pictures", nullptr,
         [](ImageViewModel& view) {
             // Four pictures at the pixel limit fill the budget exactly; one pixel more.
             const QImage full = unpainted(8192, 8192);
             // Each picture is 8192 x 8192 = 67108864 pixels; four make 268435456, and L1's 1 x 1
             // fill picture adds the extra pixel. The 4 x 4 canvas is not part of this sum.
             TLayerX* first = addLayer(view, 0);
             first->fillPicture = first->sourcePicture = first->Bitmap().image =
                 first->alphaMapPicture = full;
             addLayer(view, 1)->fillPicture = filled(1, 1);
         },
         "The pictures of the layers hold 268435457 pixels; a project file can hold at most "
         "268435456."},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("limit.o2d");
        Project2D project;
        ImageViewModel& view = project.Content();
        // Every case starts from a 4 x 4 canvas; the canvas cases replace it through SetBitmap.
        view.SetBitmap(filled(4, 4));
        if (c.atLimit) {
            c.atLimit(view);
            Save2DProject(project, path);
            Project2D back;
            // An empty message from Load2DProject means the load succeeded.
            EXPECT_TRUE(Load2DProject(back, path).isEmpty());
            if (c.checkLoaded)
                c.checkLoaded(back.Content());
        } else {
            Save2DProject(project, path);
        }
        // These are the bytes of the last accepted save, kept to show that the refused save leaves
        // them unchanged.
        const QByteArray before = fileBytes(path);

        c.pastLimit(view);
        try {
            Save2DProject(project, path);
            // Reaching this line means the save past the limit was accepted.
            ADD_FAILURE() << "saved";
        } catch (const ProjectFileError& e) {
            const QString expected = QStringLiteral("Cannot write file \"%1\": ").arg(path) +
                                     QString::fromUtf8(c.refusal);
            EXPECT_TRUE(e.message().startsWith(expected)) << e.what();
        }
        EXPECT_EQ(fileBytes(path), before) << "the old file is untouched";
        // Only the target file may exist, so the refused save must not leave a temporary or
        // partial file beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"limit.o2d"});
    }
}
