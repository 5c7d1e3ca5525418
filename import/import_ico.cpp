/*
 * Builds the icon import dialog's widgets and wires them together: loading a file fills the entry
 * list from icons_, and selecting a line or toggling the mask check redraws the preview. The zoom
 * slider sets the preview's scale. Each list line is placed at the same position as its image in
 * icons_, and ShowSelected and InsertClick rely on that when they use the selected line as an item
 * index. InsertClick checks first that the active project is 2D and hides the dialog only once the
 * layer has been added.
 */
#include "import/import_ico.h"

#include "import/import_ico_entries.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/named.h"
#include "projects/project_host.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString ReadErrorText = QStringLiteral("Error reading an icon.");
const QString No2DProjectText = QStringLiteral("No 2D Project actived.");

} // namespace

TfrmImportIco::TfrmImportIco(ProjectHost& host, QWidget* parent) : QDialog(parent), host_(host)
{
    setObjectName(QStringLiteral("frmImportIco"));
    setWindowTitle(QStringLiteral("Import Icon"));
    setModal(false);
    setSizeGripEnabled(true);

    entries_ = Named(new QTreeWidget(this), "EntryList");
    entries_->setColumnCount(2);
    entries_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Format")});
    entries_->setColumnWidth(0, 80);
    entries_->setColumnWidth(1, 100);
    entries_->setRootIsDecorated(false);
    entries_->setSelectionMode(QAbstractItemView::SingleSelection);
    entries_->setAccessibleName(QStringLiteral("Images of the icon file"));

    preview_ = Named(new ImageView(this), "Preview");
    preview_->setMinimumSize(160, 160);
    preview_->setAccessibleName(QStringLiteral("Preview"));

    zoom_ = Named(new QSlider(Qt::Horizontal, this), "ZoomTrackBar");
    // A slider position is a percentage. ZoomChange divides it by 100, so 250 gives a preview
    // scale of 2.5 and the label "250 %", and 0 gives a scale of 0.
    zoom_->setRange(0, 900);
    zoom_->setValue(100);
    zoom_->setAccessibleName(QStringLiteral("Zoom"));
    zoomLabel_ = Named(new QLabel(QStringLiteral("100%"), this), "ZoomLabel");
    // The label is made as wide as its widest text, "900 %", so the zoom row keeps its width as
    // the value changes.
    zoomLabel_->setMinimumWidth(
        zoomLabel_->fontMetrics().horizontalAdvance(QStringLiteral("900 %")));

    displayMask_ = Named(new QCheckBox(QStringLiteral("Display Mask"), this), "DisplayMaskCheck");
    includeAlpha_ = Named(new QCheckBox(QStringLiteral("Insert Including Alpha Channel"), this),
                          "IncludeAlphaCheck");
    load_ = Named(new QPushButton(QStringLiteral("Load Icon..."), this), "LoadIconButton");
    insert_ = Named(new QPushButton(QStringLiteral("Insert"), this), "InsertButton");
    close_ = Named(new QPushButton(QStringLiteral("Close"), this), "CloseButton");

    auto* layout = new QVBoxLayout(this);
    auto* views = new QHBoxLayout;
    views->addWidget(entries_, 1);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(preview_, 1);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoom_, 1);
    zoomRow->addWidget(zoomLabel_);
    previewColumn->addLayout(zoomRow);
    previewColumn->addWidget(displayMask_);
    views->addLayout(previewColumn, 1);
    layout->addLayout(views, 1);
    layout->addWidget(includeAlpha_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load_);
    buttons->addStretch(1);
    buttons->addWidget(insert_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    resize(460, 340);

    // Both a new selection and the mask check go through ShowSelected, so toggling the check
    // redraws the image already selected.
    connect(entries_, &QTreeWidget::itemSelectionChanged, this, &TfrmImportIco::ShowSelected);
    connect(displayMask_, &QCheckBox::toggled, this, &TfrmImportIco::ShowSelected);
    connect(zoom_, &QSlider::valueChanged, this, &TfrmImportIco::ZoomChange);
    connect(load_, &QPushButton::clicked, this, [this] { Guarded([this] { LoadIconClick(); }); });
    connect(insert_, &QPushButton::clicked, this, [this] { Guarded([this] { InsertClick(); }); });
    // Closing only hides the dialog, so the list and icons_ stay as they are for the next showing.
    connect(close_, &QPushButton::clicked, this, &QDialog::hide);
}

TfrmImportIco::~TfrmImportIco() = default;

int TfrmImportIco::LineCount() const
{
    return entries_->topLevelItemCount();
}

