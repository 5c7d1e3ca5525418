/*
 * Records undo steps for a 2D project by comparing snapshots of its layers and canvas rather than
 * logging each edit. Take captures every layer except control points into a shared LayerState, and
 * it reuses the previous snapshot's pointer when the layer is unchanged, so pointer equality means
 * "unchanged" throughout. Record compares known_ with a fresh snapshot and pushes a LayerStep that
 * holds both layer lists and a canvas patch; Open and Close group nested work into one step, which
 * Close fills in. Undo and redo call Apply, which frees, recreates, restores and reorders live
 * layers to match one half of the step and makes that half the new baseline.
 */
#include "editor2d/layer_history.h"

#include "layers2d/layer.h"
#include "layers2d/layer_description_mapping.h"
#include "layers2d/project_2d.h"
#include "platform/graphics2d/canvas_drawing.h"
#include "platform/system/error_hook.h"

#include <QHash>
#include <cmath>
#include <cstring>

// What the history keeps of one layer: the fields the file stores, with the outlines and the
// location exact, and the pictures (implicitly shared with the layer while they are the same).
struct LayerState {
    LayerDescription description;
    FixedPolygon poly;
    FixedPolygon bsc;
    FloatRect location;
    LayerPicture bitmap;
    QImage fillPicture;
    QImage alphaMap;
    QImage source;
    bool scaled = true;
    bool mouseEvents = true;
};

