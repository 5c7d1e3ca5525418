/*
 * Builds and drives the "Render Scene" tool window. BuildLayout creates the widgets and wires them
 * to the settings fields (TargetWidth, TargetHeight, Custom, HorizontalScale), and
 * ResetRenderSettings gives them their starting values. The buttons call RenderClick,
 * ShowPreviewClick and ExportClick through Guarded. Every render goes through RenderAt, which gets
 * the document from the ActiveScene callback, calls RenderSceneAt and stores ColorResult and
 * AlphaResult; while previewTarget_ is set, it also draws into that preview. "Export" stays
 * disabled until RenderClick finishes, and ExportClick hands the stored results to the export
 * dialog.
 */
#include "export/render_dialog.h"

#include "export/export_dialog.h"
#include "export/export_picture.h"
#include "platform/scene3d/scene_document.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/named.h"
#include "platform/widgets/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The sizes follow the order of the radio buttons and previews; PreviewFor maps a size back to its
// preview by this order.
constexpr int kFixedSizes[3] = {48, 32, 16};

// Names the new button through Named and uses its caption as its accessible name.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setAccessibleName(caption);
    return b;
}

// A square of size x size in one colour, used for blank previews and as a render's backdrop.
QPixmap filled(int size, const QColor& color)
{
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return pixmap;
}

// The spin edits give doubles, and rounding to nearest turns 399.6 into 400 instead of truncating
// it to 399.
int rounded(double value)
{
    return int(std::nearbyint(value));
}

// Points the dialog's renders at a preview for as long as it lives, so that a render that
// throws does not leave later renders (Send to 2D, Show Preview) drawing into it.
class PreviewTargetScope {
public:
    PreviewTargetScope(QLabel*& target, QLabel* preview) : target_(target), saved_(target)
    {
        target_ = preview;
    }
    ~PreviewTargetScope() { target_ = saved_; }
    PreviewTargetScope(const PreviewTargetScope&) = delete;
    PreviewTargetScope& operator=(const PreviewTargetScope&) = delete;

private:
    // A reference, so the scope writes into the dialog's own pointer and later restores that
    // pointer, not a copy.
    QLabel*& target_;
    QLabel* saved_;
};

} // namespace

TfrmRender::TfrmRender(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TfrmRender"));
    setWindowTitle(QStringLiteral("Render Scene"));
    BuildLayout();
    ResetRenderSettings();
    // "Export" stays off until a render finishes; ShowRenderScene turns it off again each time.
    export_->setEnabled(false);
    // Results exist from the start, empty, so "Export" before any render hands over these.
    ColorResult = QImage(TargetWidth, TargetHeight, QImage::Format_ARGB32);
    // Both results are TargetWidth x TargetHeight, which ResetRenderSettings has just set to 48 x
    // 48.
    ColorResult.fill(Qt::transparent);
    AlphaResult = QImage(TargetWidth, TargetHeight, QImage::Format_ARGB32);
    AlphaResult.fill(Qt::black);
}

TfrmRender::~TfrmRender() = default;

