// The 2D window's commands on whole layers: the list's buttons (rename, copy, paste, order,
// delete), flattening, bitmap layers from files and from other windows, rotation, shadows,
// and the shared dialogs they open.
#include "editor2d/form2d.h"

#include "editor2d/command_pages.h"
#include "editor2d/layer_clipboard.h"
#include "editor2d/layer_dialogs.h"
#include "editor2d/layer_history.h"
#include "editor2d/layer_list_panel.h"
#include "editor2d/layer_property_binder.h"
#include "editor2d/navigation_panels.h"
#include "editor2d/pick_color_dialog.h"
#include "editor2d/rotation_dialog.h"
#include "editor2d/save_window.h"
#include "editor2d/shadow_dialog.h"
#include "editor2d/text_dialog.h"
#include "editor2d/tool_controller.h"
#include "export/icon_program_file.h"
#include "layers2d/alpha_map.h"
#include "layers2d/layer.h"
#include "layers2d/layer_operations.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/picture_layer.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "layers2d/shape_outlines.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/name_dialog.h"
#include "platform/widgets/spin_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <cmath>

namespace {

// The open-picture dialog's filter: what the picture readers here take.
const QString PictureFilter = QStringLiteral(
    "All (*.pcx;*.ani;*.tga;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)"
    "|*.pcx;*.ani;*.tga;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf"
    "|Bitmaps (*.bmp)|*.bmp"
    "|PCX Image (*.pcx)|*.pcx"
    "|ANI Image (*.ani)|*.ani"
    "|Targa (*.tga)|*.tga"
    "|JPEG Image File (*.jpg)|*.jpg"
    "|JPEG Image File (*.jpeg)|*.jpeg"
    "|Bitmaps (*.bmp)|*.bmp"
    "|Icons (*.ico)|*.ico"
    "|Enhanced Metafiles (*.emf)|*.emf"
    "|Metafiles (*.wmf)|*.wmf"
    "|Adobe Photoshop (*.psd;*.pdd)|*.psd;*.pdd"
    "|PaintShop Pro (*.psp)|*.psp"
    "|Kodak Photo CD (*.pcd)|*.pcd"
    "|Autodesk (*.pic;*.cel)|*.pic;*.cel"
    "|Portable network graph. (*.png)|*.png"
    "|SGI (*.sgi;*.rgba;*.rgb;*.bw)|*.sgi;*.rgba;*.rgb;*.bw"
    "|Portable map graph. (*.ppm;*.pgm;*.pbm)|*.ppm;*.pgm;*.pbm"
    "|PCX Graphics (*.pcx;*.pcc;*.scr)|*.pcx;*.pcc;*.scr"
    "|Alias Wavefront (*.rpf)|*.rpf");

// Returns nullopt when the dialog is cancelled or gives an empty file name.
std::optional<QString> ChoosePictureFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Picture");
    request.filter = PictureFilter;
    const std::optional<FileDialogResult> chosen = dialogs().openFile(request);
    if (!chosen || chosen->fileName.isEmpty())
        return std::nullopt;
    return chosen->fileName;
}

// Shows the status text while the mouse is over a widget.
class StatusHint : public QObject {
public:
    // Parented to the widget, so it is destroyed with it; it filters that widget's own events.
    StatusHint(QWidget* widget, std::function<void(const QString&)> show, QString text)
        : QObject(widget), show_(std::move(show)), text_(std::move(text))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Enter)
            show_(text_);
        else if (event->type() == QEvent::Leave)
            show_(QString());
        // Never consumes the event: Enter shows the text, Leave clears it with an empty string,
        // and the widget still gets both.
        return false;
    }

private:
    std::function<void(const QString&)> show_;
    QString text_;
};

} // namespace

