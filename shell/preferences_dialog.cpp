/*
 * Builds a fixed-size preferences dialog with three tabs and keeps the settings in its controls,
 * which the getters read live for the editors. Colours are not read from their widgets: each
 * swatch has a binding in swatches_ holding the value, written by picks and SetControls and read
 * by CurrentSettings and colorOf. Settings go from the file into the controls, from the controls
 * to the project windows and main window through ApplySettingsTo, and back to the file on OK.
 * Close restores the snapshot taken at construction, TakeOver or TakeSnapshot.
 */
#include "shell/preferences_dialog.h"

#include "platform/system/atomic_save.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/system/regular_file.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/spin_edit.h"
#include "projects/undo_history.h"
#include "projects/project_window.h"
#include "shell/project_preferences.h"
#include "shell/taskbar_placement.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Caption and object name for one mouse intensity box. The row at index i drives
// Settings::intensities[i].
struct IntensityRow {
    const char* caption;
    const char* name;
};

// The order must match the Settings::Intensity indices, because buildMousePage and CurrentSettings
// pair rows and values by position.
constexpr IntensityRow intensityRows[Settings::IntensityCount] = {
    {"Move Manipulator mouse intensity : ", "MM_Intensity_ctrl"},
    {"Rotate Manipulator mouse intensity : ", "MR_Intensity_ctrl"},
    {"Scale Manipulator mouse intensity : ", "MS_Intensity_ctrl"},
    {"Camera rotate mouse intensity : ", "CR_Intensity_ctrl"},
    {"Camera Zoom mouse intensity : ", "CZ_Intensity_ctrl"},
    {"Camera translate mouse intensity : ", "CT_Intensity_ctrl"},
    {"Camera Pan mouse intensity : ", "CP_Intensity_ctrl"},
};

// mkpath also succeeds when the folder already exists, so only a real failure throws, as a
// UserError that names the folder.
void ensureFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw UserError(QStringLiteral("Cannot create folder \"%1\".").arg(folder));
}

} // namespace

