/*
 * Whole-layer operations on an ImageViewModel. Duplicate creates a new layer in the chosen view
 * and copies the source's fields one by one. ResizeCanvas replaces the view's bitmap and updates
 * every layer to the new size, optionally scaling their locations. CheckRoomForLayer is the guard
 * to call before adding a layer.
 */
#include "layers2d/layer_operations.h"

#include "layers2d/layer.h"
#include "layers2d/project_limits.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/graphics2d/resamplers.h"

#include <QPainter>
#include <stdexcept>

TLayerX* Duplicate(const TLayerX& source, ImageViewModel* target)
{
    // A null target duplicates into the source's own view.
    ImageViewModel& view = target != nullptr ? *target : source.View();
    TLayerX* copy = TLayerX::Create(view);

    copy->layername = source.layername + QStringLiteral("_copy");
    copy->fwidth2d = source.fwidth2d;
    copy->fheight2d = source.fheight2d;
    copy->SetLocation(source.Location());

    copy->pc = source.pc;
    copy->bc = source.bc;
    copy->seg = source.seg;
    copy->pw = source.pw;
    copy->ftext = source.ftext;
    copy->falpha = source.falpha;
    copy->shapetype = source.shapetype;
    copy->font = source.font;

    // Merged joins the source outline's contours into a single one for the copy.
    copy->poly = source.poly.Merged();

    copy->xpfill = source.xpfill;
    copy->arenderbrush = source.arenderbrush;
    copy->arenderedge = source.arenderedge;
    copy->bitmapfill = source.bitmapfill;
    copy->fillPicture = source.fillPicture;
    // The gradient is copied through its setters, one property at a time, rather than assigned
    // whole.
    copy->gradient.setColorbegin(source.gradient.colorbegin());
    copy->gradient.setColorend(source.gradient.colorend());
    copy->gradient.setHeight(source.gradient.height());
    copy->gradient.setWidth(source.gradient.width());
    copy->gradient.setReverse(source.gradient.reverse());
    copy->gradient.setRotation(source.gradient.rotation());
    copy->gradient.setShift(source.gradient.shift());
    copy->gradient.setStyle(source.gradient.style());

    copy->polyinterface = source.polyinterface;
    copy->shadow = source.shadow;

    copy->gradientImage = source.gradientImage;
    copy->fantialiased = source.fantialiased;
    copy->flattenlyrflag = source.flattenlyrflag;
    copy->ftxt_aa_level = source.ftxt_aa_level;
    copy->useoutlinepoly = source.useoutlinepoly;
    copy->linesize = source.linesize;
    copy->borderopacity = source.borderopacity;
    copy->aedgecolor = source.aedgecolor;
    copy->structchanged = source.structchanged;
    // The copy never starts in structure editing, whatever the source's state.
    copy->editingstructure = false;
    copy->frotationangle = source.frotationangle;
    copy->sourcePicture = source.sourcePicture;

    copy->SetVisible(true);
    copy->SetScaled(true);
    copy->SetMouseEvents(true);
    copy->Tag = source.Tag;
    copy->hasalphamap = source.hasalphamap;
    copy->alphaMapPicture = source.alphaMapPicture;
    copy->Bitmap() = source.Bitmap();
    return copy;
}

void ResizeCanvas(ImageViewModel& view, int newWidth, int newHeight, bool scaleLayers, bool smooth,
                  bool stretch, TColor canvasColor)
{
    // Checked first, so an invalid size throws before the view or any layer is touched.
    CheckCanvasSize(newWidth, newHeight);
    const QImage old = view.Bitmap();
    const int oldWidth = old.width();
    const int oldHeight = old.height();

    QImage canvas;
    // A null old canvas cannot be stretched and takes the fill branch instead.
    if (stretch && !old.isNull()) {
        canvas =
            Resample(old, newWidth, newHeight, smooth ? Resampler::Linear : Resampler::Nearest);
    } else {
        canvas = QImage(newWidth, newHeight, QImage::Format_ARGB32);
        if (canvas.isNull()) {
            throw std::invalid_argument("The canvas is too large.");
        }
        canvas.fill(opaque(canvasColor));
        if (!old.isNull()) {
            // For an old width of 100 and a new width of 61, the x offset is -39 / 2 = -19, so the
            // old image starts left of the canvas and is cropped.
            QPainter p(&canvas);
            // Source mode copies the old pixels, alpha included, instead of blending them over the
            // fill.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            // Centred with div truncating toward zero, as integer division in C++ does.
            p.drawImage(QPoint((newWidth - oldWidth) / 2, (newHeight - oldHeight) / 2), old);
        }
    }
    // Also catches a failed resample from the stretch branch.
    if (canvas.isNull()) {
        throw std::invalid_argument("The canvas is too large.");
    }

    for (TLayerX* layer : LayersOf(view)) {
        // An empty old canvas gives no proportion to scale by.
        if (scaleLayers && oldWidth > 0 && oldHeight > 0) {
            const FloatRect r = layer->Location();
            // Each side scales by its axis ratio; for example Left 50 with an old width of 100 and
            // a new width of 200 becomes 100.
            layer->SetLocation({r.Left * newWidth / oldWidth, r.Top * newHeight / oldHeight,
                                r.Right * newWidth / oldWidth, r.Bottom * newHeight / oldHeight});
        }
        // Every layer takes the new size, whether or not its location was scaled.
        layer->fwidth2d = newWidth;
        layer->fheight2d = newHeight;
    }
    // The bitmap is replaced only after all layers are updated, and Changed follows once
    // everything is in place.
    view.SetBitmap(canvas);
    view.Changed();
}

void CheckRoomForLayer(const ImageViewModel& view)
{
    // The test is greater-or-equal, so a view already at the maximum is refused. The count is
    // widened to qint64 before comparing.
    if (qint64(LayersOf(view).size()) >= kProjectLimits.maxLayers)
        throw ProjectLimitError(QStringLiteral("A 2D project holds at most %1 layers.")
                                    .arg(kProjectLimits.maxLayers));
}
