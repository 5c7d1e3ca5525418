// orlanda-cli o2d: inspects, re-saves and renders 2D project files through the same model
// code as the studio.
#include "app/cli/cli_command.h"
#include "app/cli/cli_files.h"
#include "app/cli/projects/cli_pictures.h"

#include "export/export_entries.h"
#include "export/export_files.h"
#include "export/export_picture.h"
#include "export/export_size_set.h"
#include "layers2d/alpha_map.h"
#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "layers2d/project_file_2d.h"
#include "layers2d/project_layer_names.h"

#include <QFileInfo>
#include <QPoint>
#include <QRegularExpression>
#include <stdexcept>

namespace {

// One line, as every error of the tool.
int usage(QTextStream& err, const QString& problem)
{
    // Prints one line holding both the problem and the full syntax. Exit code 2 marks a
    // command-line mistake.
    PrintError(err, QStringLiteral(
                        "o2d: %1 (usage: orlanda-cli o2d info FILE | resave IN OUT | "
                        "render FILE OUT.EXT [--alpha ALPHA.EXT] | export FILE OUT.(ico|cur|bmp) "
                        "[--depth 8|24|32] [--sizes 16,32,48] [--hotspot X,Y] "
                        "[--no-alpha])")
                        .arg(problem));
    return 2;
}

void printWarnings(const QStringList& warnings, QTextStream& err)
{
    for (const QString& warning : warnings)
        PrintWarning(err, warning);
}

QString visibility(bool visible)
{
    return visible ? QStringLiteral("visible") : QStringLiteral("hidden");
}

int runInfo(const QString& file, QTextStream& out, QTextStream& err)
{
    Project2D project;
    // info reads only the description part, because it prints nothing but the canvas size and each
    // layer's name, kind, rectangle and visibility.
    printWarnings(Load2DProject(project, file, ProjectParts::DescriptionOnly), err);
    out << "canvas " << project.Size().width() << 'x' << project.Size().height() << '\n';
    // Prints one tab-separated line per layer: name, kind, left,top,right,bottom, then visible or
    // hidden.
    for (const TLayerX* layer : project.Layers()) {
        const FloatRect& r = layer->Location();
        out << layer->layername << '\t' << ShapeKindText(layer->shapetype) << '\t' << r.Left << ','
            << r.Top << ',' << r.Right << ',' << r.Bottom << '\t' << visibility(layer->Visible())
            << '\n';
    }
    return 0;
}

int runResave(const QString& in, const QString& target, QTextStream& out, QTextStream& err)
{
    Project2D project;
    // Pictures that pass through unchanged keep their compressed entries.
    KeptPictureEntries kept;
    // kept is filled by the load and handed to the save, which is how the save can reuse the
    // compressed entries of unchanged pictures.
    printWarnings(Load2DProject(project, in, ProjectParts::Everything, &kept), err);
    // Saved before anything is printed: a failed save prints no success line.
    const QString written = Save2DProject(project, target, &kept);
    out << "saved " << written << '\n';
    return 0;
}

int runRender(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // args always has 2 or 4 words here, because runO2dCommand only calls this with 3 or 5 words
    // including the action.
    const QString& file = args[0];
    const QString& target = args[1];
    QString alphaTarget;
    // With four words the third must be exactly --alpha. Any other word is a usage error and
    // nothing is read.
    if (args.size() == 4) {
        if (args[2] != QLatin1String("--alpha"))
            return usage(err, QStringLiteral("unknown option '%1'").arg(args[2]));
        alphaTarget = args[3];
    }
    // Before the work: a name whose extension names no format we write is refused.
    CheckPictureFileName(target);
    if (!alphaTarget.isEmpty())
        CheckPictureFileName(alphaTarget);
    Project2D project;
    printWarnings(Load2DProject(project, file), err);
    // The handlers act on the loaded content, so this must come after the load and before the
    // composite is rendered.
    AttachPaintHandlers(project.Content());
    // The composite: canvas and visible layers at 1:1, as an opaque picture.
    const QImage composite =
        RenderComposite(project, project.Size()).convertToFormat(QImage::Format_RGB32);
    QImage alpha;
    if (!alphaTarget.isEmpty()) {
        // The export's defaults (a new project's options): compose of the objects' alpha maps,
        // background included, black as transparent colour, objects' own transparency left out.
        alpha = RenderAlphaMap(composite, project);
    }
    // The composite is written first. If the alpha write then fails, the composite file stays and
    // its success line is already printed.
    WritePictureAtomically(composite, target);
    out << "rendered " << target << '\n';
    if (!alphaTarget.isEmpty()) {
        WritePictureAtomically(alpha.convertToFormat(QImage::Format_RGB32), alphaTarget);
        out << "alpha map " << alphaTarget << '\n';
    }
    return 0;
}

// A mistake on the command line: one line on stderr, exit code 2, nothing written.
struct ExportUsageError {
    QString text;
};

// The defaults are an icon at 32 bits with alpha maps on, no hotspot, and the project's own size.
struct ExportRequest {
    QString project;
    QString target;
    enum class Output { Icon, Cursor, Bitmap } output = Output::Icon;
    ExportDepth depth = ExportDepth::Bits32;
    QList<int> sizes; // empty: the project's own size
    bool hasHotspot = false;
    QPoint hotspot;
    bool alpha = true;
};

// Advances i onto the value so the caller's loop skips it. An option given as the last word
// throws.
QString optionValue(const QStringList& args, int& i)
{
    if (i + 1 >= args.size())
        throw ExportUsageError{QStringLiteral("%1 needs a value").arg(args[i])};
    return args[++i];
}

ExportRequest parseExport(const QStringList& args)
{
    ExportRequest request;
    QStringList files;
    bool hasDepth = false;
    // Options and file names may come in any order. Non-option words are collected in order and
    // checked after the loop.
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--depth")) {
            const QString value = optionValue(args, i);
            if (value == QLatin1String("8"))
                request.depth = ExportDepth::Colors256;
            else if (value == QLatin1String("24"))
                request.depth = ExportDepth::Bits24;
            else if (value == QLatin1String("32"))
                request.depth = ExportDepth::Bits32;
            else
                throw ExportUsageError{QStringLiteral("--depth must be 8, 24 or 32")};
            hasDepth = true;
        } else if (word == QLatin1String("--sizes")) {
            // Accepts one to five digits per size, separated by commas with no spaces. For example
            // "16,32,48" passes, while "16, 32" and "16," fail. A size of 0 passes this check.
            static const QRegularExpression list(QStringLiteral("^\\d{1,5}(,\\d{1,5})*$"));
            const QString value = optionValue(args, i);
            if (!list.match(value).hasMatch())
                throw ExportUsageError{QStringLiteral("--sizes takes sizes like 16,32,48")};
            for (const QString& size : value.split(QLatin1Char(',')))
                request.sizes.append(size.toInt());
        } else if (word == QLatin1String("--hotspot")) {
            // Only two unsigned numbers match, so "3,4" gives QPoint(3,4) and "-1,4" is refused.
            static const QRegularExpression point(QStringLiteral("^(\\d{1,5}),(\\d{1,5})$"));
            const QRegularExpressionMatch match = point.match(optionValue(args, i));
            if (!match.hasMatch())
                throw ExportUsageError{QStringLiteral("--hotspot takes X,Y")};
            request.hotspot = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
            request.hasHotspot = true;
        } else if (word == QLatin1String("--no-alpha")) {
            request.alpha = false;
        } else if (word.startsWith(QLatin1String("--"))) {
            throw ExportUsageError{QStringLiteral("unknown option %1").arg(word)};
        } else {
            files.append(word);
        }
    }
    // Exactly two non-option words are required: the project and the output.
    if (files.size() != 2)
        throw ExportUsageError{QStringLiteral("export takes a project and an output file")};
    request.project = files[0];
    request.target = files[1];
    // The suffix is lower-cased, so "Out.ICO" selects an icon.
    const QString suffix = QFileInfo(request.target).suffix().toLower();
    if (suffix == QLatin1String("ico"))
        request.output = ExportRequest::Output::Icon;
    else if (suffix == QLatin1String("cur"))
        request.output = ExportRequest::Output::Cursor;
    else if (suffix == QLatin1String("bmp"))
        request.output = ExportRequest::Output::Bitmap;
    else
        throw ExportUsageError{QStringLiteral("the output file must end in .ico, .cur or .bmp")};
    if (request.hasHotspot && request.output != ExportRequest::Output::Cursor)
        throw ExportUsageError{QStringLiteral("--hotspot is only for .cur files")};
    if (request.output == ExportRequest::Output::Bitmap) {
        // hasDepth refuses even "--depth 32", which only repeats the default, so a bitmap export
        // rejects any depth given.
        if (hasDepth || !request.alpha)
            throw ExportUsageError{
                QStringLiteral("--depth and --no-alpha are only for .ico and .cur files")};
        // A bitmap accepts no --sizes or a single size.
        if (request.sizes.size() > 1)
            throw ExportUsageError{QStringLiteral("a bitmap takes one size")};
    }
    return request;
}

