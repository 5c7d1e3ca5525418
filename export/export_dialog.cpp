/*
 * Builds and runs the export dialog. A picture handed over by HandOver becomes CurrentImage and
 * CurrentAlphaMap, "Add" turns it into entries in entries_, and the save buttons write those
 * entries as an icon or cursor file, or the current picture as a bitmap. The list widget mirrors
 * entries_ row for row and is rebuilt by RefreshList after every change, so a list row is an entry
 * index. Selecting a row shows that entry's picture and alpha map; the alpha radios and the
 * "......." button then act on that entry, or on the current picture when the list is empty. The
 * Export To index (0 icon, 1 cursor, 2 bitmap, -1 none) decides the file kind, the save caption
 * and which controls show.
 */
#include "export/export_dialog.h"

#include "export/export_files.h"
#include "export/size_set_dialog.h"
#include "platform/base/orlanda_error.h"
#include "platform/imaging/bmp_codec.h"
#include "platform/system/app_folders.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/system/regular_file.h"
#include "platform/widgets/color_swatch.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side of both square previews in pixels, and the size above which a picture is shown stretched
// (see Stretches).
constexpr int PreviewSide = 128;
// Alpha maps are pictures of an icon's size; anything near this is not one.
constexpr qint64 MaxAlphaMapFileBytes = qint64(64) << 20;

// Shown under the format preview while SetPreviewsStretched(true) is in force, and cleared
// otherwise.
const QString StretchedCaption = QStringLiteral("[ Stretched preview ]");

// Sets the Qt object name and hands back the same pointer with its own type, so a widget can be
// created, named and stored in one expression; the names let findChild and style sheets reach the
// controls.
template <typename W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A button without a telling caption says what it does in its tool tip and accessible name.
void Explained(QWidget* button, const char* what)
{
    button->setToolTip(QString::fromLatin1(what));
    // Copied from the tool tip, so the two texts cannot differ.
    button->setAccessibleName(button->toolTip());
}

// A 128 x 128 preview at the top of the group's column.
QLabel* AddPreview(QGroupBox* group, const char* name)
{
    // The group must already have a layout, since the preview is added through group->layout();
    // each caller creates that layout just before.
    auto* preview = Named(new QLabel(group), name);
    preview->setFixedSize(PreviewSide, PreviewSide);
    preview->setAlignment(Qt::AlignCenter);
    group->layout()->addWidget(preview);
    return preview;
}

// True when either side exceeds 128. For example, 256 x 48 stretches, while 128 x 128 and 48 x 48
// do not; a stretched picture is scaled into the fixed 128 x 128 label.
bool Stretches(QSize size)
{
    return size.width() > PreviewSide || size.height() > PreviewSide;
}

// An alpha map picture: our BMP codec for bitmaps, Qt's readers for anything else. Read whole
// and bounded, so a huge or damaged file gives a clear error.
QImage ReadAlphaMapFile(const QString& fileName)
{
    const FileReadResult file = ReadRegularFile(fileName, MaxAlphaMapFileBytes);
    // A failed read becomes an OrlandaError carrying the reader's reason.
    if (file.failure)
        throw OrlandaError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file.failure->reason));
    // Files beginning with the two bytes "BM" go to decodeBmp. Everything else goes to
    // QImageReader, which has no file name and so picks the format from the buffer's content.
    if (file.bytes.startsWith("BM"))
        return decodeBmp(file.bytes);
    QBuffer buffer;
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Qt's allocation limit is in megabytes, so decoding stops at 64 MB of image memory, alongside
    // the file size bound above.
    reader.setAllocationLimit(64);
    QImage picture = reader.read();
    // A null image means the decode failed; reader.errorString() then gives the reason.
    if (picture.isNull())
        throw OrlandaError(QStringLiteral("Cannot read the picture \"%1\": %2")
                               .arg(fileName, reader.errorString()));
    return picture;
}

