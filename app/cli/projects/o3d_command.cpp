// orlanda-cli o3d: lists a 3D project file and renders it as the render dialog does, with no
// display at all (the renderer's surfaceless EGL context).
#include "app/cli/cli_files.h"
#include "app/cli/projects/cli_pictures.h"
#include "export/export_entries.h"
#include "export/export_scene_render.h"
#include "layers2d/alpha_map.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/material_library.h"
#include "platform/scene3d/object_factory.h"
#include "platform/scene3d/scene_document.h"
#include "project3d/scene_file.h"

#include <QColor>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

using namespace orlanda::scene3d;

namespace {

// Printed on its own line after the problem line.
const char kUsage[] = "o3d info FILE | render FILE OUT.(png|bmp|ico) [--size 48|32|16|WxH] "
                      "[--filter nearest|linear|draft|spline] [--scene-background [#RRGGBB]] "
                      "[--sizes 16,32,48]";

// The viewer the camera's picture is framed for: the studio's 3D view at its usual size.
const QSize kViewerSize(600, 480);

// Thrown by the info check and by parseRender. runO3dCommand catches it and prefixes the action.
struct UsageError {
    QString text;
};

// Writes two lines to err: the problem, then the full syntax. Exit code 2 marks a command-line
// mistake.
int usage(QTextStream& err, const QString& problem)
{
    PrintError(err, problem);
    err << "usage: orlanda-cli " << kUsage << '\n';
    return 2;
}

QString vector(const QVector3D& v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z());
}

// Walks the tree depth first, indenting two spaces per level. Called with depth 1, so top-level
// objects are indented two spaces.
void printObjects(const SceneObject& parent, int depth, QTextStream& out)
{
    for (int i = 0; i < parent.childCount(); ++i) {
        const SceneObject& child = *parent.child(i);
        out << QString(depth * 2, QLatin1Char(' ')) << child.name() << "  "
            << kindName(child.kind()) << " at " << vector(child.position());
        if (!child.libMaterialName().isEmpty())
            out << "  material " << child.libMaterialName();
        if (!child.isVisible())
            out << "  hidden";
        out << '\n';
        printObjects(child, depth + 1, out);
    }
}

int runInfo(const QString& file, QTextStream& out)
{
    SceneDocument document;
    ApplySceneFile(document, ReadSceneFile(file));
    const SceneObject* objects = document.scnObjects();
    // The count covers only the root's direct children. Nested objects appear in the tree but are
    // not counted.
    out << "objects: " << objects->childCount() << '\n';
    printObjects(*objects, 1, out);
    const MaterialLibrary& library = document.library();
    out << "materials: " << library.count() << '\n';
    for (int i = 0; i < library.count(); ++i) {
        const LibMaterial& material = library.at(i);
        out << "  " << material.name;
        const QImage& picture = material.material.texture.image;
        if (!picture.isNull())
            out << "  texture " << picture.width() << 'x' << picture.height()
                << (material.material.texture.disabled ? " (disabled)" : "");
        out << '\n';
    }
    // The camera is dereferenced without a null check, as is the object root above.
    const Camera* camera = document.camera();
    out << "camera: " << camera->name() << " at " << vector(camera->position())
        << ", focal length " << camera->focalLength();
    if (const SceneObject* target = camera->targetObject())
        out << ", looking at " << target->name();
    out << '\n';
    return 0;
}

// size starts at 48x48 and is not custom. custom becomes true only through the WxH form of --size,
// and sizes applies only to .ico output.
struct RenderRequest {
    QString project;
    QString target;
    bool icon = false;
    QSize size{48, 48};
    bool custom = false;
    QList<int> sizes;
    RenderFilter filter = RenderFilter::Linear;
    bool sceneBackground = false;
    QColor background = Qt::black; // the studio's viewer starts black
};

QString optionValue(const QStringList& args, int& i)
{
    if (i + 1 >= args.size())
        throw UsageError{QStringLiteral("%1 needs a value").arg(args[i])};
    return args[++i];
}

