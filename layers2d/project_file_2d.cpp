#include "layers2d/project_file_2d.h"

#include "layers2d/project_2d.h"

#include "layers2d/corvane_open_saver.h"
#include "layers2d/layer.h"
#include "layers2d/layer_description_mapping.h"
#include "layers2d/project_layer_names.h"
#include "layers2d/project_limits.h"
#include "platform/archive/archive_error.h"
#include "platform/archive/zip_archive.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/imaging/bmp_codec.h"
#include "platform/system/atomic_file.h"
#include "platform/system/regular_file.h"

#include <QFileInfo>
#include <QHash>

#include <cstring>

namespace {

const QString kCanvasEntry = QStringLiteral("a.bmp");
const QString kDescriptionEntry = QStringLiteral("b.2d");
// Fill picture, source picture, the layer's own picture, alpha map.
constexpr const char* kPictureSuffixes[4] = {"c.bmp", "d.bmp", "e.bmp", "f.bmp"};

const ProjectLimits& kLimits = kProjectLimits;

BmpLimits pictureLimits()
{
    return {kLimits.maxSide, kLimits.maxPixels};
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    if (const auto failure = ReplaceFileAtomically(path, bytes))
        throw ProjectFileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, failure->reason));
}

// Looks pictures up by name: exactly, else without regard to case, as the files of a
// project extracted on a case-insensitive file system were found.
class EntryIndex {
public:
    explicit EntryIndex(const ZipReadResult& archive)
    {
        for (const ZipEntry& entry : archive.entries) {
            exact_.insert(entry.name, &entry);
            folded_.insert(entry.name.toCaseFolded(), &entry);
        }
    }
    const ZipEntry* find(const QString& name) const
    {
        if (const ZipEntry* entry = exact_.value(name))
            return entry;
        return folded_.value(name.toCaseFolded());
    }

private:
    QHash<QString, const ZipEntry*> exact_;
    QHash<QString, const ZipEntry*> folded_;
};

class PictureReader {
public:
    explicit PictureReader(QStringList& warnings) : warnings_(warnings) {}

    // An empty entry is an empty picture; a damaged one is left out with a warning.
    QImage read(const ZipEntry& entry)
    {
        if (entry.data.isEmpty())
            return {};
        QImage image;
        try {
            image = decodeBmp(entry.data, pictureLimits());
        } catch (const BmpError& error) {
            warnings_.append(QStringLiteral("The picture \"%1\" was left out: %2")
                                 .arg(entry.name, error.what()));
            return {};
        }
        // Many small but deep-packed bitmaps cannot add up beyond the project's budget.
        pixels_ += qint64(image.width()) * image.height();
        if (pixels_ > kLimits.maxLayerPixels)
            throw ProjectFileError(
                QStringLiteral("The pictures of the project hold more than %1 pixels.")
                    .arg(kLimits.maxLayerPixels));
        return image.convertToFormat(QImage::Format_ARGB32);
    }

private:
    QStringList& warnings_;
    qint64 pixels_ = 0;
};

// After the first section the canvas takes that layer's project size. A layer whose
// creator never set the size (0) leaves the canvas as "a.bmp" has it, and a size no canvas
// can have is not applied either.
void fitCanvas(ImageViewModel& view, const TLayerX& first, QStringList& warnings)
{
    const int width = first.fwidth2d;
    const int height = first.fheight2d;
    const QImage& canvas = view.Bitmap();
    if ((canvas.width() == width && canvas.height() == height) || width == 0 || height == 0)
        return;
    try {
        CheckCanvasSize(width, height);
    } catch (const ProjectLimitError& error) {
        warnings.append(QStringLiteral("The canvas size %1 x %2 of the project was ignored: %3")
                            .arg(width)
                            .arg(height)
                            .arg(error.message()));
        return;
    }
    QImage resized(width, height, QImage::Format_ARGB32);
    resized.fill(0);
    const int rows = std::min(height, canvas.height());
    const int bytes = std::min(width, canvas.width()) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(resized.scanLine(y), canvas.constScanLine(y), size_t(bytes));
    view.SetBitmap(resized);
}