// Builds the warning for a loaded alpha map of unexpected size; for example, 48 and 32 give a
// message naming "48x32".
QString MismatchMessage(int width, int height)
{
    return QStringLiteral("The loaded alpha map has a different resolution than \"%1x%2\". "
                          "Action will be continuing, but the result might be incorrect.Please "
                          "check over your alpha map and make sure that alpha map has desired "
                          "resolution.")
        .arg(width)
        .arg(height);
}

} // namespace

// The size-set choice file lives in the application data folder. ExportToChange runs once after
// the controls exist; with the combo still at -1, it leaves the "Save Icon..." caption and every
// control shown.
TfrmExport::TfrmExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExport"));
    SizeSetChoiceFile = QDir(ApplicationDataFolder()).filePath(SizeSetChoiceFileName());
    setWindowTitle(QStringLiteral("Orlanda 3D: Export"));
    setModal(false);
    BuildLayout();
    ExportToChange();
}

TfrmExport::~TfrmExport() = default;

// Stacks the top bar, a row of Options and Selected Format Options, a row of global alpha options
// and Export, and a right-aligned Close button.
void TfrmExport::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildTopBar());
    auto* middle = new QHBoxLayout;
    middle->addWidget(BuildOptions());
    middle->addWidget(BuildSelectedFormat());
    layout->addLayout(middle);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuildGlobalOptions());
    bottom->addWidget(BuildExport());
    layout->addLayout(bottom);
    close_ = Named(new QPushButton(QStringLiteral("Close"), this), "CloseButton");
    layout->addWidget(close_, 0, Qt::AlignRight);
    // Close only hides the dialog, so entries_, the current picture and all settings survive until
    // it is shown again.
    connect(close_, &QPushButton::clicked, this, &QDialog::hide);
}

QWidget* TfrmExport::BuildTopBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->addWidget(new QLabel(QStringLiteral("Current resolution : "), bar));
    resolution_ = Named(new QLineEdit(bar), "CurrentResolutionEdit");
    resolution_->setReadOnly(true);
    resolution_->setAccessibleName(QStringLiteral("Current resolution"));
    layout->addWidget(resolution_);
    clearAll_ = Named(new QPushButton(QStringLiteral("Clear all"), bar), "ClearAllButton");
    getCurrent_ = Named(new QPushButton(QStringLiteral("Get current"), bar), "GetCurrentButton");
    layout->addWidget(clearAll_);
    layout->addWidget(getCurrent_);
    // Clear all asks before resetting (ClearAllClick); Get current does nothing while OnGetCurrent
    // is unset.
    connect(clearAll_, &QPushButton::clicked, this,
            [this] { Guarded([this] { ClearAllClick(); }); });
    connect(getCurrent_, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (OnGetCurrent)
                OnGetCurrent();
        });
    });
    return bar;
}

