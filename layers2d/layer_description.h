#pragma once

#include "layers2d/corvane_open_saver.h"
#include "layers2d/description_values.h"
#include "layers2d/layer_enums.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

// Everything one section of the 2D project description says about a layer. Reading
// leaves a field empty when its key is missing, so the layer keeps its construction
// default; writing expects every field set.
struct LayerDescription {
    std::optional<QString> layername;
    std::optional<bool> visible;
    std::optional<int> pw, pc, bc, seg;
    std::optional<QString> ftext;
    std::optional<int> falpha, tag;
    std::optional<bool> xpfill, arenderbrush, arenderedge, bitmapfill, fantialiased, flattenlyrflag;
    std::optional<int> layerbsc_struct_flag, ftxt_aa_level;
    std::optional<bool> useoutlinepoly, hasalphamap;
    std::optional<double> linesize;
    std::optional<int> borderopacity, aedgecolor, ctrlselfid;
    std::optional<bool> structchanged, editingstructure;
    std::optional<double> frotationangle;
    std::optional<int> fwidth2d, fheight2d, opt_flag, opt2_flag;
    std::optional<ShapeKind> shapetype;
    std::optional<FontStyles> font_style;
    std::optional<int> font_size, font_color;
    std::optional<QString> font_name;
    std::optional<QList<QPoint>> poly;
    std::optional<int> grad_rotation, grad_shift, grad_width, grad_height;
    std::optional<int> grad_colorbegin, grad_colorend;
    std::optional<TGradientStyle> grad_style;
    std::optional<bool> gradient_reverse;
    std::optional<QList<QPoint>> bsc_polyinfo;
    std::optional<double> location_left, location_top, location_right, location_bottom;
    std::optional<double> shadow_mull;
    std::optional<bool> shadow_filled, shadow_enabled;
    std::optional<int> shadow_offx, shadow_offy, shadow_color, shadow_alpha, shadow_steps;
    std::optional<bool> polyinterface_fenabled;
    std::optional<int> polyinterface_drawopt;
    std::optional<double> polyinterface_roundness, polyinterface_tension, polyinterface_radius,
        polyinterface_bias;
    std::optional<PolyKind> polyinterface_fmode;

    bool operator==(const LayerDescription&) const = default;
};

// The 64 keys in writing order.
QStringList layerDescriptionKeys();

// Adds the section of one layer, named by its layername: its header, then the 64 keys
// in writing order, each inserted right after the header.
void writeLayerDescription(TCorvaneOpenSaver& store, const LayerDescription& layer);

// Reads one section. Keys are compared with letter case; unknown keys and lines without
// "=" are ignored; a later line of the same key wins. Throws EConvertError on a value that
// is not a valid number.
LayerDescription readLayerDescription(const TCorvaneOpenSaver& store, int section);

struct LayerDescriptionResult {
    LayerDescription description;
    std::optional<EConvertError> error; // the first bad value of the section, if any
};

// Reads every section, with the same result as readLayerDescription for each, in time
// linear in the text: sections without "END_OBJ" that read on through the following ones
// reuse what was read for those instead of reading it again.
std::vector<LayerDescriptionResult> readLayerDescriptions(const TCorvaneOpenSaver& store);