RenderRequest parseRender(const QStringList& args)
{
    RenderRequest request;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--size")) {
            // Each side takes one to four digits, so "0x10" and "2000x10" match here and are then
            // refused by the range check below.
            static const QRegularExpression custom(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$"));
            const QString value = optionValue(args, i);
            const QRegularExpressionMatch match = custom.match(value);
            // The three presets are square and not custom. A later --size overrides an earlier
            // one.
            if (value == QLatin1String("48") || value == QLatin1String("32") ||
                value == QLatin1String("16")) {
                request.size = QSize(value.toInt(), value.toInt());
                request.custom = false;
            } else if (match.hasMatch()) {
                request.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
                request.custom = true;
                if (request.size.width() < 1 || request.size.height() < 1 ||
                    request.size.width() > 1024 || request.size.height() > 1024)
                    throw UsageError{QStringLiteral("--size WxH takes 1 to 1024 a side")};
            } else {
                throw UsageError{QStringLiteral("--size takes 48, 32, 16 or WxH")};
            }
        } else if (word == QLatin1String("--sizes")) {
            // Up to three digits per size, then 1 to 256 is enforced, so "300" matches here but is
            // refused below.
            static const QRegularExpression list(QStringLiteral("^\\d{1,3}(,\\d{1,3})*$"));
            const QString value = optionValue(args, i);
            if (!list.match(value).hasMatch())
                throw UsageError{QStringLiteral("--sizes takes sizes like 16,32,48")};
            for (const QString& size : value.split(QLatin1Char(','))) {
                const int side = size.toInt();
                if (side < 1 || side > 256)
                    throw UsageError{QStringLiteral("icon sizes go from 1 to 256")};
                request.sizes.append(side);
            }
        } else if (word == QLatin1String("--filter")) {
            if (!RenderFilterFromName(optionValue(args, i), &request.filter))
                throw UsageError{
                    QStringLiteral("--filter takes nearest, linear, draft or spline")};
        } else if (word == QLatin1String("--scene-background")) {
            request.sceneBackground = true;
            // The colour is optional, and only a following word starting with # is consumed.
            // Otherwise the background stays black. "#abc" may parse as valid, but the length
            // check still refuses it.
            if (i + 1 < args.size() && args[i + 1].startsWith(QLatin1Char('#'))) {
                request.background = QColor::fromString(args[++i]);
                if (!request.background.isValid() || args[i].size() != 7)
                    throw UsageError{QStringLiteral("--scene-background takes a colour #RRGGBB")};
            }
        } else if (word.startsWith(QLatin1String("--"))) {
            throw UsageError{QStringLiteral("unknown option %1").arg(word)};
        } else {
            files.append(word);
        }
    }
    if (files.size() != 2)
        throw UsageError{QStringLiteral("render takes a project and an output file")};
    request.project = files[0];
    request.target = files[1];
    // The suffix is lower-cased, so "out.PNG" is accepted.
    const QString suffix = QFileInfo(request.target).suffix().toLower();
    request.icon = suffix == QLatin1String("ico");
    if (!request.icon && suffix != QLatin1String("png") && suffix != QLatin1String("bmp"))
        throw UsageError{QStringLiteral("the output must be a .png, .bmp or .ico file")};
    if (!request.icon && !request.sizes.isEmpty())
        throw UsageError{QStringLiteral("--sizes is for icons (.ico)")};
    return request;
}

// As the dialog's "Render": with the scene background the picture shows it, and the alpha
// still comes from a render on black.
SceneRenderResult renderAt(SceneDocument& document, const RenderRequest& request, QSize size,
                           bool custom)
{
    SceneRenderSettings settings;
    settings.target = size;
    settings.custom = custom;
    settings.filter = request.filter;
    settings.viewerSize = kViewerSize;
    SceneRenderResult onBlack = RenderSceneAt(document, settings);
    if (!request.sceneBackground)
        return onBlack;
    settings.background = request.background;
    SceneRenderResult result = RenderSceneAt(document, settings);
    result.alpha = std::move(onBlack.alpha);
    return result;
}

int runRender(const QStringList& args, QTextStream& out)
{
    const RenderRequest request = parseRender(args);
    SceneDocument document;
    ApplySceneFile(document, ReadSceneFile(request.project));
    // PNG and BMP output use one render at --size, with the grey alpha map applied into the
    // picture before writing.
    if (!request.icon) {
        const SceneRenderResult result =
            renderAt(document, request, request.size, request.custom);
        QImage picture = result.colour;
        AlphaFromGreyMap(picture, result.alpha);
        WritePictureAtomically(picture, request.target);
        out << "rendered " << request.target << '\n';
        return 0;
    }
    // Each --sizes value becomes a square entry. Without --sizes there is one entry at --size,
    // which may be a custom WxH.
    QList<QSize> sizes;
    for (int side : request.sizes)
        sizes.append(QSize(side, side));
    if (sizes.isEmpty())
        sizes.append(request.size);
    ExportEntries entries;
    const ExportAlphaOptions options; // alpha maps of each format
    for (const QSize& size : sizes) {
        // The custom flag applies only to the single --size entry. Listed sizes always render as
        // not custom.
        const bool custom = request.sizes.isEmpty() ? request.custom : false;
        const SceneRenderResult result = renderAt(document, request, size, custom);
        // The round trip through Format_RGB32 makes the colour fully opaque, so each entry's
        // transparency comes only from result.alpha.
        const QImage opaque = result.colour.convertToFormat(QImage::Format_RGB32)
                                  .convertToFormat(QImage::Format_ARGB32);
        entries.AddEntry(ExportDepth::Bits32, opaque, result.alpha, options);
    }
    entries.Icons().SaveToFile(request.target);
    out << "rendered " << request.target << '\n';
    return 0;
}

} // namespace

int runO3dCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // An empty argument list is refused before the try block, with no action to name in the
    // message.
    if (args.isEmpty())
        return usage(err, QStringLiteral("o3d needs an action"));
    const QString& action = args.front();
    // Only UsageError is caught. Errors raised while reading, rendering or writing pass to the
    // caller.
    try {
        if (action == QLatin1String("info")) {
            if (args.size() != 2)
                throw UsageError{QStringLiteral("info takes one project file")};
            return runInfo(args[1], out);
        }
        if (action == QLatin1String("render"))
            return runRender(args.mid(1), out);
    } catch (const UsageError& error) {
        return usage(err, QStringLiteral("o3d %1: %2").arg(action, error.text));
    }
    // Reached for any action other than info and render.
    return usage(err, QStringLiteral("unknown o3d action '%1'").arg(action));
}
