/*
 * Connects the controls of the options, fill, other and polygon pages to the fields of the
 * selected layer, and enables or greys them by the layer's kind. LoadLayerControls sets layer_ and
 * copies the layer's fields into the controls while loaded_ is off; Edit writes only when loaded_
 * and a layer are set, then calls Changed and reports the edit through LayerEdited and StepEdited.
 * UpdateControlStates takes the selection from the ToolController and decides which controls are
 * usable. With no layer, the pen width, pen colour and brush colour go to the tool controller's
 * canvas settings.
 */
#include "editor2d/layer_property_binder.h"

#include "editor2d/command_pages.h"
#include "editor2d/tool_controller.h"
#include "layers2d/layer.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/spin_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <cstdlib>

namespace {

QColor ToQColor(TColor color)
{
    return QColor::fromRgb(opaque(color));
}

TColor FromQColor(const QColor& color)
{
    return RgbToColor(color.rgb());
}

void SetLabelGreyed(QLabel* label, bool greyed)
{
    // Replaces the label's whole style sheet, so greyed and black never stack.
    label->setStyleSheet(greyed ? QStringLiteral("color: rgb(192, 192, 192)")
                                : QStringLiteral("color: black"));
}

int Round(double value)
{
    // lrint rounds half to even under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return int(std::lrint(value));
}

// A button's text as it shows: "&" marks the underlined letter, "&&" is an ampersand.
QString ShownText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // A lone "&", including a trailing one, is dropped; the first of a pair is skipped and
            // the second kept. "&Save && Exit" gives "Save & Exit".
            if (i + 1 >= text.size() || text[i + 1] != QLatin1Char('&'))
                continue;
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// "Change" and the control's caption without its colon ("Pen Width :"): its accessible name,
// a button's own text, or its object name where it has neither.
QString StepName(const QWidget& control)
{
    QString name = control.accessibleName();
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    if (name.isEmpty() && button)
        name = ShownText(button->text());
    if (name.isEmpty())
        name = control.objectName();
    // "Pen Width :" is simplified to "Pen Width :", loses its colon and the space before it, and
    // yields "Change Pen Width". The loop also strips repeated colons.
    name = name.simplified();
    while (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    return QStringLiteral("Change %1").arg(name);
}

} // namespace

void SetGreyed(QWidget* edit, bool greyed)
{
    // Replaces the widget's whole style sheet, so a greyed control goes back to white rather than
    // to an earlier sheet.
    edit->setStyleSheet(greyed ? QStringLiteral("background: rgb(192, 192, 192)")
                               : QStringLiteral("background: white"));
}

LayerPropertyBinder::LayerPropertyBinder(OptionsPage& options, FillPage& fill, OtherPage& other,
                                         PolygonPage& polygon, ToolController& tools,
                                         QObject* parent)
    : QObject(parent), options_(options), fill_(fill), other_(other), polygon_(polygon),
      tools_(tools)
{
    BindControls();
}

template <typename Write> void LayerPropertyBinder::Edit(const QWidget* control, Write write)
{
    // The write runs first and Changed second, so LayerEdited and StepEdited listeners see the new
    // value.
    TLayerX* layer = layer_;
    if (!loaded_ || !layer)
        return;
    write(*layer);
    layer->Changed();
    ReportEdit(control, layer);
}

void LayerPropertyBinder::ReportEdit(const QWidget* control, TLayerX* layer)
{
    emit LayerEdited(layer);
    // The step name, the control's object name and the layer go out in the order that
    // LayerHistory::RecordEdit takes them.
    emit StepEdited(StepName(*control), control->objectName(), layer);
}

void LayerPropertyBinder::BindControls()
{
    // The inner write captures v by reference, and Edit calls it before the handler returns.
    auto spin = [this](SpinEdit* edit, auto write) {
        connect(edit, &SpinEdit::valueChanged, this,
                [this, edit, write](double v) { Edit(edit, [&](TLayerX& l) { write(l, v); }); });
    };
    auto check = [this](auto* box, auto write) {
        // clicked fires on a user click but not on setChecked, so loading a layer never writes a
        // check box back.
        connect(box, &std::remove_pointer_t<decltype(box)>::clicked, this,
                [this, box, write](bool on) { Edit(box, [&](TLayerX& l) { write(l, on); }); });
    };
    auto colour = [this](ColorSwatch* swatch, auto write) {
        connect(swatch, &ColorSwatch::colorPicked, this, [this, swatch, write](const QColor& c) {
            Edit(swatch, [&](TLayerX& l) { write(l, FromQColor(c)); });
        });
    };

    spin(options_.layerOpacity, [](TLayerX& l, double v) {
        l.falpha = Round(v);
        // The bitmap's master alpha follows the layer's opacity: 37.6 is stored as 38 in both.
        l.Bitmap().masterAlpha = l.falpha;
    });
    spin(options_.borderOpacity, [](TLayerX& l, double v) { l.borderopacity = Round(v); });
    spin(options_.segments, [](TLayerX& l, double v) { l.seg = Round(v); });
    check(options_.showEdge, [](TLayerX& l, bool on) { l.arenderedge = on; });
    connect(options_.layerAntialiased, &QCheckBox::clicked, this,
            &LayerPropertyBinder::AntialiasedClick);

    connect(options_.penWidth, &SpinEdit::valueChanged, this, &LayerPropertyBinder::PenWidthChange);
    // activated fires only on a user choice. Setting the spin edit goes through PenWidthChange, so
    // entry n means pen width n.
    connect(options_.penWidthSelector, &QComboBox::activated, this,
            [this](int index) { options_.penWidth->setValue(index); });

    check(fill_.outlineMode, [](TLayerX& l, bool on) { l.useoutlinepoly = on; });
    check(fill_.brushMode, [](TLayerX& l, bool on) { l.arenderbrush = on; });
    check(fill_.pictureBrush, [](TLayerX& l, bool on) { l.bitmapfill = on; });
    spin(fill_.gradientIntensity, [](TLayerX& l, double v) { l.gradient.setShift(Round(v)); });
    spin(fill_.gradientOffset, [](TLayerX& l, double v) { l.gradient.setRotation(Round(v)); });
    connect(fill_.gradientType, &QComboBox::activated, this, [this](int index) {
        Edit(fill_.gradientType, [index](TLayerX& l) {
            // An index outside GradientTypeEntries leaves the style as it was, but Edit still
            // calls Changed and reports a step.
            if (index >= 0 && index < int(std::size(GradientTypeEntries)))
                l.gradient.setStyle(GradientTypeEntries[index].style);
        });
    });
    colour(fill_.gradientBegin, [](TLayerX& l, TColor c) { l.gradient.setColorbegin(c); });
    colour(fill_.gradientEnd, [](TLayerX& l, TColor c) { l.gradient.setColorend(c); });
    connect(fill_.gradientFill, &QCheckBox::clicked, this, [this](bool on) {
        Edit(fill_.gradientFill, [on](TLayerX& l) { l.xpfill = on; });
        // The states are refreshed afterwards, because "reverse" is usable only while gradient
        // fill is checked.
        UpdateControlStates();
    });
    check(fill_.reverse, [](TLayerX& l, bool on) { l.gradient.setReverse(on); });

    connect(fill_.penColor, &ColorSwatch::colorPicked, this, [this](const QColor& c) {
        // With no layer selected, the colour becomes the canvas pen colour and no step is
        // reported.
        if (!layer_) {
            tools_.CanvasPenColor = c;
            return;
        }
        Edit(fill_.penColor, [&](TLayerX& l) { l.pc = FromQColor(c); });
    });
    connect(fill_.brushColor, &ColorSwatch::colorPicked, this, [this](const QColor& c) {
        // The canvas brush colour changes on every pick; the layer's colour changes only when one
        // is loaded.
        tools_.CanvasBrushColor = c;
        Edit(fill_.brushColor, [&](TLayerX& l) { l.bc = FromQColor(c); });
    });
    colour(fill_.edgeColor, [](TLayerX& l, TColor c) { l.aedgecolor = c; });

    connect(polygon_.bezierType, &QComboBox::activated, this,
            &LayerPropertyBinder::BezierTypeChange);
    connect(polygon_.bezierPolyCheck, &QCheckBox::clicked, this,
            &LayerPropertyBinder::BezierPolyCheckClick);
    spin(polygon_.roundedRadius,
         [](TLayerX& l, double v) { l.polyinterface.roundness = float(v); });
    spin(polygon_.tension, [](TLayerX& l, double v) { l.polyinterface.tension = v; });
    spin(polygon_.tensionRadius, [](TLayerX& l, double v) { l.polyinterface.radius = v; });
    spin(polygon_.tensionBias, [](TLayerX& l, double v) { l.polyinterface.bias = v; });
    // Enter in "Tension : " makes the range symmetric around zero at twice the value.
    connect(polygon_.tension, &SpinEdit::enterPressed, this, [this] {
        // A tension of 1.5 gives the range -3 to 3; a tension of 0 gives the range 0 to 0.
        const double bound = std::abs(2 * polygon_.tension->value());
        polygon_.tension->setRange(-bound, bound);
    });
}

void LayerPropertyBinder::PenWidthChange(double value)
{
    // The rounded width is capped at the last entry: 12 with ten entries selects index 9.
    options_.penWidthSelector->setCurrentIndex(
        std::min(Round(value), options_.penWidthSelector->count() - 1));
    if (!layer_) {
        tools_.CanvasPenWidth = Round(value);
    } else if (loaded_) {
        // pw takes the rounded width and linesize the exact one: 2.4 gives pw 2 and linesize 2.4.
        layer_->pw = Round(value);
        layer_->linesize = float(value);
        layer_->Changed();
    }
    // When loaded_ is set, an edit is reported even with no layer, and then the layer passed is
    // null.
    if (loaded_)
        ReportEdit(options_.penWidth, layer_);
}

void LayerPropertyBinder::AntialiasedClick(bool checked)
{
    // Picture layers take the flag as their stretch filter (nearest when off). The view is
    // repainted for them too, so it shows what the preview shows.
    Edit(options_.layerAntialiased, [checked](TLayerX& l) { l.fantialiased = checked; });
}

void LayerPropertyBinder::BezierTypeChange(int index)
{
    // This runs before the mode is stored; it reads the combo's new index, which activated has
    // already set.
    UpdateControlStates();
    if (!layer_)
        return;
    // An index out of range is clamped into PolyKind, so -1 gives the first kind.
    layer_->polyinterface.fmode = PolyKind(std::clamp(index, 0, PolyKindCount - 1));
    // Reloading fills the spin edits that belong to the new mode.
    LoadLayerControls(layer_);
    layer_->Changed();
    ReportEdit(polygon_.bezierType, layer_);
}

void LayerPropertyBinder::BezierPolyCheckClick(bool checked)
{
    if (layer_) {
        layer_->polyinterface.fenabled = checked;
        layer_->Changed();
    }
    UpdateControlStates();
    // Reloading shows the spin values of the layer's mode now that smoothing may be on.
    if (layer_)
        LoadLayerControls(layer_);
    ReportEdit(polygon_.bezierPolyCheck, layer_);
}

void LayerPropertyBinder::ShowCanvasPen()
{
    const bool wasLoaded = loaded_;
    // With loaded_ off, PenWidthChange writes only the canvas pen width and selector, and reports
    // nothing.
    loaded_ = false;
    options_.penWidth->setValue(tools_.CanvasPenWidth);
    fill_.penColor->setColor(tools_.CanvasPenColor);
    loaded_ = wasLoaded;
}

void LayerPropertyBinder::LoadLayerControls(TLayerX* layer)
{
    layer_ = layer;
    // A null layer is still stored, so later edits go to the canvas settings; loaded_ is left as
    // it was.
    if (!layer)
        return;
    const TLayerX& l = *layer;
    fill_.penColor->setColor(ToQColor(l.pc));
    fill_.brushColor->setColor(ToQColor(l.bc));
    // From here until the end, valueChanged from the spin edits reaches neither Edit nor the layer
    // branch of PenWidthChange.
    loaded_ = false;
    options_.penWidth->setValue(l.pw);
    // The selector is set directly as well, clamped at both ends.
    options_.penWidthSelector->setCurrentIndex(
        std::clamp(Round(options_.penWidth->value()), 0, options_.penWidthSelector->count() - 1));
    options_.segments->setValue(l.seg);
    options_.layerAntialiased->setChecked(l.fantialiased);
    options_.layerOpacity->setValue(l.falpha);
    fill_.brushMode->setChecked(l.arenderbrush);
    options_.showEdge->setChecked(l.arenderedge);
    fill_.outlineMode->setChecked(l.useoutlinepoly);
    fill_.gradientFill->setChecked(l.xpfill);
    fill_.reverse->setChecked(l.gradient.reverse());
    fill_.gradientIntensity->setValue(l.gradient.shift());
    fill_.gradientOffset->setValue(l.gradient.rotation());
    // The entry whose style matches is chosen; with no match the combo keeps its old entry.
    for (int i = 0; i < int(std::size(GradientTypeEntries)); ++i) {
        if (GradientTypeEntries[i].style == l.gradient.style())
            fill_.gradientType->setCurrentIndex(i);
    }
    fill_.gradientBegin->setColor(ToQColor(l.gradient.colorbegin()));
    fill_.gradientEnd->setColor(ToQColor(l.gradient.colorend()));
    options_.borderOpacity->setValue(l.borderopacity);
    fill_.edgeColor->setColor(ToQColor(l.aedgecolor));
    fill_.pictureBrush->setChecked(l.bitmapfill);
    other_.enableShadows->setChecked(l.shadow.enabled);
    const SmoothingSettings& s = l.polyinterface;
    polygon_.bezierPolyCheck->setChecked(s.fenabled);
    // Only the active mode's spin edits are loaded; the others keep what they showed before.
    if (s.fenabled) {
        polygon_.bezierType->setCurrentIndex(int(s.fmode));
        switch (s.fmode) {
        case PolyKind::RndPoly:
            polygon_.roundedRadius->setValue(s.roundness);
            break;
        case PolyKind::TenPoly:
            polygon_.tension->setValue(s.tension);
            break;
        case PolyKind::AdvPoly:
            polygon_.tension->setValue(s.tension);
            polygon_.tensionRadius->setValue(s.radius);
            polygon_.tensionBias->setValue(s.bias);
            break;
        }
    }
    // Edits are written only from this point on.
    loaded_ = true;
}

void LayerPropertyBinder::PolygonOff()
{
    // These spin edits are greyed but not disabled, while the combo and check box are disabled.
    for (SpinEdit* e :
         {polygon_.roundedRadius, polygon_.tension, polygon_.tensionRadius, polygon_.tensionBias})
        SetGreyed(e, true);
    polygon_.bezierType->setEnabled(false);
    SetGreyed(polygon_.bezierType, true);
    polygon_.bezierPolyCheck->setEnabled(false);
}

void LayerPropertyBinder::TextBitmapControls(bool on)
{
    // The set that text and picture layers lack and shapes have.
    for (QWidget* w :
         {static_cast<QWidget*>(fill_.outlineMode), static_cast<QWidget*>(fill_.brushMode),
          static_cast<QWidget*>(fill_.pictureBrush), static_cast<QWidget*>(fill_.brushColor),
          static_cast<QWidget*>(fill_.gradientFill), static_cast<QWidget*>(fill_.gradientBegin),
          static_cast<QWidget*>(fill_.gradientEnd), static_cast<QWidget*>(fill_.edgeColor),
          static_cast<QWidget*>(options_.showEdge)})
        w->setEnabled(on);
    // Reverse applies to gradient fill, so it is enabled only while that box is checked.
    fill_.reverse->setEnabled(on && fill_.gradientFill->isChecked());
    SetLabelGreyed(fill_.brushColorLabel, !on);
    // The pen width is turned off here too; the no-layer branch of UpdateControlStates turns it
    // back on afterwards.
    for (SpinEdit* e : {fill_.gradientIntensity, fill_.gradientOffset, options_.borderOpacity,
                        options_.penWidth}) {
        e->setEnabled(on);
        SetGreyed(e, !on);
    }
    fill_.gradientType->setEnabled(on);
    SetGreyed(fill_.gradientType, !on);
    options_.penWidthLabel->setEnabled(on);
    SetLabelGreyed(options_.penWidthLabel, !on);
    fill_.edgeColorLabel->setEnabled(on);
    SetLabelGreyed(fill_.edgeColorLabel, !on);
    SetLabelGreyed(options_.borderOpacityLabel, !on);
}

void LayerPropertyBinder::LayerControls(bool on)
{
    // A selected layer takes opacity and antialiasing; without one the fill tool works on
    // the canvas.
    SetLabelGreyed(options_.fillColorLabel, on);
    // The fill colour and fill tool work only with no layer selected, which is why their label is
    // greyed when on is true.
    options_.fillColor->setEnabled(!on);
    options_.fillTool->setEnabled(!on);
    SetLabelGreyed(options_.layerOpacityLabel, !on);
    options_.layerOpacity->setEnabled(on);
    SetGreyed(options_.layerOpacity, !on);
    options_.layerAntialiased->setEnabled(on);
    options_.layerAntialiased->setStyleSheet(on ? QStringLiteral("color: black")
                                                : QStringLiteral("color: rgb(192, 192, 192)"));
}

void LayerPropertyBinder::UpdateControlStates()
{
    QPushButton* editStructure = tools_.EditStructureButton();
    // The edit structure button may be null; the helper then does nothing.
    auto setEditStructure = [editStructure](bool on) {
        if (editStructure)
            editStructure->setEnabled(on);
    };
    TLayerX* layer = tools_.SelectedLayer();
    // A control point is treated like no selection.
    if (!layer || layer->shapetype == ShapeKind::CtrlPoint) {
        // All off; the pen width stays usable for the pencil, the fill tool for the canvas.
        LayerControls(false);
        SetGreyed(options_.segments, true);
        options_.segments->setEnabled(false);
        setEditStructure(false);
        TextBitmapControls(false);
        fill_.reverse->setEnabled(false);
        options_.penWidth->setEnabled(true);
        SetGreyed(options_.penWidth, false);
        options_.penWidthLabel->setEnabled(true);
        SetLabelGreyed(options_.penWidthLabel, false);
        other_.rotate->setEnabled(false);
        other_.shadow->setEnabled(false);
        PolygonOff();
        if (tools_.StructureLayer)
            setEditStructure(layer ? true : !tools_.PolygonToolActive);
        emit StatesUpdated();
        return;
    }
    const ShapeKind k = layer->shapetype;
    // Text, picture and Other layers have no smoothing controls.
    const bool textLike = k == ShapeKind::Text || k == ShapeKind::Bitmap || k == ShapeKind::Other;
    if (textLike) {
        PolygonOff();
    } else {
        polygon_.bezierPolyCheck->setEnabled(true);
        const bool smoothed = layer->polyinterface.fenabled;
        polygon_.bezierType->setEnabled(smoothed);
        SetGreyed(polygon_.bezierType, !smoothed);
        // Entry 0 uses the rounded radius, every other entry uses tension, and only entry 2 uses
        // radius and bias. Entry 1 therefore shows only tension in normal colour.
        const int entry = polygon_.bezierType->currentIndex();
        SetGreyed(polygon_.roundedRadius, !smoothed || entry != 0);
        SetGreyed(polygon_.tension, !smoothed || entry == 0);
        SetGreyed(polygon_.tensionRadius, !smoothed || entry != 2);
        SetGreyed(polygon_.tensionBias, !smoothed || entry != 2);
    }
    LayerControls(true);
    // Edit structure is enabled for every kind except Bitmap and Other.
    setEditStructure(k != ShapeKind::Bitmap && k != ShapeKind::Other);
    options_.segments->setEnabled(k == ShapeKind::Ellipse);
    SetGreyed(options_.segments, k != ShapeKind::Ellipse);
    other_.rotate->setEnabled(k != ShapeKind::Text && k != ShapeKind::Other);
    // Antialiasing is for text and picture layers and is turned off for shapes. For Other neither
    // branch runs, so the fill and shadow controls keep whatever state they had before.
    if (k == ShapeKind::Text || k == ShapeKind::Bitmap) {
        TextBitmapControls(false);
        options_.layerAntialiased->setEnabled(true);
        other_.rotate->setEnabled(false);
        other_.shadow->setEnabled(false);
    } else if (k != ShapeKind::Other) {
        TextBitmapControls(true);
        options_.layerAntialiased->setEnabled(false);
        other_.rotate->setEnabled(true);
        other_.shadow->setEnabled(true);
    }
    // A structure layer in progress keeps the button enabled whatever kind is selected.
    if (tools_.StructureLayer)
        setEditStructure(true);
    emit StatesUpdated();
}
