/*
 * Writes a layer's description as key lines and reads it back, driven by one table of key rules.
 * Each rule pairs a key with a writer, a reader and a merger for one optional member of
 * LayerDescription, built on the value formats of description_values. Writing walks the table in
 * order under an object named after the layer. Reading looks up each line's key in a hash built
 * from the same table and skips unknown keys. readLayerDescriptions records an EConvertError per
 * section instead of stopping.
 */
#include "layers2d/layer_description.h"

#include "layers2d/description_values.h"

#include <QHash>
#include <array>

namespace {

using D = LayerDescription;
using Writer = QString (*)(const D&);
using Reader = void (*)(D&, const QString&);
using Merger = void (*)(D&, const D&);

// One row of the key table; its three functions are the instantiations for the single member the
// rule is made for.
struct KeyRule {
    const char* key;
    Writer write;
    Reader read;
    Merger merge;
};

// Takes a field over when the later text set it.
template <auto Member> void mergeKey(D& into, const D& later)
{
    // An optional is true only when it holds a value. So a field the later description left unset
    // keeps the earlier value, and a set one replaces it even when it equals the default.
    if (later.*Member)
        into.*Member = later.*Member;
}

template <auto Member> QString writeInteger(const D& d)
{
    // An unset field is written as its kind's default, here 0, so every key in the table appears
    // in the output whether it was set or not.
    return formatInteger((d.*Member).value_or(0));
}
template <auto Member> void readIntegerKey(D& d, const QString& v)
{
    d.*Member = readInteger(v);
}

template <auto Member> QString writeBoolean(const D& d)
{
    return formatBoolean((d.*Member).value_or(false));
}
template <auto Member> void readBooleanKey(D& d, const QString& v)
{
    d.*Member = readBoolean(v);
}

template <auto Member> QString writeReal(const D& d)
{
    return formatReal((d.*Member).value_or(0.0));
}
template <auto Member> void readRealKey(D& d, const QString& v)
{
    d.*Member = readReal(v);
}

template <auto Member> QString writeTextKey(const D& d)
{
    return formatText((d.*Member).value_or(QString()));
}
template <auto Member> void readTextKey(D& d, const QString& v)
{
    // Text keys take the value as it stands, with no check, so they never throw.
    d.*Member = v;
}

template <auto Member> QString writePoints(const D& d)
{
    return formatPointList((d.*Member).value_or(QList<QPoint>()));
}
template <auto Member> void readPoints(D& d, const QString& v)
{
    d.*Member = readPointList(v);
}

// Enumerations by their text forms (layer_enums.h).
template <auto Member, auto Format, auto Read> QString writeNamed(const D& d)
{
    // An unset enumeration writes the value-initialised result type of its reader, that is the
    // enumeration's value zero, in its text form.
    return Format((d.*Member).value_or(decltype(Read(QString()))()));
}
template <auto Member, auto Format, auto Read> void readNamed(D& d, const QString& v)
{
    d.*Member = Read(v);
}

template <auto Member> constexpr KeyRule integer(const char* key)
{
    return {key, &writeInteger<Member>, &readIntegerKey<Member>, &mergeKey<Member>};
}
template <auto Member> constexpr KeyRule boolean(const char* key)
{
    return {key, &writeBoolean<Member>, &readBooleanKey<Member>, &mergeKey<Member>};
}
template <auto Member> constexpr KeyRule real(const char* key)
{
    return {key, &writeReal<Member>, &readRealKey<Member>, &mergeKey<Member>};
}
template <auto Member> constexpr KeyRule text(const char* key)
{
    return {key, &writeTextKey<Member>, &readTextKey<Member>, &mergeKey<Member>};
}
template <auto Member> constexpr KeyRule points(const char* key)
{
    return {key, &writePoints<Member>, &readPoints<Member>, &mergeKey<Member>};
}
template <auto Member, auto Format, auto Read> constexpr KeyRule named(const char* key)
{
    return {key, &writeNamed<Member, Format, Read>, &readNamed<Member, Format, Read>,
            &mergeKey<Member>};
}

// Colours are written as their signed 32-bit value, so they share the integer rules.
const std::array<KeyRule, 64> kRules = {{
    text<&D::layername>("layername"),
    boolean<&D::visible>("visible"),
    integer<&D::pw>("pw"),
    integer<&D::pc>("pc"),
    integer<&D::bc>("bc"),
    integer<&D::seg>("seg"),
    text<&D::ftext>("ftext"),
    integer<&D::falpha>("falpha"),
    integer<&D::tag>("tag"),
    boolean<&D::xpfill>("xpfill"),
    boolean<&D::arenderbrush>("arenderbrush"),
    boolean<&D::arenderedge>("arenderedge"),
    boolean<&D::bitmapfill>("bitmapfill"),
    boolean<&D::fantialiased>("fantialiased"),
    boolean<&D::flattenlyrflag>("flattenlyrflag"),
    integer<&D::layerbsc_struct_flag>("layerbsc_struct_flag"),
    integer<&D::ftxt_aa_level>("ftxt_aa_level"),
    boolean<&D::useoutlinepoly>("useoutlinepoly"),
    boolean<&D::hasalphamap>("hasalphamap"),
    real<&D::linesize>("linesize"),
    integer<&D::borderopacity>("borderopacity"),
    integer<&D::aedgecolor>("aedgecolor"),
    integer<&D::ctrlselfid>("ctrlselfid"),
    boolean<&D::structchanged>("structchanged"),
    boolean<&D::editingstructure>("editingstructure"),
    real<&D::frotationangle>("frotationangle"),
    integer<&D::fwidth2d>("fwidth2d"),
    integer<&D::fheight2d>("fheight2d"),
    integer<&D::opt_flag>("opt_flag"),
    integer<&D::opt2_flag>("opt2_flag"),
    named<&D::shapetype, ShapeKindText, ShapeKindFromText>("shapetype"),
    named<&D::font_style, FontStyleText, FontStyleFromText>("font_style"),
    integer<&D::font_size>("font_size"),
    integer<&D::font_color>("font_color"),
    text<&D::font_name>("font_name"),
    points<&D::poly>("poly"),
    integer<&D::grad_rotation>("grad_rotation"),
    integer<&D::grad_shift>("grad_shift"),
    integer<&D::grad_width>("grad_width"),
    integer<&D::grad_height>("grad_height"),
    integer<&D::grad_colorbegin>("grad_colorbegin"),
    integer<&D::grad_colorend>("grad_colorend"),
    named<&D::grad_style, GradientStyleText, GradientStyleFromText>("grad_style"),
    boolean<&D::gradient_reverse>("gradient_reverse"),
    points<&D::bsc_polyinfo>("bsc_polyinfo"),
    real<&D::location_left>("location.left"),
    real<&D::location_top>("location.top"),
    real<&D::location_right>("location.right"),
    real<&D::location_bottom>("location.bottom"),
    real<&D::shadow_mull>("shadow.mull"),
    boolean<&D::shadow_filled>("shadow.filled"),
    boolean<&D::shadow_enabled>("shadow.enabled"),
    integer<&D::shadow_offx>("shadow.offx"),
    integer<&D::shadow_offy>("shadow.offy"),
    integer<&D::shadow_color>("shadow.color"),
    integer<&D::shadow_alpha>("shadow.alpha"),
    integer<&D::shadow_steps>("shadow.steps"),
    boolean<&D::polyinterface_fenabled>("polyinterface.fenabled"),
    integer<&D::polyinterface_drawopt>("polyinterface.drawopt"),
    real<&D::polyinterface_roundness>("polyinterface.roundness"),
    real<&D::polyinterface_tension>("polyinterface.tension"),
    real<&D::polyinterface_radius>("polyinterface.radius"),
    real<&D::polyinterface_bias>("polyinterface.bias"),
    named<&D::polyinterface_fmode, PolyKindText, PolyKindFromText>("polyinterface.fmode"),
}};

void applyLine(D& layer, const QString& line);

const QHash<QString, Reader>& readers()
{
    // Built once from the key table on the first call; as a local static, it is initialised a
    // single time even when called from several threads.
    static const QHash<QString, Reader> table = [] {
        QHash<QString, Reader> t;
        for (const KeyRule& rule : kRules)
            t.insert(QString::fromLatin1(rule.key), rule.read);
        return t;
    }();
    return table;
}

void applyLine(D& layer, const QString& line)
{
    const QHash<QString, Reader>& table = readers();
    // A line whose key matches no rule is skipped. A reader's EConvertError is not caught here and
    // goes on to the caller.
    const auto reader = table.constFind(TCorvaneOpenSaver::KeyOf(line));
    if (reader != table.constEnd())
        (*reader)(layer, TCorvaneOpenSaver::ValueOf(line));
}

} // namespace