// All pages are built first, because SetControls and CurrentSettings below need every control and
// swatch binding to exist.
TfrmPref::TfrmPref(PreferencesHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      host_(host)
{
    setObjectName(QStringLiteral("frmPref"));
    setWindowTitle(QStringLiteral("Program Preferences"));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PrefPages"));
    pages_->addTab(buildGeneralPage(), QStringLiteral("General Options"));
    pages_->addTab(buildColorsPage(), QStringLiteral("Colors"));
    pages_->addTab(buildMousePage(), QStringLiteral("Mouse Options"));
    layout->addWidget(pages_);

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    // With autoDefault off on every button, none of them becomes the default, so Enter in a field
    // presses neither OK nor Close.
    help->setAutoDefault(false);
    buttons->addWidget(help);
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmPref::OkClick);
    connect(close, &QPushButton::clicked, this, &TfrmPref::CloseClick);

    // Starts from a default Settings. The file is read only later, through LoadSettings.
    SetControls(Settings{});
    // Treats the default canvas colour as already applied, so EditorPreferences has a value before
    // any apply takes place.
    appliedCanvasExtColor_ = CanvasExtColor().rgb();
    snapshot_ = CurrentSettings();
    // Together with the fixed-size hint, this keeps the dialog at the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TfrmPref::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    auto* title = new QGroupBox(QStringLiteral("Pages Title"), page);
    auto* titleForm = new QFormLayout(title);
    nameFormat_ = new QLineEdit(title);
    nameFormat_->setObjectName(QStringLiteral("NameFormatEdit"));
    titleForm->addRow(QStringLiteral("Default project page name format : "), nameFormat_);
    titleForm->addRow(new QLabel(QStringLiteral("[num] parameter defines the count of opened "
                                                "projects"),
                                 title));
    column->addWidget(title);

    auto* row = new QHBoxLayout;
    auto* optimisation = new QGroupBox(QStringLiteral("3D Optimisation"), page);
    auto* optimisationLayout = new QVBoxLayout(optimisation);
    faceCulling_ = new QCheckBox(QStringLiteral("Face Culling"), optimisation);
    faceCulling_->setObjectName(QStringLiteral("FaceCullingCheck"));
    optimisationLayout->addWidget(faceCulling_);
    row->addWidget(optimisation);
    auto* scene = new QGroupBox(QStringLiteral("2D Scene"), page);
    auto* sceneForm = new QFormLayout(scene);
    sceneForm->addRow(QStringLiteral("Canvas extension color "),
                      addSwatch(QStringLiteral("CanvasExtColorSwatch"), &Settings::canvasExtColor));
    row->addWidget(scene);
    column->addLayout(row);

    auto* position = new QGroupBox(QStringLiteral("Main Window Position"), page);
    auto* positionLayout = new QGridLayout(position);
    saveWindow_ = new QCheckBox(QStringLiteral("Remember position and size"), position);
    saveWindow_->setObjectName(QStringLiteral("SaveWindowCheck"));
    positionLayout->addWidget(saveWindow_, 0, 0, 1, 4);
    static const char* captions[4] = {"Left : ", "Top : ", "Width : ", "Height :"};
    static const char* names[4] = {"WinLeftEdit", "WinTopEdit", "WinWidthEdit", "WinHeightEdit"};
    // Left and Top fill row 1, and Width and Height fill row 2. Each label sits in an even column
    // with its box to the right. For example, i = 3 gives row 1 + 3/2 = 2, label column 2 and box
    // column 3.
    for (int i = 0; i < 4; ++i) {
        position_[i] = makePositionBox(QString::fromLatin1(names[i]));
        positionLayout->addWidget(new QLabel(QString::fromLatin1(captions[i]), position), 1 + i / 2,
                                  (i % 2) * 2);
        positionLayout->addWidget(position_[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    auto* getCurrent = new QPushButton(QStringLiteral("Get Current"), position);
    getCurrent->setObjectName(QStringLiteral("GetCurrentButton"));
    getCurrent->setAutoDefault(false);
    connect(getCurrent, &QPushButton::clicked, this, &TfrmPref::GetCurrentClick);
    positionLayout->addWidget(getCurrent, 3, 3);
    column->addWidget(position);
    // Integer division gives whole megabytes: a cap of 33554432 bytes reads as 32 MB.
    auto* undoNote = new QLabel(QStringLiteral("Undo keeps up to %1 MB of steps per project; "
                                               "beyond that the oldest steps are dropped.")
                                    .arg(kDefaultUndoMemoryCap / (1024 * 1024)),
                                page);
    undoNote->setObjectName(QStringLiteral("UndoMemoryNote"));
    undoNote->setWordWrap(true);
    column->addWidget(undoNote);
    column->addStretch(1);
    return page;
}

QWidget* TfrmPref::buildColorsPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    auto* editor2d = new QGroupBox(QStringLiteral("2D Editor"), page);
    auto* form2d = new QFormLayout(editor2d);
    form2d->addRow(QStringLiteral("Control Points Brush Color : "),
                   addSwatch(QStringLiteral("CpBrushColorSwatch"), &Settings::cpBrushColor));
    form2d->addRow(QStringLiteral("Control Points Border Color : "),
                   addSwatch(QStringLiteral("CpBorderColorSwatch"), &Settings::cpBorderColor));
    form2d->addRow(QStringLiteral("Grid Color : "),
                   addSwatch(QStringLiteral("Grid2dColorSwatch"), &Settings::gridColor2d));
    form2d->addRow(QStringLiteral("Viewport background color A : "),
                   addSwatch(QStringLiteral("VbAColorSwatch"), &Settings::vbA));
    form2d->addRow(QStringLiteral("Viewport background color B : "),
                   addSwatch(QStringLiteral("VbBColorSwatch"), &Settings::vbB));
    row->addWidget(editor2d);
    auto* editor3d = new QGroupBox(QStringLiteral("3D Editor"), page);
    auto* form3d = new QFormLayout(editor3d);
    form3d->addRow(QStringLiteral("Selection Brush Color : "),
                   addSwatch(QStringLiteral("SelBrushColorSwatch"), &Settings::selBrushColor));
    form3d->addRow(QStringLiteral("Selection Edges Color : "),
                   addSwatch(QStringLiteral("SelEdgeColorSwatch"), &Settings::selEdgeColor));
    form3d->addRow(QStringLiteral("Grid Color : "),
                   addSwatch(QStringLiteral("Grid3dColorSwatch"), &Settings::gridColor3d));
    form3d->addRow(QStringLiteral("Grid Bold Lines Color : "),
                   addSwatch(QStringLiteral("GridBoldColorSwatch"), &Settings::gridBold3d));
    row->addWidget(editor3d);
    column->addLayout(row);
    auto* reset = new QPushButton(QStringLiteral("Reset"), page);
    reset->setObjectName(QStringLiteral("ResetColorsButton"));
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &TfrmPref::ResetColorsClick);
    column->addWidget(reset, 0, Qt::AlignRight);
    column->addStretch(1);
    return page;
}

QWidget* TfrmPref::buildMousePage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("3D Editor"), page);
    auto* row = new QHBoxLayout(group);
    auto* form = new QFormLayout;
    for (int i = 0; i < Settings::IntensityCount; ++i) {
        auto* box = new SpinEdit(group);
        box->setObjectName(QString::fromLatin1(intensityRows[i].name));
        // The range is 0 to 10, in steps of 0.1, with one decimal shown.
        box->setRange(0, 10);
        box->setSingleStep(0.1);
        box->setDecimals(1);
        box->setEnterRule(true);
        box->setMinimumWidth(70);
        intensities_[i] = box;
        form->addRow(QString::fromLatin1(intensityRows[i].caption), box);
    }
    row->addLayout(form);
    row->addWidget(new QLabel(QStringLiteral("Higher value =\nless intensity of\nmovement"), group),
                   0, Qt::AlignTop);
    column->addWidget(group);
    column->addStretch(1);
    return page;
}

