#include "layers2d/project_file_2d.h"

#include "layers2d/project_2d.h"

#include "layers2d/alpha_map.h"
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

#include "platform/base/parallel_for.h"

#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <cstring>
#include <optional>

namespace {

const QString kCanvasEntry = QStringLiteral("a.bmp");
const QString kDescriptionEntry = QStringLiteral("b.2d");
// Fill picture, source picture, the layer's own picture, alpha map.
constexpr const char* kPictureSuffixes[4] = {"c.bmp", "d.bmp", "e.bmp", "f.bmp"};

const ProjectLimits& kLimits = kProjectLimits;

// Layer pictures are written with their alpha, alpha maps without.
enum class PictureEncoding { Bits32 = 0, Opaque = 1 };

PictureEncoding encodingOf(int slot)
{
    return slot == 3 ? PictureEncoding::Opaque : PictureEncoding::Bits32;
}

BmpLimits pictureLimits()
{
    return {kLimits.maxSide, kLimits.maxPixels};
}

QByteArray encodePicture(const QImage& picture, PictureEncoding encoding)
{
    // An alpha map held as grey is written in the 24 bits it always was.
    return encoding == PictureEncoding::Opaque
               ? encodeBmpOpaque(ExpandedAlphaMap(picture), pictureLimits())
               : encodeBmp32(picture, pictureLimits());
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    if (const auto failure = ReplaceFileAtomically(path, bytes))
        throw ProjectFileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, failure->reason));
}

// Entries of the archive, inflated only when asked for. Pictures are looked up by name:
// exactly, else without regard to case, as the files of a project extracted on a
// case-insensitive file system were found; among the entries that inflate whole.
class ProjectEntries {
public:
    explicit ProjectEntries(const QByteArray& bytes)
        : reader_(bytes, {kLimits.maxEntries, kLimits.maxEntryBytes, kLimits.maxBytes}),
          states_(reader_.count(), State::Unread), problems_(reader_.count())
    {
        for (size_t i = 0; i < reader_.count(); ++i) {
            exact_[reader_.name(i)].append(i);
            folded_[reader_.name(i).toCaseFolded()].append(i);
        }
    }

    const ZipArchiveReader& reader() const { return reader_; }

    // Every entry that a lookup of name may find (an exact match matches folded too).
    QList<size_t> candidates(const QString& name) const
    {
        return folded_.value(name.toCaseFolded());
    }

    // Inflates entry i, keeping its data, or its warning when it is damaged. Entries are
    // independent: several threads may inflate different ones at once.
    std::optional<ZipEntry> inflate(size_t i)
    {
        std::optional<ZipEntry> entry = reader_.read(i, problems_[i]);
        states_[i] = entry ? State::Whole : State::Damaged;
        return entry;
    }

    // The entry name finds, once all its candidates are inflated; the last whole one wins,
    // as a later entry of the same name always did.
    std::optional<size_t> find(const QString& name) const
    {
        if (auto found = lastWhole(exact_.value(name)))
            return found;
        return lastWhole(folded_.value(name.toCaseFolded()));
    }

    // The archive's warnings, then those of every damaged entry, in the directory's order.
    QStringList warnings() const
    {
        QStringList all = reader_.warnings();
        for (size_t i = 0; i < problems_.size(); ++i) {
            if (states_[i] == State::Damaged)
                all.append(problems_[i]);
        }
        return all;
    }

private:
    enum class State : unsigned char { Unread, Whole, Damaged };

    std::optional<size_t> lastWhole(const QList<size_t>& indexes) const
    {
        for (auto i = indexes.rbegin(); i != indexes.rend(); ++i) {
            if (states_[*i] == State::Whole)
                return *i;
        }
        return std::nullopt;
    }

    ZipArchiveReader reader_;
    std::vector<State> states_;
    std::vector<QString> problems_;
    QHash<QString, QList<size_t>> exact_;
    QHash<QString, QList<size_t>> folded_;
};

// A layer picture as read: the picture, or the warning why it was left out.
struct ReadPicture {
    QImage image;
    QString warning;
    bool decoded = false; // false: left undecoded because the budget was already spent
};

// An empty entry is an empty picture; a damaged one is left out with a warning.
ReadPicture decodePicture(const ZipEntry& entry)
{
    ReadPicture read;
    read.decoded = true;
    if (entry.data.isEmpty())
        return read;
    try {
        read.image = decodeBmp(entry.data, pictureLimits()).convertToFormat(QImage::Format_ARGB32);
    } catch (const BmpError& error) {
        read.warning =
            QStringLiteral("The picture \"%1\" was left out: %2").arg(entry.name, error.what());
    }
    return read;
}

ProjectFileError tooManyPixels()
{
    return ProjectFileError(QStringLiteral("The pictures of the project hold more than %1 pixels.")
                                .arg(kLimits.maxLayerPixels));
}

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