namespace {

// Dynamic property on each layer that holds its history id; a layer without one reads as 0.
const char* const kIdProperty = "layerHistoryId";

bool SameImage(const QImage& a, const QImage& b)
{
    // Equal cache keys mean the same shared data, which is cheap to check; otherwise the pixels
    // are compared.
    return a.cacheKey() == b.cacheKey() || a == b;
}

// The fields beside the description and the outlines, the pictures last as the dearest.
bool SameBesideOutlines(const LayerState& a, const LayerState& b)
{
    return a.location == b.location && a.bitmap.drawMode == b.bitmap.drawMode &&
           a.bitmap.masterAlpha == b.bitmap.masterAlpha &&
           a.bitmap.resampler == b.bitmap.resampler && a.scaled == b.scaled &&
           a.mouseEvents == b.mouseEvents && SameImage(a.bitmap.image, b.bitmap.image) &&
           SameImage(a.fillPicture, b.fillPicture) && SameImage(a.alphaMap, b.alphaMap) &&
           SameImage(a.source, b.source);
}

bool SameState(const LayerState& a, const LayerState& b)
{
    // Exact comparison, with the outlines point by point; Take uses it to decide whether a layer's
    // earlier state can be reused.
    return a.description == b.description && a.poly.contours == b.poly.contours &&
           a.bsc.contours == b.bsc.contours && SameBesideOutlines(a, b);
}

// An outline's shape within its bounds, in 1/256ths: what stays when a paint at another zoom
// fits the outline to the location again.
std::vector<int> NormalShape(const FixedPolygon& polygon)
{
    // A -1 opens each contour, and each point becomes its offset within the bounds scaled to
    // 0..256. For example, with Left 100, Right 300 and X 150, the result is 50/200*256 = 64.
    std::vector<int> shape;
    const FixedRect b = polygon.BoundsRect();
    // The extent is clamped to 1 so that a flat or single-point outline does not divide by zero.
    const double w = std::max<double>(1, double(b.Right) - b.Left);
    const double h = std::max<double>(1, double(b.Bottom) - b.Top);
    for (const FixedContour& contour : polygon.contours) {
        shape.push_back(-1);
        for (const FixedPoint& p : contour) {
            shape.push_back(int(std::lround((double(p.X) - b.Left) / w * 256)));
            shape.push_back(int(std::lround((double(p.Y) - b.Top) / h * 256)));
        }
    }
    return shape;
}

// Whether two states differ only in what painting derives at its own zoom: the outline of a
// shape rebuilt from its location, the basic outline, and the outline's scale.
bool SameMeaning(const LayerState& a, const LayerState& b)
{
    if (SameState(a, b))
        return true;
    // Copies are compared with the outline fields cleared, because painting derives those fields.
    LayerDescription da = a.description;
    LayerDescription db = b.description;
    for (LayerDescription* d : {&da, &db}) {
        d->poly.reset();
        d->bsc_polyinfo.reset();
        d->layerbsc_struct_flag.reset();
    }
    if (!(da == db) || !SameBesideOutlines(a, b))
        return false;
    // For poly and line shapes, or once structchanged is set, the outline is the layer's own
    // shape, so its normalised form must still match; other shapes rebuild it from the location.
    const bool ownOutline = a.description.structchanged.value_or(false) ||
                            a.description.shapetype == ShapeKind::Poly ||
                            a.description.shapetype == ShapeKind::Line;
    return !ownOutline || NormalShape(a.poly) == NormalShape(b.poly);
}

LayerState Capture(const TLayerX& layer)
{
    // The QImage members are implicitly shared with the layer, so capturing does not copy pixels.
    LayerState s;
    s.description = DescribeLayer(layer, layer.layername);
    s.poly = layer.poly;
    s.bsc = layer.bsc_polyinfo;
    s.location = layer.Location();
    s.bitmap = layer.Bitmap();
    s.fillPicture = layer.fillPicture;
    s.alphaMap = layer.alphaMapPicture;
    s.source = layer.sourcePicture;
    s.scaled = layer.Scaled();
    s.mouseEvents = layer.MouseEvents();
    return s;
}

void Restore(const LayerState& s, TLayerX& layer)
{
    // The description goes first so that the exact outlines, location and pictures set after it
    // take precedence over what it applied.
    ApplyLayerDescription(s.description, layer);
    layer.poly = s.poly;
    layer.bsc_polyinfo = s.bsc;
    layer.SetLocation(s.location);
    layer.Bitmap() = s.bitmap;
    layer.fillPicture = s.fillPicture;
    layer.alphaMapPicture = s.alphaMap;
    layer.sourcePicture = s.source;
    layer.SetScaled(s.scaled);
    layer.SetMouseEvents(s.mouseEvents);
    // The painter's patterns are made again from what was put back.
    layer.ForgetPatterns();
    layer.Changed();
}

qint64 PolygonBytes(const FixedPolygon& polygon)
{
    qint64 bytes = 0;
    for (const FixedContour& contour : polygon.contours)
        bytes += qint64(sizeof(FixedContour) + contour.size() * sizeof(FixedPoint));
    return bytes;
}

qint64 PointBytes(const std::optional<QList<QPoint>>& points)
{
    // Only the point data is counted here, at sizeof(QPoint) each.
    return points ? points->size() * qint64(sizeof(QPoint)) : 0;
}

// What a state holds that its counterpart in the other half of a step does not share.
qint64 StateBytes(const LayerState& s, const LayerState* other)
{
    qint64 bytes = sizeof(LayerState) + PolygonBytes(s.poly) + PolygonBytes(s.bsc) +
                   PointBytes(s.description.poly) + PointBytes(s.description.bsc_polyinfo);
    for (const std::optional<QString>* text :
         {&s.description.layername, &s.description.ftext, &s.description.font_name})
        bytes += *text ? (*text)->size() * 2 : 0;
    auto picture = [&](const QImage& mine, const QImage* theirs) {
        // A picture counts only when the counterpart's picture does not share its data.
        if (!theirs || mine.cacheKey() != theirs->cacheKey())
            bytes += mine.sizeInBytes();
    };
    picture(s.bitmap.image, other ? &other->bitmap.image : nullptr);
    picture(s.fillPicture, other ? &other->fillPicture : nullptr);
    picture(s.alphaMap, other ? &other->alphaMap : nullptr);
    picture(s.source, other ? &other->source : nullptr);
    return bytes;
}

// The part of the canvas that differs, as small as a rectangle can hold it.
LayerHistory::CanvasPatch CanvasDifference(const QImage& before, const QImage& after)
{
    LayerHistory::CanvasPatch patch;
    // Matching cache keys mean the canvas was never written, so the patch stays empty.
    if (before.cacheKey() == after.cacheKey())
        return patch;
    // A change of size or format, or a depth other than 32 bits, keeps both whole images, because
    // Apply copies partial patches at 4 bytes per pixel.
    if (before.size() != after.size() || before.format() != after.format() ||
        before.depth() != 32) {
        patch.whole = true;
        patch.before = before;
        patch.after = after;
        return patch;
    }
    patch.rect = ChangedRect(before, after);
    // Equal pixels give an empty rectangle and an empty patch.
    if (patch.rect.isEmpty())
        return patch;
    patch.before = before.copy(patch.rect);
    patch.after = after.copy(patch.rect);
    return patch;
}

// Whether two lists hold the same layers in the same order, alike but for what painting
// derives.
bool SameMeaningLayers(const std::vector<LayerHistory::Entry>& a,
                       const std::vector<LayerHistory::Entry>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Ids must match position by position, so a reorder alone counts as a change.
        if (a[i].first != b[i].first)
            return false;
        // A shared state pointer is unchanged by construction, so it skips the comparison.
        if (a[i].second != b[i].second && !SameMeaning(*a[i].second, *b[i].second))
            return false;
    }
    return true;
}

} // namespace

