#pragma once
// TfrmTextEdit, "Text Edit": the text, font and antialiasing level of a text layer. Its OK
// edits the selected text layer of the active 2D window, or makes a new text layer there
// when another kind or nothing is selected.
//
// The font OK gives is the dialog's own: the last one chosen with "Select Font...", or the
// font of the text layer it was filled from, so editing a layer's text keeps its font.

#include "editor2d/layer_dialogs.h"
#include "layers2d/layer.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmTextEdit : public Form2dToolDialog {
    Q_OBJECT
public:
    TfrmTextEdit(ProjectHost& host, QWidget* parent = nullptr);

    QLineEdit* Edit1;          // "Enter Text : "
    QLabel* Label2;            // the preview, "Abc.." at start
    QPushButton* FontButton;   // "Select Font..."
    QComboBox* ComboBox1;      // "Antialiasing Level : " 1..4
    QPushButton* OkButton;     // "OK"

    // The font OK gives a layer.
    const LayerFont& Font() const { return font_; }
    // Fills the dialog from a text layer.
    void FillFromLayer(const TLayerX& layer);
    void SelectFontClick();
    void OkClick();

private:
    LayerFont font_;
};

// The toolkit's font for a layer font, and back (the colour kept from `keep`).
QFont FontOf(const LayerFont& font);
LayerFont LayerFontOf(const QFont& font, const LayerFont& keep);