// What reading would refuse is never written: checked before anything is encoded.
void checkLimits(const ImageViewModel& view, const std::vector<TLayerX*>& layers)
{
    if (qint64(layers.size()) > kLimits.maxLayers)
        throw ProjectLimitError(
            QStringLiteral("The project holds %1 layers; a project file can hold at most %2.")
                .arg(layers.size())
                .arg(kLimits.maxLayers));
    CheckCanvasSize(view.Bitmap().width(), view.Bitmap().height());
    qint64 pixels = 0;
    for (const TLayerX* layer : layers) {
        for (const QImage* picture : {&layer->fillPicture, &layer->sourcePicture,
                                      &layer->Bitmap().image, &layer->alphaMapPicture}) {
            const qint64 width = picture->width();
            const qint64 height = picture->height();
            if (!PictureSizeFits(width, height))
                throw ProjectLimitError(
                    QStringLiteral("The layer \"%1\" holds a picture of %2 x %3 pixels; a "
                                   "project file can hold pictures of at most %4 pixels on a "
                                   "side and %5 pixels in all.")
                        .arg(layer->layername)
                        .arg(width)
                        .arg(height)
                        .arg(kLimits.maxSide)
                        .arg(kLimits.maxPixels));
            pixels += width * height;
        }
    }
    if (pixels > kLimits.maxLayerPixels)
        throw ProjectLimitError(QStringLiteral("The pictures of the layers hold %1 pixels; a "
                                               "project file can hold at most %2.")
                                    .arg(pixels)
                                    .arg(kLimits.maxLayerPixels));
}

void checkBytes(const std::vector<ZipEntry>& entries)
{
    qint64 total = 0;
    for (const ZipEntry& entry : entries) {
        if (entry.data.size() > kLimits.maxEntryBytes)
            throw ProjectLimitError(QStringLiteral("The entry \"%1\" would be %2 bytes long; a "
                                                   "project file can hold at most %3.")
                                        .arg(entry.name)
                                        .arg(entry.data.size())
                                        .arg(kLimits.maxEntryBytes));
        total += entry.data.size();
    }
    if (total > kLimits.maxBytes)
        throw ProjectLimitError(QStringLiteral("The project would unpack to %1 bytes; a project "
                                               "file can hold at most %2.")
                                    .arg(total)
                                    .arg(kLimits.maxBytes));
}

} // namespace

QByteArray Build2DProjectArchive(const Project2D& project, const QDateTime& modified)
{
    const ImageViewModel& view = project.Content();
    const std::vector<TLayerX*> layers = LayersOf(view);
    checkLimits(view, layers);
    QStringList names;
    names.reserve(qsizetype(layers.size()));
    for (const TLayerX* layer : layers)
        names.append(layer->layername);
    names = ProjectLayerNames(names);

    std::vector<ZipEntry> entries;
    entries.reserve(layers.size() * 4 + 2);
    entries.push_back({kCanvasEntry, encodeBmp32(view.Bitmap(), pictureLimits()), modified});
    TCorvaneOpenSaver description;
    for (size_t i = 0; i < layers.size(); ++i) {
        const TLayerX& layer = *layers[i];
        const QString& name = names[qsizetype(i)];
        writeLayerDescription(description, DescribeLayer(layer, name));
        entries.push_back({name + QLatin1String(kPictureSuffixes[0]),
                           encodeBmp32(layer.fillPicture, pictureLimits()), modified});
        entries.push_back({name + QLatin1String(kPictureSuffixes[1]),
                           encodeBmp32(layer.sourcePicture, pictureLimits()), modified});
        entries.push_back({name + QLatin1String(kPictureSuffixes[2]),
                           encodeBmp32(layer.Bitmap().image, pictureLimits()), modified});
        entries.push_back({name + QLatin1String(kPictureSuffixes[3]),
                           encodeBmpOpaque(layer.alphaMapPicture, pictureLimits()), modified});
    }
    QByteArray text = description.SaveToBytes();
    // Never write a project that reading refuses.
    if (text.size() > kMaxDescriptionBytes)
        throw ProjectFileError(QStringLiteral("The layer description would be %1 bytes long; "
                                              "a project holds at most %2.")
                                   .arg(text.size())
                                   .arg(kMaxDescriptionBytes));
    entries.push_back({kDescriptionEntry, std::move(text), modified});
    checkBytes(entries);
    QByteArray archive = writeZipArchive(std::move(entries));
    if (archive.size() > kLimits.maxBytes)
        throw ProjectLimitError(QStringLiteral("The project file would be %1 bytes long; a "
                                               "project file can hold at most %2.")
                                    .arg(archive.size())
                                    .arg(kLimits.maxBytes));
    return archive;
}