void TForm2d::BuildLayerCommands()
{
    // Wires the layer list, layer tools, Other page and export panel, so all four must be built
    // before this runs.
    LayerListPanel& list = *layerList_;
    connect(list.rename, &QToolButton::clicked, this, &TForm2d::RenameLayerClick);
    connect(list.copy, &QToolButton::clicked, this, &TForm2d::CopyLayerClick);
    connect(list.paste, &QToolButton::clicked, this, &TForm2d::PasteLayerClick);
    connect(list.moveDown, &QToolButton::clicked, this, &TForm2d::MoveLayerDownClick);
    connect(list.moveUp, &QToolButton::clicked, this, &TForm2d::MoveLayerUpClick);
    connect(list.remove, &QToolButton::clicked, this, &TForm2d::DeleteLayerClick);
    LayerToolsPanel& tools = *layerTools_;
    connect(tools.flattenSelected, &QPushButton::clicked, this, &TForm2d::FlattenSelectedClick);
    // After flattening everything, the control states are refreshed, as every later flatten
    // command does for itself.
    connect(tools.flattenLayers, &QPushButton::clicked, this, [this] {
        FlattenAllLayers();
        properties_->UpdateControlStates();
    });
    new StatusHint(
        tools.deleteAfterFlatten, [this](const QString& text) { host_.ShowStatusText(text); },
        QStringLiteral("Delete layer after flatten."));
    connect(tools.newBitmapLayer, &QAction::triggered, this, &TForm2d::NewBitmapLayerClick);
    connect(tools.bitmapIntoLayer, &QAction::triggered, this, &TForm2d::BitmapIntoLayerClick);
    connect(tools.importIcon, &QAction::triggered, this, &TForm2d::ImportIconRequested);
    connect(tools.extractIcon, &QAction::triggered, this, &TForm2d::ExtractIconClick);
    OtherPage& other = *pager_->other;
    connect(other.rotate, &QPushButton::clicked, this, &TForm2d::RotateClick);
    connect(other.enableShadows, &QAction::triggered, this, &TForm2d::EnableShadowsClick);
    connect(other.shadowProperties, &QAction::triggered, this, &TForm2d::ShadowPropertiesClick);
    // The swatch's own colour choosing is switched off, and its click goes to
    // TransparentColorClick instead.
    export_->transparentColor->setChoosesColor(false);
    connect(export_->transparentColor, &ColorSwatch::clicked, this,
            &TForm2d::TransparentColorClick);
    connect(export_->saveButton, &QPushButton::clicked, this, &TForm2d::SavePictureClick);
}

void TForm2d::FollowControlStates()
{
    TLayerX* layer = SelectedLayer();
    const bool structure = tools_->StructureLayer != nullptr;
    // The flatten buttons are off when the selected layer is a control point, or, with nothing
    // selected, while a structure layer is being edited.
    const bool off = layer ? layer->shapetype == ShapeKind::CtrlPoint : structure;
    layerTools_->flattenLayers->setEnabled(!off);
    layerTools_->flattenSelected->setEnabled(!off);
    // The shared layer dialogs follow only the window that is the active project.
    if (host_.ActiveProject() == this)
        SyncLayerDialogs();
}

QPointF TForm2d::ViewportCentre() const
{
    // The viewport's centre, mapped into bitmap coordinates and turned from fixed point into
    // pixels; an X of 3 * FixedOne becomes 3.0.
    const FixedPoint at = image321_->ControlToBitmap(QRectF(image321_->GetViewportRect()).center());
    return {at.X / double(FixedOne), at.Y / double(FixedOne)};
}

// ---- The list's buttons

void TForm2d::RenameLayerClick()
{
    // An empty name reopens the dialog, starting again from the layer's stored name; cancelling or
    // losing the selection ends the loop.
    for (;;) {
        TLayerX* layer = SelectedLayer();
        if (!layer)
            return;
        TfrmDialogName dialog(this);
        dialog.setLabelText(QStringLiteral("Layer Name"));
        dialog.setText(layer->layername);
        if (dialogs().runDialog(dialog) != QDialog::Accepted)
            return;
        if (dialog.text().isEmpty()) {
            dialogs().inform(QStringLiteral("Text Field is Clear.Please, enter the name of layer."));
            continue;
        }
        // Whatever ran while the dialog was open may have taken the layer away.
        layer = SelectedLayer();
        if (!layer)
            return;
        layer->layername = dialog.text();
        layer->Changed();
        history_->Record(QStringLiteral("Rename Layer"));
        RefreshLayerList();
        // Refreshing rebuilds the list, so the renamed layer's row is selected again.
        layerList_->SelectRowOf(layer);
        return;
    }
}

