/*
 * Builds the Text Edit dialog and moves a text layer's text, font and antialiasing level between
 * the layer and the controls. FontOf and LayerFontOf convert between the layer's font record and
 * the toolkit font. The dialog keeps its own font_ and converts it only to show the preview or to
 * seed the font chooser. FillFromLayer loads a layer into the controls. OkClick then writes them
 * back to the selected text layer with a history record, or asks the tool controller for a new
 * text layer.
 */
#include "editor2d/text_dialog.h"

#include "editor2d/form2d.h"
#include "editor2d/layer_history.h"
#include "editor2d/tool_controller.h"
#include "layers2d/layer_operations.h"
#include "layers2d/project_2d.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/named.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QFont FontOf(const LayerFont& f)
{
    QFont font(f.name);
    // The size is held at 1 or more, because setPointSize takes only positive sizes; a layer size
    // of 0 or below shows as 1.
    font.setPointSize(std::max(1, f.size));
    font.setBold(f.style & fsBold);
    font.setItalic(f.style & fsItalic);
    font.setUnderline(f.style & fsUnderline);
    font.setStrikeOut(f.style & fsStrikeOut);
    return font;
}

LayerFont LayerFontOf(const QFont& font, const LayerFont& keep)
{
    // Fields that the toolkit font does not carry are copied from keep, so they survive a pass
    // through the font chooser.
    LayerFont f = keep;
    f.name = font.family();
    // A font set by pixel size reports a pointSize of -1, and then the old size is kept instead.
    if (font.pointSize() > 0)
        f.size = font.pointSize();
    // The style is rebuilt from the four flags alone, so any other bits in keep.style are dropped.
    f.style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
              (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
    return f;
}

TfrmTextEdit::TfrmTextEdit(ProjectHost& host, QWidget* parent)
    : Form2dToolDialog(host, QStringLiteral("Text Edit"), parent), font_(LayerFont::Default())
{
    setObjectName(QStringLiteral("frmTextEdit"));
    resize(490, 280);
    setMaximumHeight(280);
    auto* outer = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    outer->addWidget(body);
    auto* layout = new QGridLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* enter = new QLabel(QStringLiteral("Enter Text : "), body);
    Edit1 = Named(new QLineEdit(body), "Edit1");
    enter->setBuddy(Edit1);
    layout->addWidget(enter, 0, 0);
    layout->addWidget(Edit1, 0, 1, 1, 2);
    auto* preview = new QGroupBox(QStringLiteral("Preview"), body);
    auto* previewLayout = new QVBoxLayout(preview);
    Label2 = Named(new QLabel(QStringLiteral("Abc.."), preview), "Label2");
    Label2->setFont(FontOf(font_));
    previewLayout->addWidget(Label2);
    layout->addWidget(preview, 1, 0, 1, 3);
    FontButton = Named(new QPushButton(QStringLiteral("Select Font..."), body), "FontButton");
    layout->addWidget(FontButton, 2, 0);
    auto* level = new QLabel(QStringLiteral("Antialiasing Level : "), body);
    ComboBox1 = Named(new QComboBox(body), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                         QStringLiteral("4")});
    level->setBuddy(ComboBox1);
    ComboBox1->setAccessibleName(QStringLiteral("Antialiasing Level"));
    layout->addWidget(level, 2, 1);
    layout->addWidget(ComboBox1, 2, 2);
    layout->addWidget(
        new QLabel(QStringLiteral("( To see antialiased text, don't forget to enable antialiasing )"),
                   body),
        3, 0, 1, 3);
    OkButton = Named(new QPushButton(QStringLiteral("OK"), body), "OkButton");
    OkButton->setDefault(true);
    layout->addWidget(OkButton, 4, 2);
    SetBody(body);
    connect(Edit1, &QLineEdit::textChanged, Label2, &QLabel::setText);
    connect(FontButton, &QPushButton::clicked, this, &TfrmTextEdit::SelectFontClick);
    connect(OkButton, &QPushButton::clicked, this, &TfrmTextEdit::OkClick);
}

void TfrmTextEdit::FillFromLayer(const TLayerX& layer)
{
    Edit1->setText(layer.ftext);
    font_ = layer.font;
    Label2->setFont(FontOf(font_));
    Label2->setText(layer.ftext);
    // Layer levels 1..4 map to combo indexes 0..3, and levels out of range are clamped: level 0
    // shows as 1 and level 7 shows as 4.
    ComboBox1->setCurrentIndex(std::clamp(layer.ftxt_aa_level - 1, 0, 3));
}

void TfrmTextEdit::SelectFontClick()
{
    if (const std::optional<QFont> chosen = dialogs().chooseFont(FontOf(font_))) {
        font_ = LayerFontOf(*chosen, font_);
        Label2->setFont(FontOf(font_));
    }
}

void TfrmTextEdit::OkClick()
{
    if (TForm2d* form = ActiveForm()) {
        const int level = ComboBox1->currentIndex() + 1;
        TLayerX* layer = form->SelectedLayer();
        // Only a selected text layer is edited in place; any other selection, or none, leads to a
        // new text layer.
        if (layer && layer->shapetype == ShapeKind::Text) {
            layer->ftext = Edit1->text();
            layer->font = font_;
            layer->ftxt_aa_level = level;
            layer->Changed();
            form->History().Record(QStringLiteral("Edit Text"));
            form->UpdatePreview();
        } else {
            Guarded([&] {
                // The room check runs before the creation, so when it throws no layer is made and
                // the throw is left to Guarded.
                CheckRoomForLayer(form->View());
                form->Tools().CreateTextLayer(Edit1->text(), font_, level);
                form->UpdatePreview();
            });
        }
    }
    // The dialog closes in every case; with no active window, nothing is written.
    accept();
}
