/*
 * Edits the shadow of the selected layer of the active 2D window. Each spin edit and the check box
 * write one field through Edit, which marks the layer changed, records a history step and
 * refreshes the preview; the colour swatch writes its colour directly. showEvent starts a new
 * session number, so the edits of one showing share one history key. LoadShadowControls copies a
 * layer's settings into the controls, ResetClick restores the defaults, and SyncWith2dWindow
 * enables the controls only while a layer is selected.
 */
#include "editor2d/shadow_dialog.h"

#include "editor2d/form2d.h"
#include "editor2d/layer_history.h"
#include "layers2d/layer.h"
#include "platform/system/dialog_service.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/named.h"
#include "platform/widgets/spin_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

SpinEdit* ShadowSpin(QWidget* parent, const char* name, double minimum, double maximum)
{
    auto* edit = Named(new SpinEdit(parent), name);
    edit->setRange(minimum, maximum);
    edit->setTypingAllowed(false);
    edit->setEnterRule(true);
    return edit;
}

int Round(double value)
{
    // nearbyint rounds in the current mode, which by default sends a tie to the nearest even
    // number, so 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(value));
}

} // namespace

TfrmShad::TfrmShad(ProjectHost& host, QWidget* parent)
    : Form2dToolDialog(host, QStringLiteral("Layer Shadow"), parent)
{
    setObjectName(QStringLiteral("frmShad"));
    resize(410, 257);
    auto* layout = new QVBoxLayout(this);
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Shadow"), this), "GroupBox1");
    auto* grid = new QGridLayout(GroupBox1);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Use Filled Shadow"), GroupBox1), "CheckBox1");
    BMSpinEdit1 = ShadowSpin(GroupBox1, "BMSpinEdit1", -15, 15);
    BMSpinEdit2 = ShadowSpin(GroupBox1, "BMSpinEdit2", -15, 15);
    BMSpinEdit3 = ShadowSpin(GroupBox1, "BMSpinEdit3", 1, 25);
    // Size is a fraction from 0 to 0.5, so it gets three decimals and steps of 0.005.
    BMSpinEdit4 = ShadowSpin(GroupBox1, "BMSpinEdit4", 0, 0.5);
    BMSpinEdit4->setSingleStep(0.005);
    BMSpinEdit4->setDecimals(3);
    BMSpinEdit5 = ShadowSpin(GroupBox1, "BMSpinEdit5", 1, 300);
    BMSpinEdit5->setEnterRule(false);
    Panel1 = Named(new ColorSwatch(GroupBox1), "Panel1");
    Panel1->setColor(Qt::black);
    Panel1->setAccessibleName(QStringLiteral("Shadow Color "));
    const std::pair<const char*, QWidget*> cells[] = {
        {"Offset X", BMSpinEdit1}, {"Transparency ", BMSpinEdit5}, {"Offset Y", BMSpinEdit2},
        {"Spread", BMSpinEdit3},   {"Size", BMSpinEdit4},          {"Shadow Color ", Panel1}};
    grid->addWidget(CheckBox1, 0, 0, 1, 4);
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(cells[i].first), GroupBox1);
        label->setBuddy(cells[i].second);
        // Each control takes its label's text as its name for screen readers.
        cells[i].second->setAccessibleName(label->text());
        // Two label-control pairs share a row: cell i goes to row 1 + i / 2, with its label in
        // column (i % 2) * 2 and its control in the next column. Spread (i 3) therefore lands in
        // row 2, columns 2 and 3.
        grid->addWidget(label, 1 + i / 2, (i % 2) * 2);
        grid->addWidget(cells[i].second, 1 + i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ResetButton = Named(new QPushButton(QStringLiteral("Reset"), this), "ResetButton");
    CloseButton = Named(new QPushButton(QStringLiteral("Close"), this), "CloseButton");
    buttons->addWidget(ResetButton);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    SetBody(GroupBox1);

    connect(BMSpinEdit1, &SpinEdit::valueChanged, this,
            [this](double v) { Edit([v](ShadowSettings& s) { s.offx = Round(v); }); });
    connect(BMSpinEdit2, &SpinEdit::valueChanged, this,
            [this](double v) { Edit([v](ShadowSettings& s) { s.offy = Round(v); }); });
    connect(BMSpinEdit3, &SpinEdit::valueChanged, this,
            [this](double v) { Edit([v](ShadowSettings& s) { s.steps = Round(v); }); });
    connect(BMSpinEdit4, &SpinEdit::valueChanged, this,
            [this](double v) { Edit([v](ShadowSettings& s) { s.mull = float(v); }); });
    connect(BMSpinEdit5, &SpinEdit::valueChanged, this,
            [this](double v) { Edit([v](ShadowSettings& s) { s.alpha = Round(v); }); });
    connect(CheckBox1, &QCheckBox::clicked, this,
            [this](bool on) { Edit([on](ShadowSettings& s) { s.filled = on; }); });
    // The colour repaints the layer only; the preview follows with the next edit.
    connect(Panel1, &ColorSwatch::colorPicked, this, [this](const QColor& color) {
        if (TLayerX* layer = SelectedLayer()) {
            layer->shadow.color = RgbToColor(color.rgb());
            layer->Changed();
        }
    });
    connect(ResetButton, &QPushButton::clicked, this, &TfrmShad::ResetClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::hide);
}

