// orlanda-cli o2d: inspects, re-saves and renders 2D project files through the same model
// code as the studio.
#include "app/cli/cli_command.h"

#include "layers2d/layer.h"
#include "layers2d/project_file_2d.h"
#include "platform/graphics2d/image_view_model.h"

#include <stdexcept>

namespace {

const char* kUsage = "usage: orlanda-cli o2d info FILE | resave IN OUT";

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

} // namespace

int runO2dCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString action = args.value(0);
    if (action == QLatin1String("info") && args.size() == 2)
        return runInfo(args[1], out, err);
    if (action == QLatin1String("resave") && args.size() == 3)
        return runResave(args[1], args[2], out, err);
    err << kUsage << '\n';
    return 2;
}