ColorSwatch* TfrmPref::addSwatch(const QString& name, ColorValue Settings::*field)
{
    auto* swatch = new ColorSwatch(this);
    swatch->setObjectName(name);
    // The binding starts at 0. SetControls gives it its real value.
    swatches_.push_back({swatch, field, 0});
    // The binding is found by its swatch at the time of the pick, and only its value changes. The
    // new colour shows through colorOf at once, but it reaches the file only through OK.
    connect(swatch, &ColorSwatch::colorPicked, this, [this, swatch](const QColor& color) {
        for (SwatchBinding& binding : swatches_) {
            if (binding.swatch == swatch)
                binding.value = ValueFromColor(color);
        }
    });
    return swatch;
}

SpinEdit* TfrmPref::makePositionBox(const QString& name)
{
    auto* box = new SpinEdit(this);
    box->setObjectName(name);
    // Negative values allow window positions left of or above the origin.
    box->setRange(-100000, 100000);
    box->setMinimumWidth(70);
    return box;
}

// Fields that no control covers keep their default Settings value. Colours come from the bindings,
// not from the swatch widgets.
Settings TfrmPref::CurrentSettings() const
{
    Settings s;
    s.projectNameFormat = nameFormat_->text();
    s.faceCulling = faceCulling_->isChecked();
    s.saveWindow = saveWindow_->isChecked();
    s.winLeft = int(position_[0]->value());
    s.winTop = int(position_[1]->value());
    s.winWidth = int(position_[2]->value());
    s.winHeight = int(position_[3]->value());
    for (const SwatchBinding& binding : swatches_)
        s.*binding.field = binding.value;
    for (int i = 0; i < Settings::IntensityCount; ++i)
        s.intensities[i] = intensities_[i]->value();
    return s;
}