void TForm2d::CopyLayerClick()
{
    // Copy stores the layer itself, so a later paste duplicates the layer as it is at paste time.
    if (TLayerX* layer = SelectedLayer())
        LayerClipboard() = layer;
}

void TForm2d::PasteLayerClick()
{
    TLayerX* source = LayerClipboard();
    if (!source)
        return;
    // The list, selection and preview updates run after the Guarded block, whether or not the
    // paste succeeded.
    Guarded([&] {
        CheckRoomForLayer(View());
        TLayerX* copy = Duplicate(*source, &View());
        // A copy from another project takes this one's size.
        copy->fwidth2d = project_->Size().width();
        copy->fheight2d = project_->Size().height();
        AttachHandler(*copy);
        // A pasted picture layer blends its bitmap using the layer's falpha as master alpha.
        if (copy->Tag == PictureLayerTag) {
            copy->Bitmap().drawMode = DrawMode::Blend;
            copy->Bitmap().masterAlpha = copy->falpha;
        }
        copy->Changed();
        SelectLayer(copy);
        history_->Record(QStringLiteral("Paste Layer"));
    });
    RefreshLayerList();
    layerList_->SelectRowOf(SelectedLayer());
    UpdatePreview();
}

void TForm2d::MoveLayerDownClick()
{
    if (TLayerX* layer = SelectedLayer()) {
        const int index = layer->Index();
        // A larger index is further down; the last layer (index Count - 1, such as 2 of 3) stays
        // where it is.
        if (index < View().Layers().Count() - 1)
            layer->SetIndex(index + 1);
        history_->Record(QStringLiteral("Move Layer Down"));
    }
    RefreshLayerList();
    layerList_->SelectRowOf(SelectedLayer());
    UpdatePreview();
}

void TForm2d::MoveLayerUpClick()
{
    if (TLayerX* layer = SelectedLayer()) {
        const int index = layer->Index();
        // Index 0 is the top and stays where it is.
        if (index > 0)
            layer->SetIndex(index - 1);
        history_->Record(QStringLiteral("Move Layer Up"));
    }
    RefreshLayerList();
    layerList_->SelectRowOf(SelectedLayer());
    UpdatePreview();
}

void TForm2d::DeleteLayerClick()
{
    // The question comes before the selection check, so the user is asked even when nothing is
    // selected.
    if (!dialogs().confirm(QStringLiteral("Would you like to delete selected layer ?")))
        return;
    TLayerX* layer = SelectedLayer();
    if (!layer)
        return;
    // The selection is cleared before the layer is freed.
    SelectLayer(nullptr);
    layer->Free();
    history_->Record(QStringLiteral("Delete Layer"));
    RefreshLayerList();
    UpdatePreview();
    properties_->UpdateControlStates();
}

void TForm2d::DeleteCommand()
{
    // Going through the button applies its enabled state and its confirmation.
    if (layerList_->remove->isEnabled())
        layerList_->remove->click();
}

// ---- Flattening

void TForm2d::FlattenSelectedClick()
{
    // Only Yes proceeds; No and Cancel both abort.
    if (dialogs().message(MessageKind::Confirmation,
                          QStringLiteral("Are you sure to flatten selected Layer ?"),
                          MessageButtons::YesNoCancel) != DialogAnswer::Yes)
        return;
    if (!SelectedLayer()) {
        dialogs().inform(QStringLiteral("No layer selected."));
        return;
    }
    FlattenSelectedLayer();
}