QWidget* TfrmExport::BuildOptions()
{
    auto* panel = Named(new QGroupBox(QStringLiteral("Options"), this), "OptionsPanel");
    auto* layout = new QVBoxLayout(panel);
    outputFormatsLabel_ =
        Named(new QLabel(QStringLiteral("Output Formats : "), panel), "OutputFormatsLabel");
    layout->addWidget(outputFormatsLabel_);
    list_ = Named(new QListWidget(panel), "ListBox1");
    list_->setAccessibleName(QStringLiteral("Output Formats"));
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    add_ = Named(new QToolButton(panel), "AddButton");
    add_->setText(QStringLiteral("Add"));
    add_->setToolTip(QStringLiteral("Add current format"));
    // MenuButtonPopup splits the button: its main part adds a 32-bit entry (connected below), and
    // its arrow opens the depth menu.
    add_->setPopupMode(QToolButton::MenuButtonPopup);
    // The depths besides 32 bit, offered as the button's drop-down.
    auto* depths = new QMenu(add_);
    const std::pair<const char*, ExportDepth> items[] = {
        {"as 256 Colors", ExportDepth::Colors256},
        {"as 24bit", ExportDepth::Bits24},
        {"as 32bit", ExportDepth::Bits32},
    };
    for (const auto& [caption, depth] : items) {
        QAction* action = depths->addAction(QString::fromLatin1(caption));
        // depth is copied into the lambda, so each action keeps its own value after the loop ends.
        connect(action, &QAction::triggered, this,
                [this, depth = depth] { Guarded([&] { AddClick(depth); }); });
    }
    add_->setMenu(depths);
    remove_ = Named(new QPushButton(QStringLiteral("Remove"), panel), "RemoveButton");
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    layout->addLayout(buttons);
    addSizeSet_ =
        Named(new QPushButton(QStringLiteral("Add size set..."), panel), "AddSizeSetButton");
    // Stays off until HandOver takes a picture that comes with a 2D project.
    addSizeSet_->setEnabled(false);
    layout->addWidget(addSizeSet_);
    connect(addSizeSet_, &QPushButton::clicked, this,
            [this] { Guarded([this] { AddSizeSetClick(); }); });
    connect(add_, &QToolButton::clicked, this,
            [this] { Guarded([this] { AddClick(ExportDepth::Bits32); }); });
    connect(remove_, &QPushButton::clicked, this, [this] { Guarded([this] { RemoveClick(); }); });
    // Both signals refresh the previews. itemClicked covers a click on the row that is already
    // current, and currentRowChanged covers keyboard moves.
    connect(list_, &QListWidget::itemClicked, this,
            [this] { Guarded([this] { ListBox1Click(); }); });
    connect(list_, &QListWidget::currentRowChanged, this,
            [this] { Guarded([this] { ListBox1Click(); }); });
    return panel;
}

QWidget* TfrmExport::BuildSelectedFormat()
{
    selectedOptions_ = Named(new QGroupBox(QStringLiteral("Selected Format Options"), this),
                             "SelectedFormatPanel");
    auto* layout = new QHBoxLayout(selectedOptions_);

    auto* format = new QGroupBox(QStringLiteral("Selected format"), selectedOptions_);
    auto* formatLayout = new QVBoxLayout(format);
    formatPreview_ = AddPreview(format, "FormatPreview");
    stretchCaption_ = Named(new QLabel(format), "StretchCaption");
    formatLayout->addWidget(stretchCaption_);
    depthLabel_ = Named(new QLabel(QStringLiteral("-"), format), "DepthLabel");
    formatLayout->addWidget(depthLabel_);
    layout->addWidget(format);

    auto* alpha = new QGroupBox(QStringLiteral("Selected format's Alpha Map"), selectedOptions_);
    auto* alphaLayout = new QVBoxLayout(alpha);
    alphaPreview_ = AddPreview(alpha, "AlphaPreview");
    // The two alpha radios share the alpha group as parent, so Qt makes them exclusive with each
    // other but not with the global radios in the other panel.
    autoAlpha_ = Named(new QRadioButton(QStringLiteral("Use auto-calculated alpha map"), alpha),
                       "AutoAlphaRadio");
    autoAlpha_->setChecked(true);
    fileAlpha_ =
        Named(new QRadioButton(QStringLiteral("Use a different alpha map from file"), alpha),
              "FileAlphaRadio");
    loadAlpha_ = Named(new QPushButton(QStringLiteral("......."), alpha), "LoadAlphaButton");
    Explained(loadAlpha_, "Load an alpha map from a file");
    for (QWidget* widget : std::initializer_list<QWidget*>{autoAlpha_, fileAlpha_, loadAlpha_})
        alphaLayout->addWidget(widget);
    layout->addWidget(alpha);

    // clicked fires only on a user click, not on setChecked, so ListBox1Click setting a radio does
    // not re-enter AlphaSourceClick.
    connect(autoAlpha_, &QRadioButton::clicked, this,
            [this] { Guarded([this] { AlphaSourceClick(AutoAlphaMapTag); }); });
    connect(fileAlpha_, &QRadioButton::clicked, this,
            [this] { Guarded([this] { AlphaSourceClick(FileAlphaMapTag); }); });
    connect(loadAlpha_, &QPushButton::clicked, this,
            [this] { Guarded([this] { LoadAlphaClick(); }); });
    return selectedOptions_;
}