void TfrmPref::SetControls(const Settings& s)
{
    nameFormat_->setText(s.projectNameFormat);
    faceCulling_->setChecked(s.faceCulling);
    saveWindow_->setChecked(s.saveWindow);
    position_[0]->setValue(s.winLeft);
    position_[1]->setValue(s.winTop);
    position_[2]->setValue(s.winWidth);
    position_[3]->setValue(s.winHeight);
    for (SwatchBinding& binding : swatches_) {
        // The binding holds the value that CurrentSettings and colorOf read, so it is set directly
        // here and not left to the swatch.
        binding.value = s.*binding.field;
        binding.swatch->setColor(ColorFromValue(binding.value));
    }
    for (int i = 0; i < Settings::IntensityCount; ++i)
        intensities_[i]->setValue(s.intensities[i]);
}

// settings arrives holding the caller's current values. presentRect is used only when no file
// exists yet.
void ReadSettingsFile(Settings& settings, const QRect& presentRect)
{
    const QString path = SettingsFilePath();
    QFile file(path);
    // On first run, the folder is prepared for a later save, with any failure ignored here. The
    // window rect is taken from the present main window, so remembering starts from where the
    // window already is.
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        settings.winLeft = presentRect.left();
        settings.winTop = presentRect.top();
        settings.winWidth = presentRect.width();
        settings.winHeight = presentRect.height();
        return;
    }
    // A pipe as the settings file would block the start before any window appears.
    const FileReadResult read = ReadRegularFile(path, SettingsFileMaxBytes);
    // A file that is too large is reported separately so the message can show the limit. Any other
    // failure shows the path and the reason.
    if (read.failure && read.failure->kind == FileReadFailure::Kind::TooLarge)
        throw UserError(QStringLiteral("The settings file is too large (more than %1 bytes).")
                            .arg(SettingsFileMaxBytes));
    if (read.failure)
        throw UserError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(path, read.failure->reason));
    ParseSettings(read.bytes, settings);
}

void ApplySettingsTo(PreferencesHost& host, const Settings& settings,
                     const ProjectPreferences& preferences)
{
    // Every open project window receives the preferences. The main window moves only when saving
    // its position is turned on.
    for (ProjectWindow* window : host.projectWindows())
        window->ApplyPreferences(preferences);
    if (settings.saveWindow) {
        // Fitted before it becomes a QRect, whose right edge could not hold such a sum.
        host.setMainWindowRect(FitOnScreens(qint64(settings.winLeft), qint64(settings.winTop),
                                            qint64(settings.winWidth), qint64(settings.winHeight),
                                            AvailableScreenAreas()));
    }
}

void TfrmPref::LoadSettings()
{
    // ReadSettingsFile fills in a copy of the current control values rather than a blank Settings.
    Settings settings = CurrentSettings();
    try {
        ReadSettingsFile(settings, host_.mainWindowRect());
    } catch (...) {
        // Whatever was read before the failure still reaches the controls before the error is
        // passed on to the caller.
        SetControls(settings);
        throw;
    }
    SetControls(settings);
}

void TfrmPref::SaveSettings()
{
    const QString path = SettingsFilePath();
    // The folder is created before the write, because it may not exist at save time.
    ensureFolder(QFileInfo(path).absolutePath());
    WriteFileAtomically(path, FormatSettings(CurrentSettings()));
}

void TfrmPref::ApplySettings()
{
    // Set first, so that EditorPreferences below hands the windows the canvas colour chosen now.
    appliedCanvasExtColor_ = CanvasExtColor().rgb();
    ApplySettingsTo(host_, CurrentSettings(), EditorPreferences());
}

void TfrmPref::TakeOver(const Settings& settings, QRgb appliedCanvasExtColor)
{
    SetControls(settings);
    appliedCanvasExtColor_ = appliedCanvasExtColor;
    // The snapshot is taken after the new values are in place, so Close returns to them.
    snapshot_ = CurrentSettings();
}

