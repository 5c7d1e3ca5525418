// orlanda-cli o2d: inspects, re-saves and renders 2D project files through the same model
// code as the studio.
#include "app/cli/cli_command.h"
#include "app/cli/cli_files.h"

#include "layers2d/alpha_map.h"
#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "layers2d/project_file_2d.h"

#include <stdexcept>

namespace {

// One line, as every error of the tool.
int usage(QTextStream& err, const QString& problem)
{
    PrintError(err, QStringLiteral("o2d: %1 (usage: orlanda-cli o2d info FILE | resave IN OUT | "
                                   "render FILE OUT.EXT [--alpha ALPHA.EXT])")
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
    printWarnings(Load2DProject(project, file), err);
    out << "canvas " << project.Size().width() << 'x' << project.Size().height() << '\n';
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
    printWarnings(Load2DProject(project, in), err);
    // Saved before anything is printed: a failed save prints no success line.
    const QString written = Save2DProject(project, target);
    out << "saved " << written << '\n';
    return 0;
}

int runRender(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString& file = args[0];
    const QString& target = args[1];
    QString alphaTarget;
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
    WritePictureAtomically(composite, target);
    out << "rendered " << target << '\n';
    if (!alphaTarget.isEmpty()) {
        WritePictureAtomically(alpha.convertToFormat(QImage::Format_RGB32), alphaTarget);
        out << "alpha map " << alphaTarget << '\n';
    }
    return 0;
}

} // namespace

int runO2dCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString action = args.value(0);
    if (action == QLatin1String("info") && args.size() == 2)
        return runInfo(args[1], out, err);
    if (action == QLatin1String("resave") && args.size() == 3)
        return runResave(args[1], args[2], out, err);
    if (action == QLatin1String("render") && (args.size() == 3 || args.size() == 5))
        return runRender(args.mid(1), out, err);
    if (action.isEmpty())
        return usage(err, QStringLiteral("missing subcommand"));
    if (action != QLatin1String("info") && action != QLatin1String("resave") &&
        action != QLatin1String("render"))
        return usage(err, QStringLiteral("unknown subcommand '%1'").arg(action));
    return usage(err, QStringLiteral("wrong number of arguments for %1").arg(action));
}
