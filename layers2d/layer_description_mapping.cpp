/*
 * Converts between a live TLayerX and the LayerDescription that one section of the project file
 * holds. DescribeLayer fills every optional field from the layer, which is what writing expects.
 * ApplyLayerDescription goes the other way and touches only the fields the description holds, so
 * keys missing from a section leave the layer's current values. Point lists pass through
 * pixelPoints and setPoints, and real fields that are floats on the layer are narrowed through
 * toFloat.
 */
#include "layers2d/layer_description_mapping.h"

#include "layers2d/layer.h"

#include <algorithm>
#include <limits>

namespace {

// Flattens every contour, in order, into one list of pixel points. Contour boundaries are not
// recorded, so an outline of two contours reads back as a single contour.
QList<QPoint> pixelPoints(const FixedPolygon& polygon)
{
    QList<QPoint> points;
    // Reserving the total point count of all contours keeps the appends below from reallocating.
    points.reserve(polygon.PointCount());
    for (const FixedContour& contour : polygon.contours) {
        for (const FixedPoint& p : contour)
            points.append(QPoint(FixedToPixel(p.X), FixedToPixel(p.Y)));
    }
    return points;
}

void setPoints(FixedPolygon& polygon, const QList<QPoint>& points)
{
    // Clearing first makes the list replace the whole outline, including any extra contours,
    // rather than add to it.
    polygon.Clear();
    for (const QPoint& p : points)
        polygon.Add(Fixed(p.x(), p.y()));
}

// Reals read from a file may lie far outside the range of the 32-bit fields.
float toFloat(double value)
{
    // Clamping to plus or minus the largest float keeps the narrowing cast in range; for example
    // 1e300 from a file becomes the largest float.
    constexpr double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -limit, limit));
}

// Converts the optional's value to the field's type with static_cast. An empty optional leaves the
// field as it was, which is how absent keys keep the layer's default.
template <class T, class U> void take(const std::optional<T>& value, U& field)
{
    if (value)
        field = static_cast<U>(*value);
}

void takeFloat(const std::optional<double>& value, float& field)
{
    if (value)
        field = toFloat(*value);
}

} // namespace

LayerDescription DescribeLayer(const TLayerX& l, const QString& name)
{
    LayerDescription d;
    // The name comes from the caller rather than from l.layername, so a section can be written
    // under a name other than the layer's own.
    d.layername = name;
    d.visible = l.Visible();
    d.pw = l.pw, d.pc = l.pc, d.bc = l.bc, d.seg = l.seg;
    d.ftext = l.ftext;
    d.falpha = l.falpha, d.tag = l.Tag;
    d.xpfill = l.xpfill, d.arenderbrush = l.arenderbrush, d.arenderedge = l.arenderedge;
    d.bitmapfill = l.bitmapfill, d.fantialiased = l.fantialiased,
    d.flattenlyrflag = l.flattenlyrflag;
    d.layerbsc_struct_flag = l.layerbsc_struct_flag, d.ftxt_aa_level = l.ftxt_aa_level;
    d.useoutlinepoly = l.useoutlinepoly, d.hasalphamap = l.hasalphamap;
    d.linesize = l.linesize;
    d.borderopacity = l.borderopacity, d.aedgecolor = l.aedgecolor, d.ctrlselfid = l.ctrlselfid;
    d.structchanged = l.structchanged, d.editingstructure = l.editingstructure;
    d.frotationangle = l.frotationangle;
    d.fwidth2d = l.fwidth2d, d.fheight2d = l.fheight2d, d.opt_flag = l.opt_flag,
    d.opt2_flag = l.opt2_flag;
    d.shapetype = l.shapetype;
    d.font_style = l.font.style, d.font_size = l.font.size, d.font_color = l.font.color;
    d.font_name = l.font.name;
    // Both outlines are stored as pixel points, each fixed-point coordinate converted with
    // FixedToPixel.
    d.poly = pixelPoints(l.poly);
    d.grad_rotation = l.gradient.rotation(), d.grad_shift = l.gradient.shift();
    d.grad_width = l.gradient.width(), d.grad_height = l.gradient.height();
    d.grad_colorbegin = l.gradient.colorbegin(), d.grad_colorend = l.gradient.colorend();
    d.grad_style = l.gradient.style(), d.gradient_reverse = l.gradient.reverse();
    d.bsc_polyinfo = pixelPoints(l.bsc_polyinfo);
    // The location is read once through its getter and split into four sides, one key each.
    const FloatRect& location = l.Location();
    d.location_left = location.Left, d.location_top = location.Top;
    d.location_right = location.Right, d.location_bottom = location.Bottom;
    d.shadow_mull = l.shadow.mull, d.shadow_filled = l.shadow.filled,
    d.shadow_enabled = l.shadow.enabled;
    d.shadow_offx = l.shadow.offx, d.shadow_offy = l.shadow.offy, d.shadow_color = l.shadow.color;
    d.shadow_alpha = l.shadow.alpha, d.shadow_steps = l.shadow.steps;
    const SmoothingSettings& s = l.polyinterface;
    d.polyinterface_fenabled = s.fenabled, d.polyinterface_drawopt = s.drawopt;
    d.polyinterface_roundness = s.roundness, d.polyinterface_tension = s.tension;
    d.polyinterface_radius = s.radius, d.polyinterface_bias = s.bias,
    d.polyinterface_fmode = s.fmode;
    return d;
}