void TfrmPref::LoadAndApplySettings()
{
    // Apply runs only when loading succeeded. An error from either step goes to Guarded.
    Guarded([this] {
        LoadSettings();
        ApplySettings();
    });
}

ProjectPreferences TfrmPref::EditorPreferences() const
{
    ProjectPreferences preferences = ProjectPreferencesFrom(CurrentSettings());
    // The canvas colour comes from the last applied value, not from the swatch, so a new pick does
    // not reach the project windows until it is applied.
    preferences.canvasColor = QColor::fromRgb(appliedCanvasExtColor_);
    return preferences;
}

void TfrmPref::TakeSnapshot()
{
    snapshot_ = CurrentSettings();
}

void TfrmPref::RestoreSnapshot()
{
    SetControls(snapshot_);
}

QColor TfrmPref::colorOf(ColorValue Settings::*field) const
{
    // Editors ask at every repaint: look the one swatch up instead of reading every control.
    for (const SwatchBinding& binding : swatches_) {
        if (binding.field == field)
            return ColorFromValue(binding.value);
    }
    return {};
}

QString TfrmPref::ProjectNameFormat() const
{
    return nameFormat_->text();
}

QString TfrmPref::ProjectPageName() const
{
    // The format, including its [num] parameter, is filled in from the host's count of open pages.
    return ::ProjectPageName(nameFormat_->text(), host_.openPageCount());
}

bool TfrmPref::FaceCulling() const
{
    return faceCulling_->isChecked();
}

QColor TfrmPref::CanvasExtColor() const
{
    return colorOf(&Settings::canvasExtColor);
}

QColor TfrmPref::CpBrushColor() const
{
    return colorOf(&Settings::cpBrushColor);
}

QColor TfrmPref::CpBorderColor() const
{
    return colorOf(&Settings::cpBorderColor);
}

QColor TfrmPref::GridColor2d() const
{
    return colorOf(&Settings::gridColor2d);
}

QColor TfrmPref::ViewportBackgroundA() const
{
    return colorOf(&Settings::vbA);
}

QColor TfrmPref::ViewportBackgroundB() const
{
    return colorOf(&Settings::vbB);
}

QColor TfrmPref::SelBrushColor() const
{
    return colorOf(&Settings::selBrushColor);
}

QColor TfrmPref::SelEdgeColor() const
{
    return colorOf(&Settings::selEdgeColor);
}

QColor TfrmPref::GridColor3d() const
{
    return colorOf(&Settings::gridColor3d);
}

QColor TfrmPref::GridBoldColor3d() const
{
    return colorOf(&Settings::gridBold3d);
}

double TfrmPref::Intensity(Settings::Intensity which) const
{
    return intensities_.at(which)->value();
}

void TfrmPref::showEvent(QShowEvent* event)
{
    // The dialog opens on the first tab every time it is shown.
    pages_->setCurrentIndex(0);
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        // Centred on the owner's frame. Without a parent, the position is left to Qt.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TfrmPref::GetCurrentClick()
{
    const QRect rect = host_.mainWindowRect();
    position_[0]->setValue(rect.left());
    position_[1]->setValue(rect.top());
    position_[2]->setValue(rect.width());
    position_[3]->setValue(rect.height());
}

void TfrmPref::ResetColorsClick()
{
    // Only the editor colours are reset, and only in the controls. The file changes only on OK.
    if (!dialogs().confirm(QStringLiteral("Are you sure to reset color settings ?")))
        return;
    Settings settings = CurrentSettings();
    settings.resetEditorColors();
    SetControls(settings);
}

void TfrmPref::OkClick()
{
    try {
        // Saving comes before applying, so a failed save applies nothing.
        SaveSettings();
    } catch (...) {
        // The dialog stays open so that nothing typed is lost.
        ShowApplicationError(std::current_exception());
        return;
    }
    ApplySettings();
    accept();
}

void TfrmPref::CloseClick()
{
    // The controls return to the snapshot, undoing edits made since then, including colour picks
    // the getters have already returned.
    RestoreSnapshot();
    reject();
}