// A picture layer is painted straight into the canvas at its rounded location; any other layer is
// burnt in by a composite render with its flatten flag set. Either way the layer is then freed or
// only marked changed, depending on the "delete after flatten" box.
void TForm2d::FlattenSelectedLayer()
{
    TLayerX* layer = SelectedLayer();
    if (!layer)
        return;
    // Only the canvas lies beneath the layer while it is burnt in.
    layer->SetIndex(0);
    if (layer->Tag == PictureLayerTag) {
        const FloatRect& r = layer->Location();
        // Right and Bottom are exclusive edges while a two-point QRect is inclusive, hence the
        // minus one. Left 10.4 and Right 42.6 round to 10 and 43, giving columns 10 to 42, which
        // is 33 pixels.
        const QRect target(QPoint(int(std::nearbyint(r.Left)), int(std::nearbyint(r.Top))),
                           QPoint(int(std::nearbyint(r.Right)) - 1,
                                  int(std::nearbyint(r.Bottom)) - 1));
        // Nothing is drawn for an empty bitmap or a location that rounds to no pixels.
        if (!layer->Bitmap().IsEmpty() && target.isValid()) {
            QPainter painter(&project_->Canvas());
            painter.setRenderHint(QPainter::SmoothPixmapTransform, layer->fantialiased);
            // Master alpha 0 to 255 becomes the painter's 0.0 to 1.0 opacity; 128 gives about 0.5.
            painter.setOpacity(layer->Bitmap().masterAlpha / 255.0);
            painter.drawImage(target, layer->Bitmap().image);
        }
        View().Changed();
    } else {
        // The project is painted at 1:1, whatever the view's zoom, so the zoom stays as it is.
        SelectLayer(nullptr);
        layer->flattenlyrflag = true;
        ::RenderComposite(*project_, project_->Size());
        // A hidden layer paints nothing: its flag must not burn it in later.
        layer->flattenlyrflag = false;
    }
    // The picture branch has not cleared the selection yet.
    SelectLayer(nullptr);
    if (layerTools_->deleteAfterFlatten->isChecked())
        layer->Free();
    else
        layer->Changed();
    history_->Record(QStringLiteral("Flatten Selected Layer"));
    RefreshLayerList();
    UpdatePreview();
    properties_->UpdateControlStates();
}

void TForm2d::FlattenAllLayers()
{
    if (dialogs().message(MessageKind::Confirmation, QStringLiteral("Flatten all layers ?"),
                          MessageButtons::YesNoCancel) != DialogAnswer::Yes)
        return;
    // Every layer is freed after the composite is rendered at project size, and the canvas becomes
    // that composite in ARGB32.
    SelectLayer(nullptr);
    QImage picture = ::RenderComposite(*project_, project_->Size());
    for (TLayerX* layer : project_->Layers())
        layer->Free();
    project_->Canvas() = picture.convertToFormat(QImage::Format_ARGB32);
    View().Changed();
    history_->Record(QStringLiteral("Flatten Layers"));
    RefreshLayerList();
}

// ---- Bitmap layers

bool TForm2d::AddBitmapLayer(const QImage& picture, const QImage& alphaMap, const QString& name)
{
    // Errors here, and from the alpha map, go to the caller.
    CheckRoomForLayer(View());
    // The default name counts the view's layers, the overlay layers and the new one: 2 and 1 give
    // "bitmap4".
    const int count = View().Layers().Count() + image321_->Overlays().Layers().Count() + 1;
    const QString layerName = name.isEmpty() ? QStringLiteral("bitmap%1").arg(count) : name;
    TLayerX* layer =
        AddPictureLayer(View(), picture, layerName, ViewportCentre(), project_->Size());
    try {
        if (!alphaMap.isNull()) {
            layer->hasalphamap = true;
            layer->alphaMapPicture = alphaMap.convertToFormat(QImage::Format_ARGB32);
            AlphaFromGreyMap(layer->Bitmap().image, layer->alphaMapPicture);
        }
    } catch (...) {
        // A layer whose alpha map fails is freed before the error is rethrown, so no half-built
        // layer stays.
        layer->Free();
        throw;
    }
    layer->Changed();
    history_->Record(QStringLiteral("Add Bitmap Layer"));
    SelectLayer(layer);
    // Only what the check box shows: a picture layer starts antialiased.
    pager_->options->layerAntialiased->setChecked(false);
    pager_->options->layerAntialiased->setChecked(true);
    RefreshLayerList();
    layerList_->SelectRowOf(layer);
    UpdatePreview();
    return true;
}