// One undoable step: the layer lists before and after, with states shared with snapshots and other
// steps, plus the canvas patch. Undo and redo both go through LayerHistory::Apply.
class LayerStep : public SizedUndoCommand {
public:
    LayerStep(LayerHistory& history, const QString& text, const QString& mergeKey,
              std::vector<LayerHistory::Entry> before, std::vector<LayerHistory::Entry> after,
              LayerHistory::CanvasPatch canvas)
        : history_(history), mergeKey_(mergeKey), before_(std::move(before)),
          after_(std::move(after)), canvas_(std::move(canvas))
    {
        setText(text);
        Measure();
    }

    qint64 byteSize() const override { return bytes_; }
    SizedUndoCommand* clone() const override
    {
        // The clone shares the same state pointers rather than copying layer data.
        return new LayerStep(history_, text(), mergeKey_, before_, after_, canvas_);
    }
    bool mergeWith(const QUndoCommand* other) override
    {
        // Assumes that the other command is a LayerStep.
        const auto* next = static_cast<const LayerStep*>(other);
        // Only keyed steps with no canvas change merge. The merged step keeps its own before half
        // and takes the newer after half, so repeated edits of one control on one layer become a
        // single step.
        if (mergeKey_.isEmpty() || next->mergeKey_ != mergeKey_ || !canvas_.empty() ||
            !next->canvas_.empty())
            return false;
        after_ = next->after_;
        Measure();
        return true;
    }

    // Changed if the canvas patch holds anything or any layer differs beyond what painting
    // derives.
    bool Changed() const { return !canvas_.empty() || !SameMeaningLayers(before_, after_); }
    void Finish(std::vector<LayerHistory::Entry> after, LayerHistory::CanvasPatch canvas)
    {
        after_ = std::move(after);
        canvas_ = std::move(canvas);
        Measure();
    }

    // The topmost layer of the target half that the step changed.
    quint64 Touched(bool forward) const
    {
        // The list end is taken as the top. A layer that is absent from the other half, or whose
        // state pointer differs, is changed; layers that exist only in the other half are never
        // returned.
        const auto& target = forward ? after_ : before_;
        const auto& other = forward ? before_ : after_;
        QHash<quint64, const LayerState*> others;
        for (const auto& [id, state] : other)
            others.insert(id, state.get());
        for (auto it = target.rbegin(); it != target.rend(); ++it) {
            if (others.value(it->first) != it->second.get())
                return it->first;
        }
        // 0 means nothing changed, and LayerById turns it into null.
        return 0;
    }

    const std::vector<LayerHistory::Entry>& Layers(bool forward) const
    {
        return forward ? after_ : before_;
    }
    const LayerHistory::CanvasPatch& Canvas() const { return canvas_; }

protected:
    // -1 keeps keyless steps out of merging.
    int mergeId() const override { return mergeKey_.isEmpty() ? -1 : 1; }
    void redoStep() override { history_.Apply(*this, true); }
    void undoStep() override { history_.Apply(*this, false); }

private:
    void Measure()
    {
        // Counts the step itself, the canvas patch and the entry slots. Each half then adds only
        // the states it does not share with the other half.
        qint64 bytes = sizeof(*this) + canvas_.byteSize() +
                       qint64(before_.size() + after_.size()) * qint64(sizeof(LayerHistory::Entry));
        auto half = [&bytes](const auto& mine, const auto& theirs) {
            QHash<quint64, const LayerState*> others;
            for (const auto& [id, state] : theirs)
                others.insert(id, state.get());
            for (const auto& [id, state] : mine) {
                const LayerState* other = others.value(id);
                // States shared by both halves add nothing.
                if (other != state.get())
                    bytes += StateBytes(*state, other);
            }
        };
        half(before_, after_);
        half(after_, before_);
        bytes_ = bytes;
    }