QWidget* TfrmExport::BuildGlobalOptions()
{
    auto* panel = Named(new QGroupBox(QStringLiteral("Alpha map global options"), this),
                        "GlobalOptionsPanel");
    auto* layout = new QVBoxLayout(panel);
    useAlphaMaps_ =
        Named(new QCheckBox(QStringLiteral("Use alpha maps (transparent result)"), panel),
              "UseAlphaMapsCheck");
    // These defaults are the ones ResetExport restores: alpha maps on, each format's own map, and
    // black as the transparent color.
    useAlphaMaps_->setChecked(true);
    eachFormat_ = Named(new QRadioButton(QStringLiteral("Use alpha map of each format"), panel),
                        "EachFormatRadio");
    eachFormat_->setChecked(true);
    onlyTransparent_ = Named(new QRadioButton(QStringLiteral("Use only transparent color"), panel),
                             "OnlyTransparentRadio");
    transparentColor_ = Named(new ColorSwatch(panel), "TransparentColor");
    transparentColor_->setColor(Qt::black);
    transparentColor_->setFixedSize(40, 20);
    Explained(transparentColor_, "Choose the transparent color");
    for (QWidget* widget : std::initializer_list<QWidget*>{useAlphaMaps_, eachFormat_,
                                                           onlyTransparent_, transparentColor_})
        layout->addWidget(widget);
    return panel;
}

QWidget* TfrmExport::BuildExport()
{
    auto* panel = Named(new QGroupBox(QStringLiteral("Export"), this), "ExportPanel");
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("Export To:"), panel));
    exportTo_ = Named(new QComboBox(panel), "ExportToList");
    exportTo_->addItems({QStringLiteral("Icon (*.ICO)"), QStringLiteral("Cursor (*.CUR)"),
                         QStringLiteral("Bitmap (*.BMP)")});
    // No format is chosen at start. The signal is connected afterwards, so this does not run
    // ExportToChange. The item order fixes the indices used throughout: 0 icon, 1 cursor, 2
    // bitmap.
    exportTo_->setCurrentIndex(-1);
    exportTo_->setAccessibleName(QStringLiteral("Export To:"));
    layout->addWidget(exportTo_);
    saveAlphaMap_ = Named(new QPushButton(QStringLiteral("Save selected alpha map"), panel),
                          "SaveAlphaMapButton");
    layout->addWidget(saveAlphaMap_);
    layout->addWidget(
        new QLabel(QStringLiteral("(saves only alpha map of\ncurrent resolution )"), panel));
    save_ = Named(new QPushButton(QStringLiteral("Save Icon..."), panel), "SaveButton");
    layout->addWidget(save_);
    saveNote_ = Named(new QLabel(QStringLiteral("(Save Icon/cursor including all\nformats in the "
                                                "list and its alpha\nmaps )"),
                                 panel),
                      "SaveNote");
    layout->addWidget(saveNote_);
    connect(exportTo_, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { ExportToChange(); }); });
    connect(save_, &QPushButton::clicked, this, [this] { Guarded([this] { SaveClick(); }); });
    connect(saveAlphaMap_, &QPushButton::clicked, this,
            [this] { Guarded([this] { SaveAlphaMapClick(); }); });
    return panel;
}

// Reads the global panel at call time. onlyTransparent_ is not read: with the two exclusive
// radios, alphaMapOfEachFormat being false means it is the checked one.
ExportAlphaOptions TfrmExport::AlphaOptions() const
{
    ExportAlphaOptions options;
    options.useAlphaMaps = useAlphaMaps_->isChecked();
    options.alphaMapOfEachFormat = eachFormat_->isChecked();
    options.transparentColor = transparentColor_->color().rgb();
    return options;
}

