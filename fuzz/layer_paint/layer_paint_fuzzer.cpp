// Paints layers whose fields come from arbitrary bytes, as a damaged or hostile project file
// could set them: wild sizes, counts, angles, NaN and infinity, every kind and fill. Painting,
// duplicating and rendering the alpha map must neither crash nor run away.
#include "layers2d/alpha_map.h"
#include "layers2d/layer.h"
#include "layers2d/layer_operations.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "platform/graphics2d/paint_buffer.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Reads fixed-size values one after another from the fuzz input; once the input runs out, every
// further value is zero instead of an error.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    template <class T> T Take()
    {
        T value{};
        // Copies only what is left: with two bytes remaining, Take<uint32_t> fills two bytes of
        // value and leaves the rest zero; at the end n is 0 and value stays zero.
        const size_t n = std::min(sizeof(T), size_ - pos_);
        std::memcpy(&value, data_ + pos_, n);
        pos_ += n;
        return value;
    }
    // Only the lowest bit counts, so every byte value gives a flag.
    bool Flag() { return Take<uint8_t>() & 1; }
    bool Empty() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Creates a single offscreen QGuiApplication on the first run and reuses it on later runs; argc
// and argv are static because Qt requires them to stay valid as long as the application lives.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "layer_paint_fuzzer";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        // Must be set before the application is built, so no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// Fields consume the stream in this fixed order; reordering or adding a Take shifts which bytes
// feed which field, so saved corpus inputs would test different layers.
void FillLayer(TLayerX& layer, Bytes& in)
{
    // The modulo keeps the kind inside the enum, and OnPaint is set to that kind's handler.
    const auto kind = static_cast<ShapeKind>(in.Take<uint8_t>() % ShapeKindCount);
    layer.shapetype = kind;
    layer.OnPaint = PaintHandlerForKind(kind);
    layer.SetLocation({in.Take<float>(), in.Take<float>(), in.Take<float>(), in.Take<float>()});
    layer.seg = in.Take<int32_t>();
    layer.pw = in.Take<int32_t>();
    layer.falpha = in.Take<int16_t>();
    layer.borderopacity = in.Take<int16_t>();
    layer.linesize = in.Take<float>();
    layer.frotationangle = in.Take<float>();
    layer.layerbsc_struct_flag = in.Take<uint8_t>() % 2;
    layer.xpfill = in.Flag();
    layer.bitmapfill = in.Flag();
    layer.arenderbrush = in.Flag();
    layer.arenderedge = in.Flag();
    layer.useoutlinepoly = in.Flag();
    layer.fantialiased = in.Flag();
    layer.structchanged = in.Flag();
    layer.editingstructure = in.Flag();
    layer.opt_flag = in.Take<uint8_t>() % 2;
    layer.opt2_flag = in.Take<uint8_t>() % 2;
    layer.flattenlyrflag = in.Flag();
    layer.Tag = in.Flag() ? PictureLayerTag : 0;
    layer.hasalphamap = in.Flag();
    layer.gradient.setStyle(static_cast<TGradientStyle>(in.Take<uint8_t>() % 32));
    layer.gradient.setRotation(in.Take<int32_t>());
    layer.gradient.setShift(in.Take<int32_t>());
    layer.gradient.setReverse(in.Flag());
    layer.gradient.setColorbegin(in.Take<int32_t>());
    layer.shadow.enabled = in.Flag();
    layer.shadow.filled = in.Flag();
    layer.shadow.steps = in.Take<int16_t>();
    layer.shadow.alpha = in.Take<int32_t>();
    layer.shadow.mull = in.Take<float>();
    layer.shadow.offx = in.Take<int32_t>();
    layer.shadow.offy = in.Take<int32_t>();
    layer.polyinterface.fenabled = in.Flag();
    layer.polyinterface.fmode = static_cast<PolyKind>(in.Take<uint8_t>() % PolyKindCount);
    layer.polyinterface.roundness = in.Take<float>();
    layer.polyinterface.tension = in.Take<double>();
    layer.polyinterface.radius = in.Take<double>();
    layer.polyinterface.bias = in.Take<double>();
    layer.ftext = QString::number(in.Take<uint16_t>());
    layer.font.size = in.Take<int32_t>();
    layer.font.style = in.Take<uint8_t>();
    // Sides 0..8; a picture is made only when both are positive, and only then is the fill colour
    // consumed.
    const int w = in.Take<uint8_t>() % 9;
    const int h = in.Take<uint8_t>() % 9;
    if (w > 0 && h > 0) {
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(in.Take<uint32_t>());
        layer.fillPicture = picture;
        layer.Bitmap().image = picture;
        layer.alphaMapPicture = picture;
    }
    layer.poly.Clear();
    // Up to 255 points, stopping early once the input is spent instead of adding zero points.
    const int points = in.Take<uint8_t>();
    for (int i = 0; i < points && !in.Empty(); ++i) {
        // A selector byte divisible by 16 starts a new line before the point is added.
        if (in.Take<uint8_t>() % 16 == 0) {
            layer.poly.NewLine();
        }
        layer.poly.Add({in.Take<int32_t>(), in.Take<int32_t>()});
    }
}

} // namespace

// Font lookup keeps caches of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureApplication();
    Bytes in(data, size);
    Project2D project;
    QImage canvas(32, 32, QImage::Format_ARGB32);
    canvas.fill(in.Take<uint32_t>());
    project.Content().SetBitmap(canvas);
    ViewMapping zoomed;
    zoomed.scale = in.Take<float>();
    zoomed.offset = {in.Take<float>(), in.Take<float>()};
    // One to three layers.
    const int layers = 1 + in.Take<uint8_t>() % 3;
    for (int i = 0; i < layers; ++i) {
        FillLayer(*TLayerX::Create(project.Content()), in);
    }
    QImage buffer(48, 40, QImage::Format_ARGB32_Premultiplied);
    {
        PaintBuffer target(buffer, zoomed);
        PaintComposite(project.Content(), target);
    }
    Duplicate(*project.Layers().front());
    const QImage composite = RenderComposite(project, project.Size());
    // The order in which C++ evaluates these arguments is unspecified, so which input bytes reach
    // which parameter can differ between compilers.
    RenderAlphaMap(composite, in.Take<int32_t>(), in.Flag(), in.Flag(), project.Content(),
                   in.Flag());
    return 0;
}
