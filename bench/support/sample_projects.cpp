/*
 * Builds the two sample 2D projects the benchmarks share. Each builder first sets the canvas
 * bitmap on the project's content, then adds layers to it with TLayerX::Create. The first gives
 * twenty shape layers gradient fills, strokes and shadows. The second adds a chosen count of
 * picture layers. samplePicture makes every picture from arithmetic on its coordinates and a seed,
 * so repeated runs paint and save the same pixels.
 */
#include "bench/support/sample_projects.h"

#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"

namespace {

// Cycled by i % 5, so one layer in five is a polygon: layers 2, 7, 12 and 17 of the twenty.
const ShapeKind Kinds[] = {ShapeKind::Ellipse, ShapeKind::Rectangle, ShapeKind::Poly,
                           ShapeKind::Ellipse, ShapeKind::Rectangle};

QImage samplePicture(int size, int seed, bool grey)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // For example x = 1, y = 2, seed = 0 gives v = (3 + 10) & 255 = 13.
            const int v = (x * 3 + y * 5 + seed * 7) & 255;
            // Grey pictures are opaque. Colour pictures take their alpha from (x * y) & 255, so
            // they are partly transparent, and with seed 0 their blue channel is 0 everywhere.
            line[x] =
                grey ? qRgb(v, v, v) : qRgba(v, (x + seed) & 255, (y * seed) & 255, (x * y) & 255);
        }
    }
    return image;
}

} // namespace

void BuildTwentyLayerProject(Project2D& project)
{
    QImage canvas(256, 256, QImage::Format_ARGB32);
    canvas.fill(qRgb(236, 233, 216));
    project.Content().SetBitmap(canvas);
    for (int i = 0; i < 20; ++i) {
        TLayerX* layer = TLayerX::Create(project.Content());
        const ShapeKind kind = Kinds[i % 5];
        layer->shapetype = kind;
        layer->OnPaint = PaintHandlerForKind(kind);
        layer->SetScaled(true);
        // Left and top edges fall in 0..169, widths in 50..89 and heights in 40..84. For example i
        // = 3 gives the rectangle (111, 159, 182, 232).
        const double x = (i * 37) % 170;
        const double y = (i * 53) % 170;
        layer->SetLocation({x, y, x + 50 + (i * 7) % 40, y + 40 + (i * 11) % 45});
        layer->fwidth2d = layer->fheight2d = 256;
        layer->seg = 40;
        layer->xpfill = true;
        // Gives 1 + i % 23, which is 1..20 for the twenty layers: every layer gets a different
        // style and none gets 0.
        layer->gradient.setStyle(static_cast<TGradientStyle>(1 + i % 23));
        layer->gradient.setColorbegin(0x20C0F0);
        layer->gradient.setColorend(0x603010);
        layer->linesize = 2.5f;
        layer->shadow.enabled = true;
        if (kind == ShapeKind::Poly) {
            layer->structchanged = true;
            layer->poly.contours[0] = {Fixed(0, 0), Fixed(60, 10), Fixed(50, 60), Fixed(25, 40),
                                       Fixed(5, 55)};
        }
        // Layers 0, 4, 8, 12 and 16 are smoothed, with modes 0, 1, 2, 0, 1 from (i / 4) % 3.
        if (i % 4 == 0) {
            layer->polyinterface.fenabled = true;
            layer->polyinterface.fmode = static_cast<PolyKind>((i / 4) % 3);
        }
    }
}

void BuildPictureLayerProject(Project2D& project, int layers)
{
    constexpr int size = 256;
    ImageViewModel& view = project.Content();
    view.SetBitmap(samplePicture(size, 0, false));
    for (int i = 0; i < layers; ++i) {
        TLayerX* layer = TLayerX::Create(view);
        layer->layername = QStringLiteral("Picture Layer%1").arg(i);
        layer->shapetype = ShapeKind::Bitmap;
        layer->Tag = PictureLayerTag;
        layer->fwidth2d = layer->fheight2d = size;
        layer->SetLocation({0, 0, size, size});
        // Seeded by the layer index, so no two layers share a picture. Assigning it to
        // sourcePicture shares the QImage's pixel data until either one is modified.
        layer->Bitmap().image = samplePicture(size, i, false);
        layer->sourcePicture = layer->Bitmap().image;
        // The alpha map is the grey picture made with the same seed.
        layer->alphaMapPicture = samplePicture(size, i, true);
        layer->hasalphamap = true;
    }
}