    LayerHistory& history_;
    QString mergeKey_;
    std::vector<LayerHistory::Entry> before_;
    std::vector<LayerHistory::Entry> after_;
    LayerHistory::CanvasPatch canvas_;
    qint64 bytes_ = 0;
};

LayerHistory::LayerHistory(Project2D& project, QObject* parent)
    : QObject(parent), project_(project)
{
    stack_.setObjectName(QStringLiteral("LayerUndoStack"));
    // The first snapshot is the baseline that later records compare against.
    known_ = Take();
}

LayerHistory::Snapshot LayerHistory::Take()
{
    Snapshot snapshot;
    snapshot.canvas = project_.Canvas();
    // Pointers to the previous snapshot's entries, so an unchanged layer can reuse its state.
    QHash<quint64, const std::shared_ptr<const LayerState>*> known;
    for (const Entry& entry : known_.layers)
        known.insert(entry.first, &entry.second);
    for (TLayerX* layer : project_.Layers()) {
        // Control points live only while an outline is edited.
        if (layer->shapetype == ShapeKind::CtrlPoint)
            continue;
        const quint64 id = IdOf(*layer);
        // Each layer is captured again and then compared, which is cheap while its pictures stay
        // shared.
        auto state = std::make_shared<const LayerState>(Capture(*layer));
        const auto* old = known.value(id);
        // Reusing the old pointer lets Measure, Touched, Apply and SameMeaningLayers treat pointer
        // equality as "unchanged".
        if (old && SameState(**old, *state))
            snapshot.layers.emplace_back(id, *old);
        else
            snapshot.layers.emplace_back(id, std::move(state));
    }
    return snapshot;
}

quint64 LayerHistory::IdOf(TLayerX& layer)
{
    quint64 id = layer.property(kIdProperty).toULongLong();
    // Ids are assigned lazily from nextId_, the first time a layer is seen.
    if (id == 0) {
        id = nextId_++;
        layer.setProperty(kIdProperty, id);
    }
    return id;
}

void LayerHistory::RecordEdit(const QString& text, const QString& control, TLayerX* layer)
{
    // The merge key joins the control and the layer id, such as "X:7" for control X on layer 7;
    // with no layer it ends in ":0".
    Record(text, control + QLatin1Char(':') + QString::number(layer ? IdOf(*layer) : 0));
}

void LayerHistory::Record(const QString& text, const QString& mergeKey)
{
    // Nothing is recorded while a step is being applied, or inside an Open/Close group, whose
    // Close captures the whole change.
    if (restoring_ || depth_ > 0)
        return;
    Snapshot now = Take();
    CanvasPatch canvas = CanvasDifference(known_.canvas, now.canvas);
    // With no meaningful change, the baseline still moves forward so that derived differences do
    // not build up, and no step is pushed.
    if (canvas.empty() && SameMeaningLayers(known_.layers, now.layers)) {
        known_ = std::move(now);
        return;
    }
    // The step takes known_.layers as its before half before known_ is replaced.
    auto* step = new LayerStep(*this, text, mergeKey, known_.layers, now.layers, std::move(canvas));
    step->setApplied(true);
    known_ = std::move(now);
    stack_.pushStep(step);
}

void LayerHistory::Open(const QString& text)
{
    // Only the outermost Open pushes a step; nested calls only deepen the count.
    if (restoring_ || depth_++ > 0)
        return;
    // The step starts with both halves equal to the current layers and no canvas change, and Close
    // fills in the after half.
    auto* step = new LayerStep(*this, text, QString(), known_.layers, known_.layers, {});
    step->setApplied(true);
    stack_.pushStep(step);
    // The push may have replaced the step with a copy.
    open_ = static_cast<LayerStep*>(const_cast<QUndoCommand*>(stack_.command(stack_.index() - 1)));
}