// Stores the size for the mismatch warning and shows it; for example, 48 and 32 display as "48 x
// 32".
void TfrmExport::SetCurrentResolution(int width, int height)
{
    CurrentWidth = width;
    CurrentHeight = height;
    resolution_->setText(QStringLiteral("%1 x %2").arg(width).arg(height));
}

// Clears the entries and the list, then puts the combo on Icon with its signal blocked and calls
// ExportToChange directly, so the controls update exactly once even when the index was already 0.
// CurrentImage, loadedAlphaMap_ and ProjectPage are kept.
void TfrmExport::ResetExport()
{
    entries_.Clear();
    RefreshList();
    {
        const QSignalBlocker blocker(exportTo_);
        exportTo_->setCurrentIndex(0);
    }
    ExportToChange();
    transparentColor_->setColor(Qt::black);
    useAlphaMaps_->setChecked(true);
    eachFormat_->setChecked(true);
    autoAlpha_->setChecked(true);
    ClearPreviews();
}

void TfrmExport::AddEntry()
{
    // Index 2 (bitmap) or -1 leaves the icon kind as it was.
    if (exportTo_->currentIndex() == 1)
        entries_.Icons().SetKind(ickCursor);
    else if (exportTo_->currentIndex() == 0)
        entries_.Icons().SetKind(ickIcon);
    // The new entry is built from the current picture at DepthChoice, with the global alpha
    // options as they are at this moment.
    entries_.AddEntry(DepthChoice, CurrentImage, CurrentAlphaMap, AlphaOptions());
}

void TfrmExport::RefreshList()
{
    // Blocked so that clearing and refilling does not fire ListBox1Click. Row -1 leaves nothing
    // selected, so the entry actions need a fresh selection afterwards.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (int i = 0; i < entries_.Count(); ++i)
        list_->addItem(EntryListText(entries_.Entry(i)));
    list_->setCurrentRow(-1);
}

void TfrmExport::ApplyAlphaMaps()
{
    entries_.ApplyAlphaMaps(AlphaOptions());
}

int TfrmExport::SelectedEntry() const
{
    // A current row without a selected item counts as no selection, as after RefreshList or a user
    // deselect; -1 is returned then.
    const int row = list_->currentRow();
    if (row < 0 || !list_->item(row) || !list_->item(row)->isSelected())
        return -1;
    return row;
}

void TfrmExport::ShowPreview(QLabel* preview, const QImage& picture)
{
    // A null picture empties the label instead of showing an empty pixmap.
    if (picture.isNull())
        preview->clear();
    else
        preview->setPixmap(QPixmap::fromImage(picture));
}

void TfrmExport::SetPreviewsStretched(bool stretched)
{
    formatPreview_->setScaledContents(stretched);
    alphaPreview_->setScaledContents(stretched);
    // Only the format column gets the caption, though both previews scale their pixmaps into the
    // 128 x 128 label when stretched.
    stretchCaption_->setText(stretched ? StretchedCaption : QString());
}

void TfrmExport::ClearPreviews()
{
    formatPreview_->clear();
    alphaPreview_->clear();
}

void TfrmExport::ShowCurrentPicture()
{
    ShowPreview(formatPreview_, CurrentImage);
    ShowPreview(alphaPreview_, CurrentAlphaMap);
}