void ApplyLayerDescription(const LayerDescription& d, TLayerX& l)
{
    take(d.layername, l.layername);
    // Visibility goes through SetVisible rather than a plain field assignment.
    if (d.visible)
        l.SetVisible(*d.visible);
    take(d.pw, l.pw), take(d.pc, l.pc), take(d.bc, l.bc), take(d.seg, l.seg);
    take(d.ftext, l.ftext);
    take(d.falpha, l.falpha), take(d.tag, l.Tag);
    take(d.xpfill, l.xpfill), take(d.arenderbrush, l.arenderbrush),
        take(d.arenderedge, l.arenderedge);
    take(d.bitmapfill, l.bitmapfill), take(d.fantialiased, l.fantialiased);
    take(d.flattenlyrflag, l.flattenlyrflag);
    take(d.layerbsc_struct_flag, l.layerbsc_struct_flag), take(d.ftxt_aa_level, l.ftxt_aa_level);
    take(d.useoutlinepoly, l.useoutlinepoly), take(d.hasalphamap, l.hasalphamap);
    takeFloat(d.linesize, l.linesize);
    take(d.borderopacity, l.borderopacity), take(d.aedgecolor, l.aedgecolor);
    take(d.ctrlselfid, l.ctrlselfid);
    take(d.structchanged, l.structchanged), take(d.editingstructure, l.editingstructure);
    takeFloat(d.frotationangle, l.frotationangle);
    take(d.fwidth2d, l.fwidth2d), take(d.fheight2d, l.fheight2d);
    take(d.opt_flag, l.opt_flag), take(d.opt2_flag, l.opt2_flag);
    take(d.shapetype, l.shapetype);
    take(d.font_style, l.font.style), take(d.font_size, l.font.size),
        take(d.font_color, l.font.color);
    take(d.font_name, l.font.name);
    // A present point list replaces the outline even when it is empty; only an absent one keeps
    // the existing outline.
    if (d.poly)
        setPoints(l.poly, *d.poly);
    // The gradient is changed only through its setters, one present key at a time, so absent keys
    // keep its current settings.
    if (d.grad_rotation)
        l.gradient.setRotation(*d.grad_rotation);
    if (d.grad_shift)
        l.gradient.setShift(*d.grad_shift);
    if (d.grad_width)
        l.gradient.setWidth(*d.grad_width);
    if (d.grad_height)
        l.gradient.setHeight(*d.grad_height);
    if (d.grad_colorbegin)
        l.gradient.setColorbegin(*d.grad_colorbegin);
    if (d.grad_colorend)
        l.gradient.setColorend(*d.grad_colorend);
    if (d.grad_style)
        l.gradient.setStyle(*d.grad_style);
    if (d.gradient_reverse)
        l.gradient.setReverse(*d.gradient_reverse);
    if (d.bsc_polyinfo)
        setPoints(l.bsc_polyinfo, *d.bsc_polyinfo);
    // Starts from the current location so that each missing side keeps its value, then sets the
    // result once; for example a section holding only location_left moves just the left edge.
    FloatRect location = l.Location();
    take(d.location_left, location.Left), take(d.location_top, location.Top);
    take(d.location_right, location.Right), take(d.location_bottom, location.Bottom);
    l.SetLocation(location);
    // Like linesize, frotationangle and roundness, mull goes through takeFloat, so an out-of-range
    // value from a file is clamped into float range.
    takeFloat(d.shadow_mull, l.shadow.mull);
    take(d.shadow_filled, l.shadow.filled), take(d.shadow_enabled, l.shadow.enabled);
    take(d.shadow_offx, l.shadow.offx), take(d.shadow_offy, l.shadow.offy);
    take(d.shadow_color, l.shadow.color), take(d.shadow_alpha, l.shadow.alpha);
    take(d.shadow_steps, l.shadow.steps);
    SmoothingSettings& s = l.polyinterface;
    take(d.polyinterface_fenabled, s.fenabled), take(d.polyinterface_drawopt, s.drawopt);
    takeFloat(d.polyinterface_roundness, s.roundness);
    take(d.polyinterface_tension, s.tension), take(d.polyinterface_radius, s.radius);
    take(d.polyinterface_bias, s.bias), take(d.polyinterface_fmode, s.fmode);
}