void TForm2d::NewBitmapLayerClick()
{
    const std::optional<QString> file = ChoosePictureFile();
    if (!file)
        return;
    Guarded([&] {
        CheckRoomForLayer(View());
        // Read first: a picture that cannot be read leaves no layer behind.
        const QImage picture = ReadLayerPicture(*file);
        SelectLayer(AddPictureLayer(View(), picture, QFileInfo(*file).fileName(), ViewportCentre(),
                                    project_->Size()));
        history_->Record(QStringLiteral("New Bitmap Layer"));
    });
    RefreshLayerList();
    layerList_->SelectRowOf(SelectedLayer());
    UpdatePreview();
}

void TForm2d::BitmapIntoLayerClick()
{
    // Text, bitmap, other and control-point layers are refused, leaving polygon-based shapes. The
    // picture becomes the layer's fill picture.
    TLayerX* layer = SelectedLayer();
    if (!layer) {
        dialogs().inform(QStringLiteral("No Layer selected."));
        return;
    }
    const ShapeKind k = layer->shapetype;
    if (k == ShapeKind::Text || k == ShapeKind::Bitmap || k == ShapeKind::Other ||
        k == ShapeKind::CtrlPoint) {
        dialogs().inform(QStringLiteral("Please, select polygon based layers."));
        return;
    }
    const std::optional<QString> file = ChoosePictureFile();
    if (!file)
        return;
    Guarded([&] {
        const QImage picture = ReadLayerPicture(*file);
        // The selection is read again, since the file dialog ran in between.
        if (TLayerX* target = SelectedLayer()) {
            target->fillPicture = picture.convertToFormat(QImage::Format_ARGB32);
            target->Changed();
            history_->Record(QStringLiteral("Bitmap into Layer"));
        }
    });
    UpdatePreview();
}

void TForm2d::ExtractIconClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Extract icon from EXE");
    request.filter = QStringLiteral("EXE Files (*.exe)|*.exe");
    const std::optional<FileDialogResult> chosen = dialogs().openFile(request);
    if (!chosen || chosen->fileName.isEmpty())
        return;
    Guarded([&] {
        // The program file's icon becomes a picture layer at the viewport's centre.
        CheckRoomForLayer(View());
        const QImage icon = ReadProgramFileIcon(chosen->fileName);
        TLayerX* layer = AddPictureLayer(View(), icon, QFileInfo(chosen->fileName).fileName(),
                                         ViewportCentre(), project_->Size());
        // Only pictures read from picture files keep a source picture.
        layer->sourcePicture = QImage();
        SelectLayer(layer);
        history_->Record(QStringLiteral("Extract Icon"));
    });
    RefreshLayerList();
    layerList_->SelectRowOf(SelectedLayer());
    UpdatePreview();
}

// ---- Rotation and shadows