void TfrmRender::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);

    auto* sizeBox = new QGroupBox(QStringLiteral("Resolution"), this);
    auto* sizeGrid = new QGridLayout(sizeBox);
    // The names line up with kFixedSizes by index, so sizes_[i] and previews_[i] both serve
    // kFixedSizes[i].
    const char* radioNames[4] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};
    const char* previewNames[3] = {"Image1", "Image2", "Image3"};
    for (int i = 0; i < 3; ++i) {
        const int size = kFixedSizes[i];
        const QString caption = QStringLiteral("%1x%1").arg(size);
        sizes_[i] = Named(new QRadioButton(caption, sizeBox), radioNames[i]);
        sizes_[i]->setAccessibleName(caption);
        // Size is captured by value, so each button chooses its own fixed size.
        connect(sizes_[i], &QRadioButton::clicked, this, [this, size] { ChooseFixedSize(size); });
        previews_[i] = Named(new QLabel(sizeBox), previewNames[i]);
        // Each preview is exactly its render size, so RenderAt fills a pixmap of the preview's
        // width and the render fits at 1:1.
        previews_[i]->setFixedSize(size, size);
        previews_[i]->setFrameStyle(QFrame::NoFrame);
        previews_[i]->setAccessibleName(QStringLiteral("Preview %1").arg(caption));
        sizeGrid->addWidget(sizes_[i], i, 0);
        sizeGrid->addWidget(previews_[i], i, 1, Qt::AlignLeft);
    }
    sizes_[3] = Named(new QRadioButton(QStringLiteral("Custom"), sizeBox), radioNames[3]);
    sizes_[3]->setAccessibleName(QStringLiteral("Custom"));
    connect(sizes_[3], &QRadioButton::clicked, this, &TfrmRender::ChooseCustom);
    sizeGrid->addWidget(sizes_[3], 3, 0);

    auto* customRow = new QHBoxLayout;
    widthLabel_ = new QLabel(QStringLiteral("Width : "), sizeBox);
    heightLabel_ = new QLabel(QStringLiteral("Height :"), sizeBox);
    width_ = Named(new SpinEdit(sizeBox), "BMSpinEdit1");
    height_ = Named(new SpinEdit(sizeBox), "BMSpinEdit2");
    for (auto [box, label, caption] : {std::tuple{width_, widthLabel_, "Width"},
                                       std::tuple{height_, heightLabel_, "Height"}}) {
        // A custom side ranges from 1 to 1024 pixels in whole steps.
        box->setRange(1, 1024);
        box->setSingleStep(1);
        box->setEnterRule(true);
        box->setAccessibleName(QLatin1String(caption));
        label->setBuddy(box);
        customRow->addWidget(label);
        customRow->addWidget(box);
    }
    // Typing changes the target only while Custom is chosen; with a fixed size the values wait
    // until ChooseCustom reads them.
    connect(width_, &SpinEdit::valueChanged, this, [this](double value) {
        if (Custom)
            TargetWidth = rounded(value);
    });
    connect(height_, &SpinEdit::valueChanged, this, [this](double value) {
        if (Custom)
            TargetHeight = rounded(value);
    });
    sizeGrid->addLayout(customRow, 4, 0, 1, 2);
    showPreview_ = button(sizeBox, "btnShowPreview", QStringLiteral("Show Preview"));
    connect(showPreview_, &QPushButton::clicked, this, [this] { Guarded([&] { ShowPreviewClick(); }); });
    sizeGrid->addWidget(showPreview_, 5, 0, 1, 2);
    layout->addWidget(sizeBox);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QGridLayout(options);
    auto* filterLabel = new QLabel(QStringLiteral("Filter: "), options);
    filter_ = Named(new QComboBox(options), "ComboBox1");
    // Filter() and ResetRenderSettings convert indices and RenderFilter values into each other
    // directly, so this order must match the enum's values.
    for (RenderFilter f : {RenderFilter::Nearest, RenderFilter::Linear, RenderFilter::Draft,
                           RenderFilter::Spline})
        filter_->addItem(RenderFilterName(f));
    filter_->setAccessibleName(QStringLiteral("Filter"));
    filterLabel->setBuddy(filter_);
    optionsLayout->addWidget(filterLabel, 0, 0);
    optionsLayout->addWidget(filter_, 0, 1, 1, 2);
    sceneBackground_ = Named(
        new QCheckBox(QStringLiteral("Set background as scene background"), options), "CheckBox1");
    sceneBackground_->setAccessibleName(sceneBackground_->text());
    optionsLayout->addWidget(sceneBackground_, 1, 0, 1, 3);
    scaleCaption_ = new QLabel(QStringLiteral("Horizontal Scale : "), options);
    scale_ = Named(new QSlider(Qt::Horizontal, options), "TrackBar1");
    // Positions -250..250 become scales -0.25..0.25 in ShowScale, which divides by 1000.
    scale_->setRange(-250, 250);
    scale_->setAccessibleName(QStringLiteral("Horizontal Scale"));
    scaleValue_ = Named(new QLabel(options), "LabelScale");
    // The minimum width fits "-0.25 ", the text at the slider's lower end, so the slider shifts
    // less as the text changes length.
    scaleValue_->setMinimumWidth(scaleValue_->fontMetrics().horizontalAdvance(QStringLiteral("-0.25 ")));
    connect(scale_, &QSlider::valueChanged, this, &TfrmRender::ShowScale);
    optionsLayout->addWidget(scaleCaption_, 2, 0);
    optionsLayout->addWidget(scale_, 2, 1);
    optionsLayout->addWidget(scaleValue_, 2, 2);
    layout->addWidget(options);

    auto* buttons = new QHBoxLayout;
    render_ = button(this, "btnRender", QStringLiteral("Render"));
    export_ = button(this, "btnExport", QStringLiteral("Export"));
    close_ = button(this, "btnClose", QStringLiteral("Close"));
    connect(render_, &QPushButton::clicked, this, [this] { Guarded([&] { RenderClick(); }); });
    connect(export_, &QPushButton::clicked, this, [this] { Guarded([&] { ExportClick(); }); });
    // Close only hides the window, so settings and results remain for the next showing.
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(render_);
    buttons->addWidget(export_);
    buttons->addStretch();
    buttons->addWidget(close_);
    layout->addLayout(buttons);
}

