/*
 * Renders a 3D scene off-screen and turns the render into an icon-sized colour picture and a
 * matching alpha map. RenderSceneAt checks the sizes, takes off the selection look and hides the
 * grid and internal objects with scoped guards while renderScene runs. It then keys an alpha
 * picture from the background colour. Colour and alpha both go through the same
 * RenderDestinationFor placement and the same filter, so they stay aligned pixel for pixel.
 * RenderFilterName and RenderFilterFromName turn filters into captions and captions back into
 * filters.
 */
#include "export/export_scene_render.h"

#include "platform/graphics2d/kernel_resampler.h"
#include "platform/graphics2d/resamplers.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/gl/offscreen_render.h"
#include "platform/scene3d/gl/scene_renderer.h"
#include "platform/scene3d/scene_document.h"

#include <QPainter>

#include <cmath>

using namespace orlanda::scene3d;

namespace {

// Round half to even, as the system's rounding does everywhere.
int roundHalfEven(float value)
{
    return int(std::nearbyint(value)); // the default rounding mode is to nearest, ties even
}

QImage stretched(const QImage& source, int width, int height, RenderFilter filter)
{
    switch (filter) {
    case RenderFilter::Nearest:
        return Resample(source, width, height, Resampler::Nearest);
    case RenderFilter::Linear:
        return ResampleWithKernel(source, width, height, ResampleKernel::Linear);
    case RenderFilter::Draft:
        return Resample(source, width, height, Resampler::Draft);
    case RenderFilter::Spline:
        return ResampleWithKernel(source, width, height, ResampleKernel::Spline);
    }
    // A value outside the four filters gives a null image.
    return {};
}

// The source stretched over [x0, destination width) of a transparent picture of the target
// size: what lies left of column 0 or right of the working width is cut away.
QImage placed(const QImage& source, const RenderDestination& destination, const QSize& target,
              RenderFilter filter)
{
    QImage result(target, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    // span is the stretched width; a destination whose x0 is at or past its width leaves the
    // picture fully transparent.
    const int span = destination.width - destination.x0;
    if (span <= 0)
        return result;
    // Only the horizontal stretch differs from the target: with w = 48 and s = 0.15 the
    // destination is {-7, 59}, so span is 66 and the render is stretched to 66 x 48.
    const QImage scaled = stretched(source, span, target.height(), filter);
    const int visibleWidth = std::min(destination.width, target.width());
    QPainter painter(&result);
    // Source mode copies the scaled pixels, alpha included, instead of blending them over the
    // transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Columns at or past destination.width stay transparent even when the target is wider; columns
    // left of 0 fall outside the picture.
    painter.setClipRect(0, 0, visibleWidth, target.height());
    // A negative x0 puts the first -x0 scaled columns off the left edge: with {-7, 59}, scaled
    // columns 7..54 land on columns 0..47.
    painter.drawImage(destination.x0, 0, scaled);
    return result;
}

// Hides an object for the lifetime of the guard, then gives it its visibility back.
class HiddenWhileRendering {
public:
    explicit HiddenWhileRendering(SceneObject* object)
        : object_(object), wasVisible_(object && object->isVisible())
    {
        if (object_)
            object_->setVisible(false);
    }
    ~HiddenWhileRendering()
    {
        if (object_)
            object_->setVisible(wasVisible_);
    }
    // Copying is deleted so that only one guard restores a given object.
    HiddenWhileRendering(const HiddenWhileRendering&) = delete;
    HiddenWhileRendering& operator=(const HiddenWhileRendering&) = delete;

private:
    SceneObject* object_;
    bool wasVisible_;
};

} // namespace

RenderDestination RenderDestinationFor(int width, float horizontalScale, bool custom)
{
    // Custom sizes use exactly the target width, starting at column 0.
    if (custom)
        return {0, width};
    // With w = 48 and s = 0.15, product is 7.2 (rounded to 7) and half is 3.6 (rounded to 4),
    // which gives {-7, 48 + 7 + 4 = 59}.
    const float product = float(width) * horizontalScale;
    const float half = product / 2.0f;
    const int widened = roundHalfEven(product);
    return {-widened, width + widened + roundHalfEven(half)};
}

QImage ComputeKeyAlpha(const QImage& render, QRgb background, bool backgroundIsSystemColor)
{
    const QImage source = render.convertToFormat(QImage::Format_RGB32);
    QImage alpha(source.size(), QImage::Format_RGB32);
    // Only the RGB bits are compared; the alpha of the render and of the background plays no part.
    const QRgb key = background & 0xffffff;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(alpha.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            out[x] = backgroundIsSystemColor || (in[x] & 0xffffff) != key ? 0xffffffffu
                                                                          : 0xff000000u;
    }
    return alpha;
}

SceneRenderResult RenderSceneAt(SceneDocument& document, const SceneRenderSettings& settings)
{
    checkRenderSize(settings.target);
    // Twice the viewer, kept within what the renderer draws (a viewer on a very large screen).
    QSize supersampled = settings.viewerSize.expandedTo(QSize(1, 1)) * 2;
    if (supersampled.width() > kMaxRenderSize || supersampled.height() > kMaxRenderSize)
        supersampled.scale(kMaxRenderSize, kMaxRenderSize, Qt::KeepAspectRatio);
    checkRenderSize(supersampled);
    Camera* camera = document.camera();
    if (!camera)
        throw RenderSizeError(QStringLiteral("The scene has no camera to render through."));

    // A render never shows the selection look; the objects stay selected.
    document.RestoreSelectionMaterials();
    QImage render;
    {
        // The guards live only in this block, so the grid and internal objects get their
        // visibility back right after the render, also when renderScene throws.
        HiddenWhileRendering grid(document.grid());
        HiddenWhileRendering internal(document.internalObjects());
        RenderSettings renderSettings;
        renderSettings.background = settings.background;
        renderSettings.faceCulling = settings.faceCulling;
        renderSettings.resolutionScale = 2.0f;
        render = renderScene(document.scene(), *camera, supersampled, renderSettings);
    }
    // The key is taken from the full-size render before stretching, so a filter that blends
    // neighbours can turn its black and white edges into greys.
    const QImage key =
        ComputeKeyAlpha(render, settings.background.rgb(), settings.backgroundIsSystemColor);
    const RenderDestination destination = RenderDestinationFor(
        settings.target.width(), settings.horizontalScale, settings.custom);
    SceneRenderResult result;
    result.colour = placed(render, destination, settings.target, settings.filter);
    result.alpha = placed(key, destination, settings.target, settings.filter);
    return result;
}

QString RenderFilterName(RenderFilter filter)
{
    switch (filter) {
    case RenderFilter::Nearest:
        return QStringLiteral("Nearest");
    case RenderFilter::Linear:
        return QStringLiteral("Linear");
    case RenderFilter::Draft:
        return QStringLiteral("Draft");
    case RenderFilter::Spline:
        return QStringLiteral("Spline");
    }
    return {};
}

bool RenderFilterFromName(const QString& name, RenderFilter* filter)
{
    // Each of the four captions is compared without regard to case; when none matches, *filter is
    // left unchanged and false is returned.
    for (RenderFilter f : {RenderFilter::Nearest, RenderFilter::Linear, RenderFilter::Draft,
                           RenderFilter::Spline}) {
        if (name.compare(RenderFilterName(f), Qt::CaseInsensitive) == 0) {
            *filter = f;
            return true;
        }
    }
    return false;
}
