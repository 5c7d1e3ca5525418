/*
 * Paints a project's content into a buffer and renders it into a new picture. Without an alpha-map
 * style, PaintComposite lets the content paint itself at the buffer's mapping. With one, it paints
 * a colour-keyed or black canvas and then the layers. RenderComposite runs this on a pool thread
 * into a premultiplied picture and converts the result to ARGB32.
 */
#include "layers2d/project_composite.h"

#include "layers2d/alpha_map.h"
#include "layers2d/project_2d.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/paint_buffer.h"
#include "platform/graphics2d/pool_thread.h"

#include <algorithm>

void PaintComposite(ImageViewModel& content, PaintBuffer& buffer,
                    const std::optional<AlphaMapStyle>& alphaMap)
{
    if (!alphaMap) {
        buffer.SetStyle({});
        content.PaintMapped(buffer);
        return;
    }
    buffer.SetStyle({true, alphaMap->includeObjectTransparency});
    const QImage& canvas = content.Bitmap();
    if (alphaMap->includeBackground) {
        ImageViewModel::PaintCanvas(buffer,
                                    ColourKeyMask(canvas, opaque(alphaMap->transparentColor)));
    } else if (!canvas.isNull()) {
        // Without the background, the canvas area is painted opaque black, so only the layers add
        // to the map.
        QImage black(canvas.size(), QImage::Format_ARGB32);
        black.fill(0xFF000000u);
        ImageViewModel::PaintCanvas(buffer, black);
    }
    content.PaintLayers(buffer);
}

QImage RenderComposite(ImageViewModel& content, QSize size,
                       const std::optional<AlphaMapStyle>& alphaMap)
{
    // A width or height of zero still gives a picture at least one pixel on each side.
    QImage picture(std::max(1, size.width()), std::max(1, size.height()),
                   QImage::Format_ARGB32_Premultiplied);
    QImage result;
    RunOnPoolThread([&] {
        picture.fill(alphaMap ? 0xFF000000u : 0u);
        {
            // The mapping fits the canvas width to the target rectangle; with size equal to the
            // canvas size, this is 1:1.
            PaintBuffer buffer(picture, ViewMapping::Fitting(content.Bitmap().width(),
                                                             QRectF(QPointF(0, 0), size)));
            PaintComposite(content, buffer, alphaMap);
        }
        result = picture.convertToFormat(QImage::Format_ARGB32);
    });
    return result;
}

QImage RenderComposite(Project2D& project, QSize size, const std::optional<AlphaMapStyle>& alphaMap)
{
    return RenderComposite(project.Content(), size, alphaMap);
}