void LayerHistory::Close(const QString& text)
{
    // A Close without a matching Open acts as a plain Record.
    if (depth_ == 0) {
        Record(text);
        return;
    }
    // Inner closes only count down, and the outermost one finishes the step.
    if (--depth_ > 0)
        return;
    LayerStep* step = open_;
    open_ = nullptr;
    Snapshot now = Take();
    // Record is blocked while the group is open, so known_ is still the snapshot from Open time
    // and the difference covers the whole group.
    step->Finish(now.layers, CanvasDifference(known_.canvas, now.canvas));
    known_ = std::move(now);
    // An operation that changed nothing leaves no step (an obsolete step goes with its undo).
    if (!step->Changed() && !restoring_ && stack_.index() > 0 &&
        stack_.command(stack_.index() - 1) == step) {
        step->setObsolete(true);
        stack_.undo();
    }
}

void LayerHistory::Reset()
{
    stack_.clear();
    // Dropping the open step and the nesting count lets the next Open start afresh against a new
    // baseline.
    depth_ = 0;
    open_ = nullptr;
    known_ = Take();
}

TLayerX* LayerHistory::LayerById(quint64 id) const
{
    // Id 0 is never assigned, so it never matches a layer.
    if (id == 0)
        return nullptr;
    for (TLayerX* layer : project_.Layers()) {
        if (layer->property(kIdProperty).toULongLong() == id)
            return layer;
    }
    return nullptr;
}

void LayerHistory::Apply(const LayerStep& step, bool forward)
{
    // restoring_ blocks Record and Open while the project is rewritten.
    restoring_ = true;
    // The operation in progress ends first; ending it closes its step, which may be this one.
    if (settle)
        Guarded([&] { settle(); });
    // The depth is forced to 1 so that a single Close ends any nesting.
    if (depth_ > 0) {
        depth_ = 1;
        Close(QString());
    }
    bool resized = false;
    Guarded([&] {
        const CanvasPatch& patch = step.Canvas();
        const QImage& picture = forward ? patch.after : patch.before;
        if (patch.whole) {
            // resized is reported to the restored callback.
            resized = project_.Canvas().size() != picture.size();
            project_.Canvas() = picture;
        } else if (!patch.empty()) {
            QImage& canvas = project_.Canvas();
            const QRect r = patch.rect;
            // Row by row at 4 bytes per pixel. For example, a rectangle at x 10 that is 5 pixels
            // wide starts 40 bytes into each canvas row and copies 20 bytes.
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(canvas.scanLine(r.y() + y) + r.x() * 4, picture.constScanLine(y),
                            size_t(r.width()) * 4);
        }

        const std::vector<Entry>& target = step.Layers(forward);
        // The states that the project shows now, before this step is applied.
        QHash<quint64, const LayerState*> known;
        for (const Entry& entry : known_.layers)
            known.insert(entry.first, entry.second.get());
        QHash<quint64, TLayerX*> live;
        for (TLayerX* layer : project_.Layers()) {
            // Control points are skipped here as they are in Take, so they are neither freed nor
            // matched.
            if (layer->shapetype != ShapeKind::CtrlPoint)
                live.insert(layer->property(kIdProperty).toULongLong(), layer);
        }
        QHash<quint64, bool> wanted;
        for (const Entry& entry : target)
            wanted.insert(entry.first, true);
        // Live layers that are absent from the target half are freed.
        for (auto it = live.begin(); it != live.end(); ++it) {
            if (!wanted.contains(it.key()))
                it.value()->Free();
        }
        std::vector<TLayerX*> ordered;
        for (const auto& [id, state] : target) {
            TLayerX* layer = live.value(id);
            const bool fresh = layer == nullptr;
            // A layer that no longer exists is recreated under its old id, so later steps still
            // find it.
            if (fresh) {
                layer = TLayerX::Create(project_.Content());
                layer->setProperty(kIdProperty, id);
            }
            // Only new layers and layers whose state differs from the one applied now are
            // restored.
            if (fresh || known.value(id) != state.get())
                Restore(*state, *layer);
            if (fresh && attachHandler)
                attachHandler(*layer);
            ordered.push_back(layer);
        }
        // The index follows the target list, whose last entry is the top.
        for (size_t i = 0; i < ordered.size(); ++i)
            ordered[i]->SetIndex(int(i));
        // The applied half becomes the baseline, so the next Record compares against it.
        known_.layers = target;
        known_.canvas = project_.Canvas();
        project_.Content().Changed();
    });
    restoring_ = false;
    // The callback receives the topmost layer the step changed, which may be null, and whether the
    // canvas changed size.
    if (restored)
        restored(LayerById(step.Touched(forward)), resized);
}
