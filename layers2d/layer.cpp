/*
 * Sets the defaults of a new layer: the running GUI application's font or a fixed family, a random
 * brush colour, an empty outline, scaling and mouse events. Create adds a layer and LayersOf lists
 * layers, both through the view's layer collection.
 */
#include "layers2d/layer.h"

#include "layers2d/layer_random.h"
#include "platform/graphics2d/image_view_model.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>

LayerFont LayerFont::Default()
{
    LayerFont f;
    // qobject_cast yields null when there is no application or only a non-GUI one, and those cases
    // get the fixed family.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        const QFont app = QGuiApplication::font();
        f.name = app.family();
        // pointSize() is -1 for a font sized in pixels, and the default of 8 then stays.
        if (app.pointSize() > 0) {
            f.size = app.pointSize();
        }
    } else {
        f.name = QStringLiteral("Sans Serif");
    }
    return f;
}

TLayerX::TLayerX(ImageViewModel& view) : TBitmapLayer(view)
{
    // Construction order matters only for the random colour: three draws, blue first.
    const int blue = LayerRandom(150) + 50;
    const int green = LayerRandom(150) + 50;
    const int red = LayerRandom(150) + 50;
    bc = RgbToColor(red, green, blue);
    font = LayerFont::Default();
    poly.Clear();
    SetScaled(true);
    SetMouseEvents(true);
}

TLayerX::~TLayerX() = default;

TLayerX* TLayerX::Create(ImageViewModel& view)
{
    return view.Layers().Add<TLayerX>();
}

Resampler TLayerX::BitmapResampler() const
{
    return fantialiased ? Resampler::Draft : Resampler::Nearest;
}

std::vector<TLayerX*> LayersOf(const ImageViewModel& view)
{
    return view.Layers().OfType<TLayerX>();
}