void checkBytes(const std::vector<ZipEntry>& entries, const std::vector<ZipPackedEntry>& packed)
{
    qint64 total = 0;
    auto count = [&](const QString& name, qint64 size) {
        if (size > kLimits.maxEntryBytes)
            throw ProjectLimitError(QStringLiteral("The entry \"%1\" would be %2 bytes long; a "
                                                   "project file can hold at most %3.")
                                        .arg(name)
                                        .arg(size)
                                        .arg(kLimits.maxEntryBytes));
        total += size;
    };
    for (const ZipEntry& entry : entries)
        count(entry.name, entry.data.size());
    for (const ZipPackedEntry& entry : packed)
        count(entry.name, entry.packed.size);
    if (total > kLimits.maxBytes)
        throw ProjectLimitError(QStringLiteral("The project would unpack to %1 bytes; a project "
                                               "file can hold at most %2.")
                                    .arg(total)
                                    .arg(kLimits.maxBytes));
}

} // namespace

QByteArray Build2DProjectArchive(const Project2D& project, const QDateTime& modified,
                                 const KeptPictureEntries* kept)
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
    std::vector<ZipPackedEntry> packed;
    entries.reserve(layers.size() * 4 + 2);
    auto add = [&](const QString& name, const QImage& picture, PictureEncoding encoding) {
        if (kept && !picture.isNull()) {
            const auto found = kept->byPicture.constFind({picture.cacheKey(), int(encoding)});
            if (found != kept->byPicture.constEnd()) {
                packed.push_back({name, *found, modified});
                return;
            }
        }
        entries.push_back({name, encodePicture(picture, encoding), modified});
    };
    add(kCanvasEntry, view.Bitmap(), PictureEncoding::Bits32);
    TCorvaneOpenSaver description;
    for (size_t i = 0; i < layers.size(); ++i) {
        const TLayerX& layer = *layers[i];
        const QString& name = names[qsizetype(i)];
        writeLayerDescription(description, DescribeLayer(layer, name));
        const QImage* pictures[4] = {&layer.fillPicture, &layer.sourcePicture,
                                     &layer.Bitmap().image, &layer.alphaMapPicture};
        for (int p = 0; p < 4; ++p)
            add(name + QLatin1String(kPictureSuffixes[p]), *pictures[p], encodingOf(p));
    }
    QByteArray text = description.SaveToBytes();
    // Never write a project that reading refuses.
    if (text.size() > kMaxDescriptionBytes)
        throw ProjectFileError(QStringLiteral("The layer description would be %1 bytes long; "
                                              "a project holds at most %2.")
                                   .arg(text.size())
                                   .arg(kMaxDescriptionBytes));
    entries.push_back({kDescriptionEntry, std::move(text), modified});
    checkBytes(entries, packed);
    QByteArray archive = writeZipArchive(std::move(entries), std::move(packed));
    if (archive.size() > kLimits.maxBytes)
        throw ProjectLimitError(QStringLiteral("The project file would be %1 bytes long; a "
                                               "project file can hold at most %2.")
                                    .arg(archive.size())
                                    .arg(kLimits.maxBytes));
    return archive;
}

QString Save2DProject(const Project2D& project, const QString& fileName,
                      const KeptPictureEntries* kept)
{
    const QString path = ProjectFileWithExtension(fileName);
    QByteArray archive;
    try {
        archive = Build2DProjectArchive(project, QDateTime::currentDateTime(), kept);
    } catch (const OrlandaError& error) {
        throw ProjectFileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, error.message()));
    }
    writeAtomically(path, archive);
    return path;
}