// The export picture at SIZE x SIZE; a size below 1 or the project's own renders it as it is.
ExportPicture pictureAtSize(Project2D& project, int size)
{
    // A size below 1, or equal to a square canvas, renders the project itself. Otherwise
    // ProjectAtSize builds a resized copy. For example, size 64 on a 32x32 canvas renders a 64x64
    // copy, while size 32 uses the project directly.
    if (size < 1 || QSize(size, size) == project.Size())
        return MakeExportPicture(project);
    return MakeExportPicture(*ProjectAtSize(project, QSize(size, size)));
}

int runExport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Parse errors throw before the project is loaded, so a command-line mistake reads and writes
    // nothing.
    const ExportRequest request = parseExport(args);
    Project2D project;
    printWarnings(Load2DProject(project, request.project), err);
    AttachPaintHandlers(project.Content());
    QList<int> sizes = request.sizes;
    if (sizes.isEmpty() && request.output != ExportRequest::Output::Bitmap)
        sizes.append(-1); // the project's own size, checked by the icon list below
    if (request.output == ExportRequest::Output::Bitmap) {
        // Refuses "--sizes 0". With no sizes, sizes.value(0, -1) gives -1, which renders at the
        // project's own size.
        if (!sizes.isEmpty() && sizes[0] < 1)
            throw ExportUsageError{QStringLiteral("sizes must be at least 1")};
        SaveBitmapPicture(pictureAtSize(project, sizes.value(0, -1)).image, request.target);
        out << "exported " << request.target << '\n';
        return 0;
    }

    ExportEntries entries;
    // --no-alpha turns the alpha maps off for every entry.
    ExportAlphaOptions options;
    options.useAlphaMaps = request.alpha;
    // Each entry gets its transparency as it is added; the options do not change after.
    if (request.sizes.isEmpty()) {
        // Without --sizes the icon has a single entry at the project's own size.
        const ExportPicture picture = MakeExportPicture(project);
        entries.AddEntry(request.depth, picture.image, picture.alphaMap, options);
    } else {
        // AddSizeSet adds the entries for the listed sizes, each using the same depth and options.
        AddSizeSet(entries, project, request.sizes, request.depth, options);
    }
    const bool cursor = request.output == ExportRequest::Output::Cursor;
    // The kind is set after the entries are added. It decides whether the file is saved as a
    // cursor or an icon.
    entries.Icons().SetKind(cursor ? ickCursor : ickIcon);
    if (request.hasHotspot) {
        // The hotspot goes on every entry, so it must fit the smallest one. For example, --hotspot
        // 20,20 with --sizes 16,32 fails on the 16x16 entry. The throw comes before SaveToFile, so
        // nothing is written.
        for (int i = 0; i < entries.Count(); ++i) {
            TIconCursorImage& entry = entries.Entry(i);
            if (request.hotspot.x() >= entry.Width() || request.hotspot.y() >= entry.Height())
                throw ExportUsageError{QStringLiteral("the hotspot %1,%2 lies outside the %3x%4 "
                                                      "image")
                                           .arg(request.hotspot.x())
                                           .arg(request.hotspot.y())
                                           .arg(entry.Width())
                                           .arg(entry.Height())};
            entry.SetHotspot(request.hotspot.x(), request.hotspot.y());
        }
    }
    entries.Icons().SaveToFile(request.target);
    out << "exported " << request.target << '\n';
    return 0;
}

} // namespace