void TForm2d::RotateClick()
{
    // The dialog's angles and the round trip that fixes the outline are one step.
    const LayerHistory::Scope step(*history_, QStringLiteral("Rotate"));
    // A QPointer reads as null if the layer is deleted while the modal dialog runs; every later
    // use checks it.
    QPointer<TLayerX> layer = SelectedLayer();
    // Without a selection no dialog opens; the history step still wraps the preview update.
    TfrmRot* rotation = layer ? SharedLayerDialogs().rotation.get() : nullptr;
    if (!rotation) {
        UpdatePreview();
        return;
    }
    // The dial starts at the layer's angle rounded to whole degrees: 37.6 gives 38.
    rotation->DialAngle = int(std::nearbyint(layer->frotationangle));
    // Repainted at once: the paint takes the basic outline the rotation starts from.
    layer->layerbsc_struct_flag = 0;
    layer->Changed();
    image321_->RenderBuffer();
    {
        // The blocker keeps the spin edit's change signal from firing while it is loaded with the
        // dial angle.
        const QSignalBlocker quiet(rotation->BMSpinEdit1);
        rotation->BMSpinEdit1->setValue(rotation->DialAngle);
    }
    rotation->DrawDial();
    dialogs().runDialog(*rotation);
    if (!layer)
        return;
    if (layer->Tag != PictureLayerTag) {
        // When the outline has changed, the basic outline is repainted and the angle reset to 0.
        if (layer->structchanged) {
            layer->layerbsc_struct_flag = 0;
            layer->Changed();
            image321_->RenderBuffer();
            layer->frotationangle = 0;
        }
        layer->opt_flag = 0;
        // One round trip through structure editing makes the rotated outline the layer's
        // own and fits the location to it.
        tools_->EditStructureClick();
        image321_->RenderBuffer();
        // The second call runs only if the first left structure editing on.
        if (tools_->StructureLayer)
            tools_->EditStructureClick();
        image321_->RenderBuffer();
        if (layer)
            SelectLayer(layer);
    }
    if (layer)
        layer->Changed();
    UpdatePreview();
    properties_->UpdateControlStates();
}

void TForm2d::EnableShadowsClick(bool checked)
{
    // Without a selection nothing changes and no history is recorded.
    if (TLayerX* layer = SelectedLayer()) {
        layer->shadow.enabled = checked;
        layer->Changed();
        history_->Record(QStringLiteral("Enable Shadows"));
        UpdatePreview();
    }
}

void TForm2d::ShadowPropertiesClick()
{
    TfrmShad* shadow = SharedLayerDialogs().shadow.get();
    if (!shadow)
        return;
    // The shadow dialog is modeless. It is synced to the active project before its controls are
    // loaded.
    shadow->show();
    shadow->raise();
    shadow->SyncWithActiveProject();
    shadow->LoadShadowControls();
}

// ---- The shared dialogs of the window

void TForm2d::ShowTextDialog(TLayerX* layer)
{
    // With no layer, the text dialog runs modally; given a layer, it is filled from that layer and
    // shown modelessly.
    TfrmTextEdit* text = SharedLayerDialogs().text.get();
    if (!text)
        return;
    if (!layer) {
        dialogs().runDialog(*text);
        return;
    }
    text->FillFromLayer(*layer);
    text->show();
    text->raise();
}

void TForm2d::TransparentColorClick()
{
    TfrmPickClr* pick = SharedLayerDialogs().pick.get();
    if (!pick)
        return;
    // The pick dialog works on the current composite picture.
    pick->SetPicture(RenderComposite());
    pick->show();
    pick->raise();
}

void TForm2d::SetTransparentColor(const QColor& color)
{
    export_->transparentColor->setColor(color);
    // The options are written after the swatch changes, so they hold the new colour.
    export_->WriteOptions();
}

void TForm2d::SavePictureClick()
{
    TfrmSaveWindow* save = SharedLayerDialogs().save.get();
    if (!save)
        return;
    // The selection is cleared before the composite is rendered. Save Picture passes the composite
    // itself; otherwise the alpha map made from it is passed.
    save->SetSaveFormat(export_->outputFormat->currentText());
    SelectLayer(nullptr);
    export_->WriteOptions();
    const QImage composite = RenderComposite();
    if (export_->savePicture->isChecked())
        save->SetPicture(composite);
    else
        save->SetPicture(RenderAlphaMap(composite, *project_));
    save->show();
    save->raise();
}