// The two columns are joined by ";". For example, "a.ico" and "32x32x256 colors" give
// "a.ico;32x32x256 colors". A line outside the list yields no item, which gives an empty text.
QString TfrmImportIco::LineText(int line) const
{
    const QTreeWidgetItem* item = entries_->topLevelItem(line);
    return item ? item->text(0) + QLatin1Char(';') + item->text(1) : QString();
}

int TfrmImportIco::SelectedLine() const
{
    const QList<QTreeWidgetItem*> selected = entries_->selectedItems();
    // The list allows a single selection only, so the first selected item is the whole selection.
    return selected.isEmpty() ? -1 : entries_->indexOfTopLevelItem(selected.first());
}

const QImage& TfrmImportIco::PreviewPicture() const
{
    return preview_->View().Bitmap();
}

double TfrmImportIco::PreviewScale() const
{
    return preview_->Scale();
}

void TfrmImportIco::ShowDialog()
{
    show();
    raise();
    activateWindow();
}

void TfrmImportIco::LoadIconClick()
{
    // The list is emptied before the file dialog opens, so cancelling also leaves it empty.
    entries_->clear();
    FileDialogRequest request;
    request.title = QStringLiteral("Load Icon");
    request.filter = QStringLiteral("Icons (*.ico)|*.ico|Cursors (*.cur)|*.cur");
    const std::optional<FileDialogResult> chosen = dialogs().openFile(request);
    if (chosen && !chosen->fileName.isEmpty())
        LoadIconFile(chosen->fileName);
}

void TfrmImportIco::LoadIconFile(const QString& fileName)
{
    // Cleared before the read, so a failed read leaves no lines that could refer to images of an
    // earlier file.
    entries_->clear();
    try {
        icons_.LoadFromFile(fileName);
    } catch (...) {
        // Whatever went wrong (header, one damaged entry, the file itself), the file is not
        // offered: a list of only the images that happened to load would mislead.
        dialogs().message(MessageKind::Error, ReadErrorText, MessageButtons::Ok);
        return;
    }
    fileName_ = fileName;
    const QString name = QFileInfo(fileName).fileName();
    // Blocked so that filling the list leaves the preview as it was.
    const QSignalBlocker blocker(entries_);
    // One line per image, in icons_ order. Column 0 holds the file name without its folder and
    // column 1 the image's format text.
    for (int i = 0; i < icons_.Count(); ++i)
        entries_->addTopLevelItem(new QTreeWidgetItem({name, ImportFormatText(icons_.Items(i))}));
    // No line is selected or current afterwards, so the preview keeps its earlier picture until
    // the user picks a line.
    entries_->clearSelection();
    entries_->setCurrentItem(nullptr);
}

void TfrmImportIco::ShowSelected()
{
    const int line = SelectedLine();
    // No selection gives -1. That case, like any line beyond icons_, leaves the preview unchanged.
    if (line < 0 || line >= icons_.Count())
        return;
    const TIconCursorImage& image = icons_.Items(line);
    const QImage& shown = displayMask_->isChecked() ? image.MaskBitmap() : image.ColorBitmap();
    // The view gets an ARGB32 image converted from the colour or mask bitmap, not the bitmap held
    // in icons_.
    preview_->View().SetBitmap(shown.convertToFormat(QImage::Format_ARGB32));
    preview_->Invalidate();
}

void TfrmImportIco::ZoomChange(int position)
{
    // Division by 100.0 keeps fractional scales: position 75 gives 0.75, not 0.
    preview_->SetScale(position / 100.0);
    zoomLabel_->setText(QStringLiteral("%1 %").arg(position));
}

void TfrmImportIco::InsertClick()
{
    ProjectWindow* project = host_.ActiveProject();
    // This check runs before the selection is looked at. Without an active 2D project the user is
    // told so even when no line is selected.
    if (!project || project->kind() != ProjectKind::Project2D) {
        dialogs().message(MessageKind::Information, No2DProjectText, MessageButtons::Ok);
        return;
    }
    const int line = SelectedLine();
    if (line < 0 || line >= icons_.Count())
        return;
    const TIconCursorImage& image = icons_.Items(line);
    // An empty QImage is passed when the alpha check is off, so no map is made from the mask.
    const QImage alphaMap = includeAlpha_->isChecked() ? ImportAlphaMap(image) : QImage();
    // When the project refuses the layer, the dialog stays open with its selection.
    if (!project->AddBitmapLayer(ImportLayerPicture(image), alphaMap, QString()))
        return;
    hide();
}