// info, resave and render need exact word counts here. export checks its own words in parseExport.
// Only ExportUsageError is caught, so errors raised while loading, saving or writing pictures pass
// to the caller.
int runO2dCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString action = args.value(0);
    if (action == QLatin1String("info") && args.size() == 2)
        return runInfo(args[1], out, err);
    if (action == QLatin1String("resave") && args.size() == 3)
        return runResave(args[1], args[2], out, err);
    if (action == QLatin1String("render") && (args.size() == 3 || args.size() == 5))
        return runRender(args.mid(1), out, err);
    if (action == QLatin1String("export")) {
        try {
            return runExport(args.mid(1), out, err);
        } catch (const ExportUsageError& error) {
            // out is flushed before the usage line is written to err.
            out.flush();
            return usage(err, QStringLiteral("export: %1").arg(error.text));
        }
    }
    if (action.isEmpty())
        return usage(err, QStringLiteral("missing subcommand"));
    // A known action reaching this point had the wrong word count. export never gets here, because
    // its branch always returns.
    if (action != QLatin1String("info") && action != QLatin1String("resave") &&
        action != QLatin1String("render") && action != QLatin1String("export"))
        return usage(err, QStringLiteral("unknown subcommand '%1'").arg(action));
    return usage(err, QStringLiteral("wrong number of arguments for %1").arg(action));
}

// The files resave, render and export write; info writes none. For export every word but
// an option counts, the project too, so that options it learns never hide a file.
QStringList o2dOutputs(const QStringList& args)
{
    // Reports the files a command would write, judged from the words alone.
    const QString action = args.value(0);
    // A resave is reported through ProjectFileWithExtension rather than as typed.
    if (action == QLatin1String("resave") && args.size() == 3)
        return {ProjectFileWithExtension(args[2])};
    if (action == QLatin1String("render")) {
        // value(2) gives an empty name when the word is missing. With five words the fifth is
        // taken as the alpha target without checking for --alpha.
        QStringList written{args.value(2)};
        if (args.size() == 5)
            written.append(args[4]);
        return written;
    }
    if (action == QLatin1String("export")) {
        QStringList files;
        for (int i = 1; i < args.size(); ++i) {
            // Options that take a value skip the next word as well. Flags and unknown -- words
            // skip only themselves. For example, "export p out.ico --sizes 16,32" yields p and
            // out.ico.
            if (args[i] == QLatin1String("--depth") || args[i] == QLatin1String("--sizes") ||
                args[i] == QLatin1String("--hotspot"))
                ++i;
            else if (!args[i].startsWith(QLatin1String("--")))
                files.append(args[i]);
        }
        return files;
    }
    // info, unknown actions and resave with the wrong count report no outputs.
    return {};
}