void TfrmExport::HandOver(int activePage, QSize projectSize,
                          const std::function<ExportPicture()>& makePicture,
                          std::function<const Project2D*()> sizeSetProject, OtherProjectNo no)
{
    // On the first hand-over, ProjectPage is set and the picture is taken; the same page takes it
    // without asking. Another page asks: Yes resets and adopts the new page, while No keeps the
    // old page and takes the picture only with TakesPicture.
    bool take = true;
    if (ProjectPage == -1) {
        ProjectPage = activePage;
    } else if (ProjectPage != activePage) {
        const DialogAnswer answer = dialogs().message(
            MessageKind::Confirmation,
            QStringLiteral("You are in a different project.Reset export settings?"),
            MessageButtons::YesNo);
        if (answer == DialogAnswer::Yes) {
            ResetExport();
            ProjectPage = activePage;
        }
        // Only No can leave the picture; any other answer takes it for the tab it had.
        take = answer != DialogAnswer::No || no == OtherProjectNo::TakesPicture;
    }
    // Stretching and the resolution below follow projectSize even when the picture is not taken.
    SetPreviewsStretched(Stretches(projectSize));
    if (take) {
        ExportPicture picture = makePicture();
        CurrentImage = std::move(picture.image);
        CurrentAlphaMap = std::move(picture.alphaMap);
        ShowCurrentPicture();
        // sizeSetProject_ is replaced only together with the picture, so "Add size set..." renders
        // from the project of the picture taken; an empty function disables the button.
        sizeSetProject_ = std::move(sizeSetProject);
        addSizeSet_->setEnabled(bool(sizeSetProject_));
    }
    SetCurrentResolution(projectSize.width(), projectSize.height());
    // show and raise bring the hidden or covered dialog forward on every hand-over.
    show();
    raise();
}

void TfrmExport::ListBox1Click()
{
    const int index = SelectedEntry();
    if (index < 0)
        return;
    const TIconCursorImage& entry = entries_.Entry(index);
    (entry.Tag == FileAlphaMapTag ? fileAlpha_ : autoAlpha_)->setChecked(true);
    ShowPreview(formatPreview_, entry.ColorBitmap());
    depthLabel_->setText(DepthLabelText(entry.PixelKind()));
    // With the file source chosen but no file map loaded for this entry, the alpha preview keeps
    // whatever it showed.
    if (fileAlpha_->isChecked()) {
        if (!entries_.FileAlphaMap(index).isNull())
            ShowPreview(alphaPreview_, entries_.FileAlphaMap(index));
    } else {
        ShowPreview(alphaPreview_, entries_.AutoAlphaMap(index));
    }
    // Stretching is judged by the entry's own bitmap size, not by the project size.
    SetPreviewsStretched(Stretches(entry.ColorBitmap().size()));
}

void TfrmExport::AlphaSourceClick(qint32 tag)
{
    const bool fromFile = tag == FileAlphaMapTag;
    // With no entries, the choice only switches the alpha preview between the last loaded file map
    // and the current auto map; nothing is stored.
    if (entries_.Count() == 0) {
        const QImage& map = fromFile ? loadedAlphaMap_ : CurrentAlphaMap;
        alphaPreview_->setScaledContents(Stretches(map.size()));
        ShowPreview(alphaPreview_, map);
        return;
    }
    const int index = SelectedEntry();
    // With entries but no selection, the radio moves but no entry changes.
    if (index < 0)
        return;
    // The tag is stored on the selected entry, so ListBox1Click shows this choice again when the
    // row is selected later.
    entries_.Entry(index).Tag = tag;
    const QImage& map = fromFile ? entries_.FileAlphaMap(index) : entries_.AutoAlphaMap(index);
    // An entry without a file alpha map keeps the preview it had.
    if (!map.isNull())
        ShowPreview(alphaPreview_, map);
}