template <typename Write> void TfrmShad::Edit(Write write)
{
    TForm2d* form = ActiveForm();
    TLayerX* layer = form ? form->SelectedLayer() : nullptr;
    // Without an active window or a selected layer, the edit is dropped and nothing is recorded.
    if (!layer)
        return;
    write(layer->shadow);
    layer->Changed();
    // The edits of one showing of the dialog are one step.
    form->History().Record(QStringLiteral("Shadow Properties"),
                           QStringLiteral("shadow dialog %1").arg(session_));
    form->UpdatePreview();
}

void TfrmShad::showEvent(QShowEvent* event)
{
    ++session_;
    Form2dToolDialog::showEvent(event);
}

void TfrmShad::LoadShadowControls()
{
    TLayerX* layer = SelectedLayer();
    if (!layer)
        return;
    const ShadowSettings s = layer->shadow;
    const std::pair<SpinEdit*, double> values[] = {
        {BMSpinEdit1, s.offx}, {BMSpinEdit2, s.offy}, {BMSpinEdit3, s.steps},
        {BMSpinEdit4, s.mull}, {BMSpinEdit5, s.alpha}};
    for (const auto& [edit, value] : values) {
        // A layer value above a control's range widens that range to twice the value, so the
        // control can hold it. For example, an alpha of 400 raises the maximum from 300 to 800.
        if (value > edit->maximum())
            edit->setMaximum(2 * value);
    }
    // Showing a value that differs writes it back, as the user's change would.
    for (const auto& [edit, value] : values)
        edit->setValue(value);
    CheckBox1->setChecked(s.filled);
    Panel1->setColor(QColor::fromRgb(opaque(s.color)));
}

void TfrmShad::ResetClick()
{
    // The question is asked before a layer is looked up, so it comes up even when no layer is
    // selected.
    if (!dialogs().confirm(QStringLiteral("Are you sure to reset shadow settings?")))
        return;
    TLayerX* layer = SelectedLayer();
    if (!layer)
        return;
    const bool enabled = layer->shadow.enabled;
    layer->shadow = ShadowSettings{};
    // The enabled flag survives the reset; only the other settings go back to their defaults.
    layer->shadow.enabled = enabled;
    layer->Changed();
    if (TForm2d* form = ActiveForm())
        form->History().Record(QStringLiteral("Reset Shadow"));
    // The controls are loaded after the reset, so any value they write back already matches the
    // layer.
    LoadShadowControls();
}

void TfrmShad::SyncWith2dWindow(TForm2d& form)
{
    const bool selected = form.SelectedLayer() != nullptr;
    GroupBox1->setEnabled(selected);
    // The title tells the user why the controls are greyed out.
    setWindowTitle(selected ? Caption() : Caption() + QStringLiteral(" - No layer selected"));
}