QStringList layerDescriptionKeys()
{
    QStringList keys;
    for (const KeyRule& rule : kRules)
        keys.append(QString::fromLatin1(rule.key));
    return keys;
}

void writeLayerDescription(TCorvaneOpenSaver& store, const LayerDescription& layer)
{
    const QString name = layer.layername.value_or(QString());
    // The layer's name is the object that all its values are written under; an unset name is
    // written as an empty one.
    store.AddObject(name);
    for (const KeyRule& rule : kRules)
        store.WriteValue(name, QString::fromLatin1(rule.key), rule.write(layer));
}

LayerDescription readLayerDescription(const TCorvaneOpenSaver& store, int section)
{
    LayerDescription layer;
    const int count = store.LineCount(section);
    // Every line of the section is applied in order, so a key repeated later wins. An
    // EConvertError leaves this function uncaught.
    for (int i = 0; i < count; ++i)
        applyLine(layer, store.GetLine(section, i));
    return layer;
}

std::vector<LayerDescriptionResult> readLayerDescriptions(const TCorvaneOpenSaver& store)
{
    // Sections run from 0 to ObjectCount(), one more than the count of objects; a negative total
    // is clamped to an empty result.
    const int sections = store.ObjectCount() + 1;
    std::vector<LayerDescriptionResult> results(size_t(std::max(sections, 0)));
    // From the last section back: a section that runs into the next header continues
    // with exactly the lines of the next section, whose result is already known.
    for (int s = sections - 1; s >= 0; --s) {
        LayerDescriptionResult& result = results[size_t(s)];
        const int count = store.LineCount(s);
        int line = 0;
        try {
            for (; line < count; ++line) {
                const QString text = store.GetLine(s, line);
                // Lines are applied only up to the first header. `line` then marks where reading
                // stopped, and it equals count when no header was met.
                if (TCorvaneOpenSaver::IsHeader(text))
                    break;
                applyLine(result.description, text);
            }
        } catch (const EConvertError& error) {
            // A bad value keeps the fields read before it along with the error. It also skips the
            // continuation, so this section is not merged with the next.
            result.error = error;
            continue;
        }
        if (line < count) {
            const LayerDescriptionResult& next = results[size_t(s) + 1];
            // The continuation failed too, so this section takes over that error and keeps its own
            // fields.
            if (next.error) {
                result.error = next.error;
                continue;
            }
            // Merging the next result field by field gives what applying its lines after this
            // section's own would give, because a later line of a key wins. The next result
            // already holds its own continuation, so joined sections chain back. Example: in
            // sections 0, 1 and 2, where 0 and 1 both meet a header, 2 is read first, 1 takes 2's
            // fields, and then 0 takes 1's merged ones.
            for (const KeyRule& rule : kRules)
                rule.merge(result.description, next.description);
        }
    }
    return results;
}