void TfrmExport::LoadAlphaClick()
{
    const int index = SelectedEntry();
    // With entries, a map can only be loaded for a selected one. With an empty list, the map is
    // only kept in loadedAlphaMap_ for the preview.
    if (entries_.Count() > 0 && index < 0) {
        dialogs().inform(QStringLiteral("Please, select the resolution in the resolution list "
                                        "to which you would like to load the alpha map."));
    } else {
        FileDialogRequest request;
        request.title = QStringLiteral("Open alpha map");
        request.filter = QStringLiteral("Bitmap (*.bmp)|*.BMP|All files (*.*)|*.*");
        const std::optional<FileDialogResult> chosen = dialogs().openFile(request);
        if (chosen && !chosen->fileName.isEmpty()) {
            // A read failure throws before the assignment, so the previously loaded map stays.
            loadedAlphaMap_ = ReadAlphaMapFile(chosen->fileName);
            // Compared with the selected entry's bitmap size, or with the current picture when no
            // entry is selected. A mismatch only warns; the map is still used.
            const QSize expected =
                index >= 0 ? entries_.Entry(index).ColorBitmap().size() : CurrentImage.size();
            // The message quotes the current resolution, whichever size was compared.
            if (loadedAlphaMap_.size() != expected)
                dialogs().inform(MismatchMessage(CurrentWidth, CurrentHeight));
            if (index >= 0)
                entries_.SetFileAlphaMap(index, loadedAlphaMap_);
        }
    }
    // Refreshes the alpha preview from the source now in force, also after the selection notice or
    // a cancelled file dialog.
    if (fileAlpha_->isChecked())
        AlphaSourceClick(FileAlphaMapTag);
}

void TfrmExport::AddClick(ExportDepth depth)
{
    // The chosen depth is remembered, so a later empty-list save adds its entry at the same depth.
    DepthChoice = depth;
    AddEntry();
    RefreshList();
}

void TfrmExport::RemoveClick()
{
    const int index = SelectedEntry();
    // The upper bound covers a list and entries_ out of step; RefreshList runs in either case.
    if (index < 0 || index >= entries_.Count())
        dialogs().inform(QStringLiteral("No item selected in the output resolutions list."));
    else
        entries_.Delete(index);
    RefreshList();
}

void TfrmExport::ClearAllClick()
{
    // The reset happens only when confirm returns true; the entries stay on any other answer.
    if (dialogs().confirm(QStringLiteral("Clear all current settings and formats ? ")))
        ResetExport();
}

// Sets the save caption from the index, and stops after that for -1. Bitmap hides and disables the
// entry controls, since only CurrentImage is saved then. Add size set... only changes visibility,
// because its enabled state belongs to HandOver.
void TfrmExport::ExportToChange()
{
    const int choice = exportTo_->currentIndex();
    if (choice == 0)
        save_->setText(QStringLiteral("Save Icon..."));
    else if (choice == 1)
        save_->setText(QStringLiteral("Save Cursor..."));
    else if (choice == 2)
        save_->setText(QStringLiteral("Save as bitmap..."));
    if (choice < 0)
        return;
    const bool entries = choice != 2;
    for (QWidget* widget : std::initializer_list<QWidget*>{selectedOptions_, outputFormatsLabel_,
                                                           list_, add_, remove_, saveNote_}) {
        widget->setEnabled(entries);
        widget->setVisible(entries);
    }
    addSizeSet_->setVisible(entries);
}

void TfrmExport::SaveClick()
{
    // The global alpha options are pushed into all entries first, so a save reflects the panel as
    // it is now, even for entries added earlier.
    ApplyAlphaMaps();
    switch (exportTo_->currentIndex()) {
    case 0:
        // The kind is set again here because AddEntry and AddSizeSetClick set it only when an
        // entry is added, and the combo may have changed since.
        entries_.Icons().SetKind(ickIcon);
        SaveIconFile();
        break;
    case 1:
        entries_.Icons().SetKind(ickCursor);
        SaveCursorFile();
        break;
    case 2:
        SaveBitmapFile();
        break;
    default:
        break;
    }
}

// When rename returns the typed name, the dialog's own overwrite prompt already covered it.
// Otherwise, an existing renamed file needs a Yes, and a refusal reopens the dialog filled with
// the typed name.
QString TfrmExport::ChooseSaveName(const std::function<QString(const QString&)>& rename)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.promptOverwrite = true;
    for (;;) {
        const std::optional<FileDialogResult> chosen = dialogs().saveFile(request);
        // A cancel or an empty name gives an empty result, which every caller treats as no save.
        if (!chosen || chosen->fileName.isEmpty())
            return {};
        // The dialog asked about the name as typed; the file written may be another one,
        // and that one is not replaced without asking either. No goes back to the dialog.
        const QString written = rename(chosen->fileName);
        if (written == chosen->fileName || !QFileInfo::exists(written) ||
            dialogs().confirm(
                QStringLiteral("The file \"%1\" already exists. Do you want to replace it?")
                    .arg(written)))
            return written;
        request.fileName = chosen->fileName;
    }
}

