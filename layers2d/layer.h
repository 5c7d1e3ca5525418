#pragma once
// TLayerX: one editable element of a 2D project (ellipse, rectangle, text, polygon, line,
// picture, or a control point while an outline is edited).
//
// The fields below are everything the 2D project file stores about a layer, in the order of
// the layer's field table, under the names of the file's keys; the scratch objects the layer
// paints with follow them. Create a layer in a view with TLayerX::Create, which sets every
// construction default:
//
//   TLayerX* layer = TLayerX::Create(view);        // appended on top of view.Layers()
//   layer->layername = "Ellipse Layer2";
//   layer->fwidth2d = 32; layer->fheight2d = 32;
//   layer->SetLocation({8, 8, 24, 24});
//   layer->shapetype = ShapeKind::Ellipse;
//   layer->OnPaint = PaintHandlerForKind(ShapeKind::Ellipse);   // layers2d/paint_handlers.h
//
// The layer's view is View(): the view whose collection holds it. Fields are plain values;
// after changing one, call Changed() to have the view repaint. From the base come Location()
// (canvas pixels), Scaled(), Visible(), MouseEvents(), Tag and Bitmap().
//
// Pictures (fillPicture, alphaMapPicture, sourcePicture, Bitmap().image) are Format_ARGB32
// QImages with exact bytes; a null QImage is an empty picture. An alpha map read from a file
// is kept as Format_Grayscale8 when it is all opaque grey (CompactAlphaMap). A picture layer (shapetype
// Bitmap, Tag 999) shows Bitmap() drawn in DrawMode::Blend at masterAlpha falpha.

#include "layers2d/layer_enums.h"
#include "platform/graphics2d/color.h"
#include "platform/graphics2d/custom_layer.h"
#include "platform/graphics2d/fixed_polygon.h"
#include "platform/graphics2d/gradient_generator.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>
#include <vector>

// The font of a text layer; a layer owns its copy.
struct LayerFont {
    QString name;
    int size = 8; // points
    TColor color = clBlack;
    FontStyles style = 0;

    // The toolkit's default font (the application font, black).
    static LayerFont Default();
    friend bool operator==(const LayerFont&, const LayerFont&) = default;
};

// Drop shadow (field group "shadow").
struct ShadowSettings {
    bool enabled = false;
    TColor color = clBlack;
    int alpha = 81;
    int offx = 2;
    int offy = 2;
    int steps = 6;      // at least 1 when the shadow is drawn
    float mull = 0.05f; // growth per step in pixels
    bool filled = true;
    friend bool operator==(const ShadowSettings&, const ShadowSettings&) = default;
};

// Curve smoothing of outlines (field group "polyinterface").
struct SmoothingSettings {
    bool fenabled = false;
    PolyKind fmode = PolyKind::RndPoly;
    float roundness = 10.0f;
    double tension = 0.1;
    double radius = 1.0;
    double bias = 0.0;
    int drawopt = 0; // stored only; smoothed fills always use the fixed options
    friend bool operator==(const SmoothingSettings&, const SmoothingSettings&) = default;
};

// Tag of a picture layer whose content is its own Bitmap.
inline constexpr int PictureLayerTag = 999;

class TLayerX : public TBitmapLayer {
    Q_OBJECT
public:
    // Constructs with every default; prefer Create, which also appends to the collection.
    explicit TLayerX(ImageViewModel& view);
    ~TLayerX() override;

    // A new layer with the construction defaults, on top of the view's layer stack.
    static TLayerX* Create(ImageViewModel& view);