QStringList Read2DProjectArchive(Project2D& project, const QByteArray& bytes, ProjectParts parts,
                                 KeptPictureEntries* kept)
{
    ImageViewModel& view = project.Content();
    ProjectEntries entries(bytes);

    std::optional<size_t> found[2];
    QHash<size_t, QByteArray> inflated;
    const QString names[2] = {kCanvasEntry, kDescriptionEntry};
    for (int n = 0; n < 2; ++n) {
        for (size_t i : entries.candidates(names[n])) {
            if (std::optional<ZipEntry> entry = entries.inflate(i))
                inflated.insert(i, std::move(entry->data));
        }
        found[n] = entries.find(names[n]);
    }
    for (int n = 0; n < 2; ++n) {
        if (found[n])
            continue;
        QString message = QStringLiteral("The project holds no readable \"%1\".").arg(names[n]);
        for (const QString& warning : entries.warnings()) {
            if (warning.contains(QLatin1Char('"') + names[n] + QLatin1Char('"')))
                message += QLatin1Char(' ') + warning;
        }
        throw ProjectFileError(message);
    }
    view.SetBitmap(decodeBmp(inflated.value(*found[0]), pictureLimits()));
    if (kept && parts == ProjectParts::Everything &&
        encodePicture(view.Bitmap(), PictureEncoding::Bits32) == inflated.value(*found[0]))
        kept->byPicture.insert({view.Bitmap().cacheKey(), int(PictureEncoding::Bits32)},
                               entries.reader().packed(*found[0]));

    TCorvaneOpenSaver description;
    description.LoadFromBytes(inflated.value(*found[1]));
    inflated.clear();
    if (description.ObjectCount() >= kLimits.maxLayers)
        throw ProjectFileError(
            QStringLiteral("The project holds more than %1 layers.").arg(kLimits.maxLayers));
    const std::vector<LayerDescriptionResult> sections = readLayerDescriptions(description);

    // The layers up to the first section that does not read, without their pictures.
    QStringList canvasWarnings;
    std::vector<TLayerX*> layers;
    const EConvertError* sectionError = nullptr;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].error) {
            sectionError = &*sections[i].error;
            break;
        }
        TLayerX* layer = TLayerX::Create(view);
        layer->SetScaled(true);
        layer->SetMouseEvents(true);
        ApplyLayerDescription(sections[i].description, *layer);
        if (i == 0)
            fitCanvas(view, *layer, canvasWarnings);
        layers.push_back(layer);
    }
    if (parts == ProjectParts::DescriptionOnly) {
        for (TLayerX* layer : layers)
            layer->Changed();
        view.Changed();
        if (sectionError)
            throw *sectionError;
        return entries.warnings() + canvasWarnings;
    }

    // Every other entry is inflated, so that damage anywhere is reported; the pictures
    // that layers use are decoded on the spot and their compressed form let go, several
    // at a time, alpha maps made grey before the next entry is read. Pixels beyond the
    // budget are not decoded at all.
    // Per entry, a bit for each encoding a layer reads it as.
    std::vector<char> wanted(entries.reader().count(), 0);
    for (const TLayerX* layer : layers) {
        for (int p = 0; p < 4; ++p) {
            for (size_t i :
                 entries.candidates(layer->layername + QLatin1String(kPictureSuffixes[p])))
                wanted[i] |= char(1 << int(encodingOf(p)));
        }
    }
    const QList<size_t> readFirst = entries.candidates(names[0]) + entries.candidates(names[1]);
    std::vector<size_t> rest;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!readFirst.contains(i))
            rest.push_back(i);
    }
    std::vector<ReadPicture> pictures(entries.reader().count());
    // Per entry, a bit for each encoding that gives its bytes back from its picture.
    std::vector<char> reencodes(entries.reader().count(), 0);
    std::atomic<qint64> decodedPixels{0};
    ParallelFor(rest.size(), [&](size_t k) {
        const size_t i = rest[k];
        const std::optional<ZipEntry> entry = entries.inflate(i);
        if (!entry || !wanted[i] || decodedPixels.load() > kLimits.maxLayerPixels)
            return;
        pictures[i] = decodePicture(*entry);
        if (wanted[i] == char(1 << int(PictureEncoding::Opaque)))
            pictures[i].image = CompactAlphaMap(std::move(pictures[i].image));
        decodedPixels += qint64(pictures[i].image.width()) * pictures[i].image.height();
        if (!kept || pictures[i].image.isNull())
            return;
        for (PictureEncoding encoding : {PictureEncoding::Bits32, PictureEncoding::Opaque}) {
            const char bit = char(1 << int(encoding));
            if ((wanted[i] & bit) && encodePicture(pictures[i].image, encoding) == entry->data)
                reencodes[i] |= bit;
        }
    });

    QStringList warnings = entries.warnings() + canvasWarnings;
    qint64 pixels = 0;
    for (size_t l = 0; l < layers.size(); ++l) {
        TLayerX* layer = layers[l];
        QImage* targets[4] = {&layer->fillPicture, &layer->sourcePicture, &layer->Bitmap().image,
                              &layer->alphaMapPicture};
        for (int p = 0; p < 4; ++p) {
            const std::optional<size_t> i =
                entries.find(layer->layername + QLatin1String(kPictureSuffixes[p]));
            if (!i)
                continue;
            ReadPicture& read = pictures[*i];
            // Many small but deep-packed bitmaps cannot add up beyond the project's budget;
            // the layers after the one that reaches it are not read.
            pixels += qint64(read.image.width()) * read.image.height();
            if (!read.decoded || pixels > kLimits.maxLayerPixels) {
                for (size_t later = layers.size() - 1; later > l; --later)
                    view.Layers().Remove(layers[later]);
                throw tooManyPixels();
            }
            if (!read.warning.isEmpty())
                warnings.append(read.warning);
            // An entry read both ways was left in 32 bits above; its alpha map is made grey here.
            *targets[p] = p == 3 ? CompactAlphaMap(read.image) : ExpandedAlphaMap(read.image);
            const PictureEncoding encoding = encodingOf(p);
            if (reencodes[*i] & (1 << int(encoding)))
                kept->byPicture.insert({targets[p]->cacheKey(), int(encoding)},
                                       entries.reader().packed(*i));
        }
        layer->Changed();
    }
    view.Changed();
    if (sectionError)
        throw *sectionError;
    return warnings;
}

QStringList Load2DProject(Project2D& project, const QString& fileName, ProjectParts parts,
                          KeptPictureEntries* kept)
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
        return Read2DProjectArchive(project, bytes, parts, kept);
    } catch (const std::runtime_error& error) {
        throw ProjectFileError(QStringLiteral("The project \"%1\" cannot be read: %2")
                                   .arg(fileName, QString::fromUtf8(error.what())));
    }
}