void TfrmExport::SaveEntries(const std::function<QString(const QString&)>& rename)
{
    if (entries_.Count() == 0) {
        const DialogAnswer answer = dialogs().message(
            MessageKind::Confirmation,
            QStringLiteral("The resolutions list is clear, add current resolution and continue? "),
            MessageButtons::YesNo);
        if (answer == DialogAnswer::No)
            return;
        // Any other answer goes on to the save, where the empty list raises its message.
        if (answer == DialogAnswer::Yes) {
            AddEntry();
            RefreshList();
        }
    }
    // The list may still be empty here when the question was answered neither Yes nor No.
    const QString fileName = ChooseSaveName(rename);
    if (!fileName.isEmpty())
        entries_.Icons().SaveToFile(fileName);
}

void TfrmExport::SaveIconFile()
{
    SaveEntries(IconFileName);
}

void TfrmExport::SaveCursorFile()
{
    SaveEntries(CursorFileName);
}

void TfrmExport::SaveBitmapFile()
{
    // Bitmap export writes only CurrentImage; the entries and their alpha maps take no part.
    const QString fileName = ChooseSaveName(BitmapFileName);
    if (!fileName.isEmpty())
        SaveBitmapPicture(CurrentImage, fileName);
}

void TfrmExport::SaveAlphaMapClick()
{
    // Always an auto alpha map: with one entry, that entry's map whatever is selected; with
    // several, the selected one's; with none, the current picture's.
    QImage map;
    if (entries_.Count() == 0) {
        map = CurrentAlphaMap;
    } else if (entries_.Count() == 1) {
        map = entries_.AutoAlphaMap(0);
    } else {
        const int index = SelectedEntry();
        if (index < 0) {
            dialogs().inform(QStringLiteral(
                "In the resolution list is more than one resolution.Please determine(select) "
                "exactly which one of them you would like to export."));
            return;
        }
        map = entries_.AutoAlphaMap(index);
    }
    const QString fileName = ChooseSaveName(AlphaMapFileName);
    if (!fileName.isEmpty())
        SaveBitmapPicture(map.convertToFormat(QImage::Format_RGB32), fileName);
}

void TfrmExport::AddSizeSetClick()
{
    // The callback can return null once its project is gone; a picture taken without one left
    // sizeSetProject_ empty.
    const Project2D* project = sizeSetProject_ ? sizeSetProject_() : nullptr;
    if (!project) {
        dialogs().inform(QStringLiteral(
            "The 2D project of the current picture is closed. Use \"Export...\" of a 2D project "
            "first."));
        return;
    }
    // The dialog starts from the choice saved last time and runs through the dialog service;
    // OnAccept does the work with the progress it is given.
    TfrmSizeSet sizeSet(LoadSizeSetChoice(SizeSetChoiceFile), this);
    sizeSet.OnAccept = [this, project](const SizeSetChoice& choice,
                                       const SizeSetProgress& progress) {
        // Remembered even when a size is refused below; a choice that cannot be stored is
        // reported but does not stop the export.
        Guarded([&] { SaveSizeSetChoice(SizeSetChoiceFile, choice); });
        // Same kind rule as AddEntry: cursor for 1, icon for 0, unchanged otherwise.
        if (exportTo_->currentIndex() == 1)
            entries_.Icons().SetKind(ickCursor);
        else if (exportTo_->currentIndex() == 0)
            entries_.Icons().SetKind(ickIcon);
        AddSizeSet(entries_, *project, choice.sizes, choice.depth, AlphaOptions(), progress);
        RefreshList();
    };
    dialogs().runDialog(sizeSet);
}