void TfrmRender::ResetRenderSettings()
{
    // Each pixmap is sized from its label's width, which BuildLayout fixed at 48, 32 and 16.
    for (QLabel* preview : previews_)
        preview->setPixmap(filled(preview->width(), Qt::white));
    // setChecked emits no clicked signal, so ChooseFixedSize is called here to apply 48x48.
    sizes_[0]->setChecked(true);
    ChooseFixedSize(48);
    filter_->setCurrentIndex(int(RenderFilter::Linear));
    scale_->setValue(150);
    // Called directly because setValue emits no valueChanged when the slider already sits at 150.
    ShowScale(150);
    // These run after ChooseFixedSize cleared Custom, so the valueChanged handlers leave the
    // target at 48 x 48.
    width_->setValue(400);
    height_->setValue(300);
    sceneBackground_->setChecked(false);
}

void TfrmRender::ChooseFixedSize(int size)
{
    // Fixed sizes are square. The custom controls and "Show Preview" are enabled only in custom
    // mode, and the scale controls only with a fixed size.
    TargetWidth = TargetHeight = size;
    Custom = false;
    for (QWidget* w : {static_cast<QWidget*>(width_), static_cast<QWidget*>(height_),
                       static_cast<QWidget*>(widthLabel_), static_cast<QWidget*>(heightLabel_),
                       static_cast<QWidget*>(showPreview_)})
        w->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(scale_), static_cast<QWidget*>(scaleCaption_),
                       static_cast<QWidget*>(scaleValue_)})
        w->setEnabled(true);
}

void TfrmRender::ChooseCustom()
{
    Custom = true;
    for (QWidget* w : {static_cast<QWidget*>(width_), static_cast<QWidget*>(height_),
                       static_cast<QWidget*>(widthLabel_), static_cast<QWidget*>(heightLabel_),
                       static_cast<QWidget*>(showPreview_)})
        w->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(scale_), static_cast<QWidget*>(scaleCaption_),
                       static_cast<QWidget*>(scaleValue_)})
        w->setEnabled(false);
    // Reads the spin edits again, since their changes were ignored under a fixed size; 399.6 in
    // the width box gives TargetWidth 400.
    TargetWidth = rounded(width_->value());
    TargetHeight = rounded(height_->value());
}

void TfrmRender::ShowScale(int position)
{
    // Position 150 gives 0.15, and 'g' with 7 digits shows it as "0.15" rather than the float's
    // longer double form.
    HorizontalScale = float(position) / 1000.0f;
    scaleValue_->setText(QString::number(double(HorizontalScale), 'g', 7));
}

bool TfrmRender::SceneBackground() const
{
    return sceneBackground_->isChecked();
}

RenderFilter TfrmRender::Filter() const
{
    // currentIndex is -1 when nothing is selected, and that case maps to index 0, the first
    // filter.
    return RenderFilter(std::max(0, filter_->currentIndex()));
}

QLabel* TfrmRender::PreviewFor(int size) const
{
    for (int i = 0; i < 3; ++i) {
        if (kFixedSizes[i] == size)
            return previews_[i];
    }
    // Any other size has no preview, so a scope given the result sets no target.
    return nullptr;
}

void TfrmRender::ShowRenderScene()
{
    // The window is centred on its screen only while it is hidden; a window already shown keeps
    // its place.
    if (!isVisible()) {
        if (const QScreen* screen = this->screen()) {
            adjustSize();
            move(screen->availableGeometry().center() - rect().center());
        }
    }
    show();
    raise();
    // Without an ActivePage callback the page counts as -1.
    const int active = ActivePage ? ActivePage() : -1;
    // The first call binds the settings to the current tab. A later call from another tab asks
    // first, and No keeps both the settings and the old binding.
    if (BoundPage == -1) {
        BoundPage = active;
    } else if (BoundPage != active &&
               dialogs().confirm(
                   QStringLiteral("You are in a different project.Reset render settings?"))) {
        ResetRenderSettings();
        BoundPage = active;
    }
    // Disabled on every call, so results from an earlier render cannot be exported until Render
    // runs again.
    export_->setEnabled(false);
}

bool TfrmRender::RenderAt(int width, int height)
{
    return RenderAt(width, height, SceneBackground());
}