QString Save2DProject(const Project2D& project, const QString& fileName)
{
    const QString path = ProjectFileWithExtension(fileName);
    QByteArray archive;
    try {
        archive = Build2DProjectArchive(project, QDateTime::currentDateTime());
    } catch (const OrlandaError& error) {
        throw ProjectFileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, error.message()));
    }
    writeAtomically(path, archive);
    return path;
}

QStringList Read2DProjectArchive(Project2D& project, const QByteArray& bytes)
{
    ImageViewModel& view = project.Content();
    const ZipReadResult archive =
        readZipArchive(bytes, {kLimits.maxEntries, kLimits.maxEntryBytes, kLimits.maxBytes});
    QStringList warnings = archive.warnings;
    const EntryIndex entries(archive);

    const ZipEntry* canvas = entries.find(kCanvasEntry);
    const ZipEntry* text = entries.find(kDescriptionEntry);
    for (const auto& [entry, name] :
         {std::pair{canvas, kCanvasEntry}, std::pair{text, kDescriptionEntry}}) {
        if (entry)
            continue;
        QString message = QStringLiteral("The project holds no readable \"%1\".").arg(name);
        for (const QString& warning : warnings) {
            if (warning.contains(QLatin1Char('"') + name + QLatin1Char('"')))
                message += QLatin1Char(' ') + warning;
        }
        throw ProjectFileError(message);
    }
    view.SetBitmap(decodeBmp(canvas->data, pictureLimits()));

    TCorvaneOpenSaver description;
    description.LoadFromBytes(text->data);
    if (description.ObjectCount() >= kLimits.maxLayers)
        throw ProjectFileError(
            QStringLiteral("The project holds more than %1 layers.").arg(kLimits.maxLayers));
    const std::vector<LayerDescriptionResult> sections = readLayerDescriptions(description);

    PictureReader pictures(warnings);
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].error)
            throw *sections[i].error;
        TLayerX* layer = TLayerX::Create(view);
        layer->SetScaled(true);
        layer->SetMouseEvents(true);
        ApplyLayerDescription(sections[i].description, *layer);
        if (i == 0)
            fitCanvas(view, *layer, warnings);

        QImage* targets[4] = {&layer->fillPicture, &layer->sourcePicture, &layer->Bitmap().image,
                              &layer->alphaMapPicture};
        for (int p = 0; p < 4; ++p) {
            if (const ZipEntry* entry =
                    entries.find(layer->layername + QLatin1String(kPictureSuffixes[p])))
                *targets[p] = pictures.read(*entry);
        }
        layer->Changed();
    }
    view.Changed();
    return warnings;
}

QStringList Load2DProject(Project2D& project, const QString& fileName)
{
    const FileReadResult read = ReadRegularFile(fileName, kLimits.maxBytes);
    if (read.failure && read.failure->kind == FileReadFailure::Kind::TooLarge)
        throw ProjectFileError(
            QStringLiteral("The file \"%1\" is too large for a project.").arg(fileName));
    if (read.failure) {
        const QString text = read.failure->kind == FileReadFailure::Kind::Read
                                 ? QStringLiteral("Cannot read file \"%1\": %2")
                                 : QStringLiteral("Cannot open file \"%1\": %2");
        throw ProjectFileError(text.arg(fileName, read.failure->reason));
    }
    const QByteArray& bytes = read.bytes;
    try {
        return Read2DProjectArchive(project, bytes);
    } catch (const std::runtime_error& error) {
        throw ProjectFileError(QStringLiteral("The project \"%1\" cannot be read: %2")
                                   .arg(fileName, QString::fromUtf8(error.what())));
    }
}
