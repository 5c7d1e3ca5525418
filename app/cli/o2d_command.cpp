// orlanda-cli o2d: inspects, re-saves and renders 2D project files through the same model
// code as the studio.
#include "app/cli/cli_command.h"
#include "app/cli/cli_files.h"

#include "layers2d/alpha_map.h"
#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_file_2d.h"
#include "platform/graphics2d/image_view_model.h"

#include <stdexcept>

namespace {

const char* kUsage =
    "usage: orlanda-cli o2d info FILE | resave IN OUT | render FILE OUT.png [--alpha ALPHA.png]";

void printWarnings(const QStringList& warnings, QTextStream& err)
{
    for (const QString& warning : warnings)
        err << "warning: " << warning << '\n';
}

QString visibility(bool visible)
{
    return visible ? QStringLiteral("visible") : QStringLiteral("hidden");
}

int runInfo(const QString& file, QTextStream& out, QTextStream& err)
{
    ImageViewModel view;
    printWarnings(Load2DProject(view, file), err);
    out << "canvas " << view.Bitmap().width() << 'x' << view.Bitmap().height() << '\n';
    for (const TLayerX* layer : LayersOf(view)) {
        const FloatRect& r = layer->Location();
        out << layer->layername << '\t' << ShapeKindText(layer->shapetype) << '\t' << r.Left << ','
            << r.Top << ',' << r.Right << ',' << r.Bottom << '\t' << visibility(layer->Visible())
            << '\n';
    }
    return 0;
}

int runResave(const QString& in, const QString& target, QTextStream& out, QTextStream& err)
{
    ImageViewModel view;
    printWarnings(Load2DProject(view, in), err);
    out << "saved " << Save2DProject(view, target) << '\n';
    return 0;
}

int runRender(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString& file = args[0];
    const QString& target = args[1];
    QString alphaTarget;
    if (args.size() == 4) {
        if (args[2] != QLatin1String("--alpha")) {
            err << kUsage << '\n';
            return 2;
        }
        alphaTarget = args[3];
    }
    ImageViewModel view;
    printWarnings(Load2DProject(view, file), err);
    AttachPaintHandlers(view);
    // The composite: canvas and visible layers at 1:1, as an opaque picture.
    QImage composite(view.Bitmap().size(), QImage::Format_ARGB32);
    composite.fill(0);
    view.RenderTo(composite);
    composite = composite.convertToFormat(QImage::Format_RGB32);
    QImage alpha;
    if (!alphaTarget.isEmpty()) {
        // The export's defaults: compose of the objects' alpha maps, background included,
        // black as transparent colour, objects' own transparency left out.
        alpha = RenderAlphaMap(composite, clBlack, true, false, view, false);
    }
    WritePngAtomically(composite, target);
    out << "rendered " << target << '\n';
    if (!alphaTarget.isEmpty()) {
        WritePngAtomically(alpha.convertToFormat(QImage::Format_RGB32), alphaTarget);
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
    err << kUsage << '\n';
    return 2;
}