bool TfrmRender::RenderAt(int width, int height, bool sceneBackground)
{
    // Without an ActiveScene callback this counts as no active project.
    const std::optional<RenderSource> source = ActiveScene ? ActiveScene() : std::nullopt;
    if (!source || !source->document) {
        dialogs().inform(QStringLiteral("No 3D project is active."));
        return false;
    }
    // A render never shows the selection look.
    source->document->RestoreSelectionMaterials();
    // This colour is kept in BackgroundColor and also fills the preview pixmap below.
    BackgroundColor = sceneBackground ? source->sceneBackground : QColor(Qt::black);

    SceneRenderSettings settings;
    settings.target = QSize(width, height);
    settings.custom = Custom;
    settings.horizontalScale = HorizontalScale;
    settings.filter = Filter();
    settings.background = BackgroundColor;
    settings.backgroundIsSystemColor = sceneBackground && source->sceneBackgroundIsSystemColor;
    settings.viewerSize = source->viewerSize;
    settings.faceCulling = source->faceCulling;
    SceneRenderResult result = RenderSceneAt(*source->document, settings);
    ColorResult = std::move(result.colour);
    AlphaResult = std::move(result.alpha);

    // The pixmap is the label's square filled with the background, with the render drawn at its
    // top-left, so a smaller render leaves background showing.
    if (previewTarget_) {
        QPixmap picture = filled(previewTarget_->width(), BackgroundColor);
        QPainter painter(&picture);
        painter.drawImage(0, 0, ColorResult);
        painter.end();
        previewTarget_->setPixmap(picture);
    }
    if (source->repaint)
        source->repaint();
    return true;
}

void TfrmRender::RenderClick()
{
    // Only a render that finishes hands over: one failing part-way leaves mixed results.
    export_->setEnabled(false);
    // The selection look is cleared and the viewer repainted even when no render follows below.
    if (const std::optional<RenderSource> source = ActiveScene ? ActiveScene() : std::nullopt;
        source && source->document) {
        source->document->RestoreSelectionMaterials();
        if (source->repaint)
            source->repaint();
    }
    const bool sceneBackground = SceneBackground();
    // Keeps the black render's alpha, because the second render overwrites AlphaResult.
    std::optional<QImage> blackKeyAlpha;
    if (sceneBackground) {
        // The alpha always comes from a render on black, whatever the colours show.
        if (!RenderAt(TargetWidth, TargetHeight, false))
            return;
        blackKeyAlpha = AlphaResult;
    }
    // A fixed size renders at the target, after the black render when the scene background is
    // chosen. In custom mode only that black render runs, and none at all without the scene
    // background; "Export" is then enabled on the stored results.
    if (!Custom) {
        // Only this render draws into a preview, and the scope restores previewTarget_ on return
        // or throw.
        const PreviewTargetScope shown(previewTarget_, PreviewFor(TargetWidth));
        if (!RenderAt(TargetWidth, TargetHeight, sceneBackground))
            return;
    }
    // ColorResult keeps the scene background while AlphaResult comes from the render on black.
    if (blackKeyAlpha)
        AlphaResult = *blackKeyAlpha;
    export_->setEnabled(true);
}

void TfrmRender::ShowPreviewClick()
{
    // Uses the spin edits' current values, not TargetWidth and TargetHeight. The results are
    // replaced, but "Export" is left as it is.
    if (!RenderAt(rounded(width_->value()), rounded(height_->value())))
        return;
    // The window lives on the stack, so it and its children are destroyed when this method
    // returns.
    QDialog window(this);
    window.setObjectName(QStringLiteral("CustomPreviewWindow"));
    window.setWindowTitle(QStringLiteral("Orlanda - Render Custom Resolution Preview"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&window);
    // The label gets no parent here; setWidget makes the scroll area its owner.
    auto* picture = Named(new QLabel, "Image4");
    picture->setPixmap(QPixmap::fromImage(ColorResult));
    picture->setFixedSize(ColorResult.size());
    scroll->setWidget(picture);
    layout->addWidget(scroll);
    // The picture plus the scroll frame on both sides, capped at the available area less 100
    // pixels each way. On a 1920x1040 area, a 1024x1024 render gets a height of 940.
    QSize size = ColorResult.size() + QSize(2 * scroll->frameWidth(), 2 * scroll->frameWidth());
    // Without a screen the window keeps its default size and place.
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size() - QSize(100, 100));
        window.resize(size);
        window.move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    dialogs().runDialog(window);
}

void TfrmRender::ExportClick()
{
    TfrmExport* exportDialog = ExportDialog ? ExportDialog() : nullptr;
    // Without an export dialog the click does nothing.
    if (!exportDialog)
        return;
    // The export takes opaque pictures: columns the render did not reach are black.
    const QImage colour =
        ColorResult.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    // A render is taken whatever the answer to another project's question; only Yes starts
    // the export settings afresh for this tab.
    exportDialog->HandOver(
        ActivePage ? ActivePage() : -1, QSize(TargetWidth, TargetHeight),
        [&] {
            // The callable captures colour by reference, so it stays valid only while ExportClick
            // runs.
            return ExportPicture{colour, AlphaResult.convertToFormat(QImage::Format_ARGB32)};
        },
        {}, OtherProjectNo::TakesPicture);
}