    QString layername;   // unique name within the project (the file relies on it)
    int pw = 1;          // pen width; a rectangle's outline is inset by 1 + pw
    TColor pc = clBlack; // pen colour: outline stroke and text colour
    TColor bc = clBlack; // brush colour; random 50..199 per channel at creation
    int seg = 15;        // number of points of an ellipse outline
    QString ftext;       // text of a text layer
    int falpha = 255;    // fill (text, picture) opacity 0..255
    ShapeKind shapetype = ShapeKind::Ellipse;
    LayerFont font;                // font of a text layer
    FixedPolygon poly;             // current outline, view coordinates
    QImage fillPattern;            // scratch: the pattern a gradient or picture fill paints
    bool xpfill = false;           // gradient fill on
    bool arenderbrush = true;      // solid fill on
    bool arenderedge = false;      // thin edge line on
    bool bitmapfill = false;       // picture fill on
    QImage fillPicture;            // picture of the picture fill (file entry "c.bmp")
    QImage alphaMapPicture;        // grey alpha map of a picture layer, white = opaque ("f.bmp")
    QImage savedPicture;           // scratch: keeps Bitmap while an alpha map is rendered
    GradientGenerator gradient;    // gradient fill settings and generator
    QImage gradientImage;          // scratch: the gradient stretched to the layer's size
    bool fantialiased = true;      // antialiased drawing; smooth resampling of a picture
    bool hasalphamap = false;      // alphaMapPicture is in use
    bool flattenlyrflag = false;   // the next paint burns the layer into the canvas
    int layerbsc_struct_flag = 0;  // 0: the next paint takes a new basic outline
    int ftxt_aa_level = 0;         // text antialiasing level 1..4 (stored and shown only)
    FixedPolygon outlinePolygon;   // scratch: the outline stroke of the last paint
    bool useoutlinepoly = true;    // outline stroke on
    float linesize = 1.0f;         // outline stroke width in view pixels
    int borderopacity = 255;       // outline stroke opacity 0..255
    TColor aedgecolor = clBlack;   // colour of the thin edge line
    QPointer<TLayerX> ownerLayer;  // control points: the layer whose vertex they move
    int ctrlselfid = 0;            // control points: index of their vertex in the owner
    bool structchanged = false;    // the outline is user-defined, not rebuilt from Location
    bool editingstructure = false; // the outline is being drawn or edited: not refitted
    float frotationangle = 0.0f;   // rotation of the outline in degrees (clockwise)
    QImage sourcePicture;          // the picture a picture layer was made from ("d.bmp")
    int fwidth2d = 0;              // project canvas width
    int fheight2d = 0;             // project canvas height
    FixedPolygon bsc_polyinfo;     // basic outline: the snapshot rotation starts from
    int opt_flag = 0;              // 1: rotate at every paint (user-defined outlines)
    int opt2_flag = 0;             // non-zero: a polygon layer paints nothing
    FixedPolygon shadowPolygon;    // scratch: the shadow outline
    ShadowSettings shadow;
    SmoothingSettings polyinterface;

    // Scratch of the painter: the stretched patterns it keeps, each with what it was made
    // from, so that an unchanged layer is not stretched again at every paint. Two, most recent
    // first: the view and the preview paint a layer at different sizes, one after the other.
    // gradientImage and fillPattern share the pixels of these.
    struct PatternSource {
        int kind = 0;        // 0 none, 1 gradient, 2 fill picture
        std::int64_t id = 0; // gradient picture version or picture cache key
        QSize size;
        friend bool operator==(const PatternSource&, const PatternSource&) = default;
    };
    struct KeptPattern {
        PatternSource source;
        QImage image;
    };
    std::array<KeptPattern, 2> keptPatterns;
    // After the gradient or the fill picture was put back from elsewhere: their ids may repeat.
    void ForgetPatterns();

    // Scratch of the outline fit: the contours it last started from and what it made of them.
    // While `poly` is still what the fit made, the next fit starts again from the same
    // contours, so that the view and the preview painting in turn at their own zooms do not
    // wear the outline down by rounding.
    std::vector<FixedContour> fitSource;
    std::vector<FixedContour> fitResult;

protected:
    // A picture layer stretches its picture smoothly when antialiased, by nearest pixel
    // otherwise.
    Resampler BitmapResampler() const override;
    // In the alpha map: the layer's alpha map when it has one, a picture layer's own shape,
    // or the picture as it is (layers2d/alpha_map.cpp).
    QImage SilhouettePicture() const override;
};

// All TLayerX of a view, bottom first (other layer classes are skipped).
std::vector<TLayerX*> LayersOf(const ImageViewModel& view);
