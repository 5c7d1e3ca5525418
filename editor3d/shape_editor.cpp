/*
 * A tool window that edits the 2D profile of a revolved, extruded or pipe solid and applies the
 * result to the active 3D project. Its state lives in a ShapeEditorModel (model_): the controls
 * forward to it, two ProfileSceneViews draw its structure and preview scenes, and syncTools copies
 * its tool flags back onto the checkable buttons. One window is shared through Shared(), which
 * builds it on demand with a registered builder. PrepareShapeEditor has to run before the views
 * exist: it creates them once, reads mouse and locale preferences and prepares the model for a new
 * solid or an existing object. Profiles are saved to and loaded from text files.
 */
#include "editor3d/shape_editor.h"

#include "editor3d/form3d.h"
#include "editor3d/profile_scene_view.h"
#include "platform/scene3d/scene_document.h"
#include "platform/system/atomic_save.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/system/regular_file.h"
#include "platform/widgets/lazy_icon.h"
#include "platform/widgets/named.h"
#include "platform/widgets/spin_edit.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace orlanda::scene3d;

namespace {

// A QPointer clears itself when its window is deleted, so Shared() builds a new window on its next
// call.
QPointer<TfrmExtrusion> sharedEditor;
std::function<TfrmExtrusion*()> sharedBuilder;

const QString kProfileFilter = QStringLiteral("TXT (*.txt)|*.txt|All Files (*.*)|*.*");

// Any mode other than the three new-solid modes, including the one used to edit an existing
// object, gets the structure editor caption.
QString captionOfMode(int mode)
{
    switch (mode) {
    case ShapeEditorModel::kNewRevolution:
        return QStringLiteral("Orlanda 3D: Revolve Editor");
    case ShapeEditorModel::kNewExtrusion:
        return QStringLiteral("Orlanda 3D: Extrusion Editor");
    case ShapeEditorModel::kNewPipe:
        return QStringLiteral("Orlanda 3D: Pipe Editor");
    default:
        return QStringLiteral("Orlanda 3D: Structure Editor");
    }
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    bool checkable = false)
{
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setCheckable(checkable);
    b->setAccessibleName(caption);
    return b;
}

QToolButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                           const QString& hint)
{
    auto* b = Named(new QToolButton(parent), name);
    b->setIcon(LazyStandardIcon(picture));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

} // namespace

TfrmExtrusion::TfrmExtrusion(ProjectHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host)
{
    setObjectName(QStringLiteral("frmExtrusion"));
    setWindowTitle(QStringLiteral("Orlanda 3D: Shape Editor"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(buildStructureArea(), 0, 0);
    layout->addWidget(buildPreviewArea(), 0, 1);
    layout->addWidget(buildButtonStrip(), 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
    resize(900, 560);
    // The window built most recently becomes the shared one, whether or not the builder made it.
    sharedEditor = this;
}

TfrmExtrusion::~TfrmExtrusion()
{
    // The views draw the model's scenes: they go first.
    delete structureView_;
    delete previewView_;
}

TfrmExtrusion* TfrmExtrusion::Shared()
{
    // The builder is called only when no window is alive; with no builder registered the result
    // can be null.
    if (!sharedEditor && sharedBuilder)
        sharedEditor = sharedBuilder();
    return sharedEditor;
}

void TfrmExtrusion::SetSharedBuilder(std::function<TfrmExtrusion*()> build)
{
    sharedBuilder = std::move(build);
}

QWidget* TfrmExtrusion::buildStructureArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Structure"), area));
    structureLayout_ = layout;

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("Control Points Size: "), area));
    pointsSize_ = Named(new SpinEdit(area), "ControlPointsSize");
    pointsSize_->setAccessibleName(QStringLiteral("Control Points Size"));
    pointsSize_->setDecimals(2);
    pointsSize_->setRange(0, 2);
    pointsSize_->setSingleStep(0.05);
    // The start value is set before the connect below, so it is not sent to the model.
    pointsSize_->setValue(0.5);
    connect(pointsSize_, &SpinEdit::valueChanged, this,
            [this](double value) { model_.SetControlPointsSize(float(value)); });
    sizeRow->addWidget(pointsSize_);
    sizeRow->addStretch();
    layout->addLayout(sizeRow);

    auto* tools = new QHBoxLayout;
    createCP_ = button(area, "CreateCPButton", QStringLiteral("Create CP"), true);
    editPoints_ = button(area, "EditPointsButton", QStringLiteral("Edit Points"), true);
    auto* remove = button(area, "DeletePointButton", QStringLiteral("Delete Point"));
    connect(createCP_, &QAbstractButton::toggled, this, [this](bool on) {
        model_.SetCreatePoints(on);
        // The model decides the final state of both tools; syncTools then shows it, which may
        // differ from the click.
        syncTools();
    });
    connect(editPoints_, &QAbstractButton::toggled, this, [this](bool on) {
        model_.SetEditPoints(on);
        syncTools();
    });
    connect(remove, &QAbstractButton::clicked, this, &TfrmExtrusion::DeletePoint);
    tools->addWidget(createCP_);
    tools->addWidget(editPoints_);
    tools->addWidget(remove);

    auto* direction = Named(new QGroupBox(QStringLiteral("Direction"), area), "DirectionPanel");
    auto* arrowLayout = new QHBoxLayout(direction);
    auto* arrow = new QLabel(direction);
    // The extrusion grows out of the drawing, towards the viewer of the structure view.
    arrow->setPixmap(style()->standardIcon(QStyle::SP_ArrowUp).pixmap(24, 24));
    arrow->setToolTip(QStringLiteral("The extrusion grows towards you"));
    arrowLayout->addWidget(arrow);
    direction_ = direction;
    tools->addWidget(direction);
    tools->addStretch();
    layout->addLayout(tools);
    return area;
}

QWidget* TfrmExtrusion::buildPreviewArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("3D Preview"), area), 0, 0);
    previewLayout_ = layout;
    layout->setRowStretch(1, 1);

    slider_ = Named(new QSlider(Qt::Vertical, area), "ParameterSlider");
    slider_->setRange(0, 360);
    // Where the preview extrusion's height of 0.2 sits; moving it sets the parameter.
    slider_->setValue(50);
    slider_->setAccessibleName(QStringLiteral("Height, radius or stop angle"));
    slider_->setToolTip(QStringLiteral("Height, radius or stop angle"));
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { model_.SetSlider(value); });
    layout->addWidget(slider_, 1, 1);

    auto* commands = new QHBoxLayout;
    auto* frame = button(area, "FrameSelectionButton", QStringLiteral("Frame Selection"));
    frame->setToolTip(QStringLiteral("Aim the camera at the middle of the profile"));
    connect(frame, &QAbstractButton::clicked, this, [this] { model_.FrameProfile(); });
    auto* wire = button(area, "WireframeButton", QStringLiteral("Wireframe Rendering"), true);
    wire->setToolTip(QStringLiteral("Draw the solid as lines"));
    connect(wire, &QAbstractButton::toggled, this, [this](bool on) { model_.SetWireframe(on); });
    auto* cubic = button(area, "CubicButton", QStringLiteral("Cubic Interpolation"), true);
    cubic->setToolTip(QStringLiteral("A smooth curve through the points"));
    connect(cubic, &QAbstractButton::toggled, this,
            [this](bool on) { model_.SetCubicInterpolation(on); });
    commands->addWidget(frame);
    commands->addWidget(wire);
    commands->addWidget(cubic);
    commands->addStretch();
    layout->addLayout(commands, 2, 0, 1, 2);

    help_ = Named(new QLabel(QStringLiteral("Ctrl + LMB - Camera Pan\nAlt + LMB - Camera "
                                            "Rotation\nAlt + RMB - Camera Zoom"),
                             area),
                  "ControlHelp");
    auto* showHelp = button(area, "ShowControlHelp", QStringLiteral("Show control help"), true);
    // Checked from the start to match the help label, which starts visible.
    showHelp->setChecked(true);
    connect(showHelp, &QAbstractButton::toggled, help_, &QWidget::setVisible);
    auto* helpRow = new QHBoxLayout;
    helpRow->addWidget(help_);
    helpRow->addStretch();
    helpRow->addWidget(showHelp, 0, Qt::AlignTop);
    layout->addLayout(helpRow, 3, 0, 1, 2);
    return area;
}

QWidget* TfrmExtrusion::buildButtonStrip()
{
    auto* strip = new QWidget(this);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* save = pictureButton(strip, "SaveProfileButton", QStyle::SP_DialogSaveButton,
                               QStringLiteral("Save Control Points to file..."));
    auto* load = pictureButton(strip, "LoadProfileButton", QStyle::SP_DialogOpenButton,
                               QStringLiteral("Load Control Points From File..."));
    auto* ok = pictureButton(strip, "OKButton", QStyle::SP_DialogOkButton, QStringLiteral("OK"));
    auto* cancel = pictureButton(strip, "CancelButton", QStyle::SP_DialogCancelButton,
                                 QStringLiteral("Cancel"));
    connect(save, &QAbstractButton::clicked, this, [this] { Guarded([this] { SaveProfile(); }); });
    connect(load, &QAbstractButton::clicked, this, [this] { Guarded([this] { LoadProfile(); }); });
    connect(ok, &QAbstractButton::clicked, this, [this] { Guarded([this] { ApplyShape(); }); });
    // Closing runs closeEvent, so Cancel also closes the model.
    connect(cancel, &QAbstractButton::clicked, this, &QWidget::close);
    layout->addWidget(save);
    layout->addWidget(load);
    layout->addStretch();
    layout->addWidget(ok);
    layout->addWidget(cancel);
    return strip;
}

void TfrmExtrusion::ensureViews()
{
    if (structureView_)
        return;
    // The views are made on the first PrepareShapeEditor, not in the constructor; refreshViews
    // checks for that. Each view draws the model's scene through the model's camera.
    structureView_ = Named(new ProfileSceneView(model_.StructureScene(), *model_.StructureCamera(),
                                                QColor(160, 160, 164), this),
                           "StructureView");
    structureView_->onPress = [this](const ProfilePointer& pointer) {
        // Preferences are read again on each press, so a changed pan intensity or locale applies
        // without reopening the window.
        readPreferences();
        // The view's current size goes to the model with each press and move.
        model_.StructurePress(pointer, structureView_->size());
        // A press on the structure view can change the model's tools, so the buttons are brought
        // back in line.
        syncTools();
    };
    structureView_->onMove = [this](const ProfilePointer& pointer) {
        model_.StructureMove(pointer, structureView_->size());
    };
    // Index 1 puts the view below the "Structure" label and above the size row, with stretch 1 so
    // that it takes the spare height.
    structureLayout_->insertWidget(1, structureView_, 1);
    previewView_ =
        Named(new ProfileSceneView(model_.PreviewScene(), *model_.PreviewCamera(), Qt::black, this),
              "PreviewView");
    previewView_->onPress = [this](const ProfilePointer& pointer) {
        readPreferences();
        model_.PreviewPress(pointer);
    };
    previewView_->onMove = [this](const ProfilePointer& pointer) { model_.PreviewMove(pointer); };
    // Row 1 is the stretched row, with the view in column 0 beside the slider.
    previewLayout_->addWidget(previewView_, 1, 0);
}

void TfrmExtrusion::readPreferences()
{
    model_.panIntensity = host_.Preferences().mouseIntensities[ProjectPreferences::CameraPan];
    const QString mark = QLocale().decimalPoint();
    // The current locale's decimal mark, falling back to '.' when it is empty. Example: a locale
    // that writes 0,5 gives ','.
    model_.decimalMark = mark.isEmpty() ? QLatin1Char('.') : mark.front();
}

void TfrmExtrusion::syncTools()
{
    // The blockers keep setChecked from firing toggled, which would write back into the model and
    // call syncTools again.
    const QSignalBlocker blockCreate(createCP_);
    const QSignalBlocker blockEdit(editPoints_);
    createCP_->setChecked(model_.CreatePoints());
    editPoints_->setChecked(model_.EditPoints());
}

void TfrmExtrusion::refreshViews()
{
    // Both views are made together, so checking one of them is enough.
    if (!structureView_)
        return;
    structureView_->update();
    previewView_->update();
}

void TfrmExtrusion::PrepareShapeEditor(int mode, SceneObject* target)
{
    ensureViews();
    readPreferences();
    // When Prepare fails, the views exist but the buttons, direction panel and views keep their
    // earlier state.
    if (!model_.Prepare(mode, target))
        return;
    syncTools();
    // The direction panel is shown only when the mode's solid is an extrusion.
    direction_->setVisible(ShapeEditorModel::SolidOfMode(model_.mode()) == ProfileSolid::Extrusion);
    refreshViews();
}

void TfrmExtrusion::OpenForNewSolid(int mode)
{
    // Modes outside kNewRevolution to kNewPipe are ignored and the window is not shown.
    if (mode < ShapeEditorModel::kNewRevolution || mode > ShapeEditorModel::kNewPipe)
        return;
    PrepareShapeEditor(mode, nullptr);
    // The camera is reset only for a new solid; opening on an object keeps the camera as Prepare
    // left it.
    model_.ResetNewSolidCamera();
    setWindowTitle(captionOfMode(mode));
    show();
    raise();
    activateWindow();
}

bool TfrmExtrusion::OpenOnObject(SceneObject* target)
{
    // An object the model cannot edit is refused, and the window stays as it was.
    if (!ShapeEditorModel::EditModeOf(target))
        return false;
    PrepareShapeEditor(0, target);
    // The caption comes from the mode the model took from the object, since 0 was passed.
    setWindowTitle(captionOfMode(model_.mode()));
    show();
    raise();
    activateWindow();
    return true;
}

void TfrmExtrusion::ApplyShape()
{
    auto* project = qobject_cast<Tform3d*>(host_.ActiveProject());
    SceneDocument* document = project ? &project->Document() : nullptr;
    // A missing or non-3D active project gives a null document, and the model reports No3DProject;
    // any other result closes the window.
    if (model_.ApplyShape(document) == ShapeEditorModel::ApplyResult::No3DProject) {
        dialogs().inform(QStringLiteral("Please select a 3D project."));
        return;
    }
    close();
}

void TfrmExtrusion::DeletePoint()
{
    if (!model_.PickedMarker()) {
        dialogs().inform(QStringLiteral("No point selected."));
        return;
    }
    // Nothing is deleted unless the user confirms.
    if (!dialogs().confirm(QStringLiteral("Delete selected point ?")))
        return;
    model_.DeletePickedPoint();
    refreshViews();
}

void TfrmExtrusion::SaveProfile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save Control Points to file...");
    request.filter = kProfileFilter;
    request.promptOverwrite = true;
    const std::optional<FileDialogResult> chosen = dialogs().saveFile(request);
    // A cancelled dialog or an empty name saves nothing.
    if (!chosen || chosen->fileName.isEmpty())
        return;
    QString path = chosen->fileName;
    // A name without a suffix gets ".txt". Example: "profile" becomes "profile.txt", while
    // "profile.dat" is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    WriteFileAtomically(path, FormatProfileFile(model_.Profile()));
}

void TfrmExtrusion::LoadProfile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Load Control Points From File...");
    request.filter = kProfileFilter;
    const std::optional<FileDialogResult> chosen = dialogs().openFile(request);
    if (!chosen || chosen->fileName.isEmpty())
        return;
    const QString& path = chosen->fileName;
    // The read is capped at kMaxProfileFileBytes; a larger file gets its own message rather than
    // the read error.
    const FileReadResult read = ReadRegularFile(path, kMaxProfileFileBytes);
    if (read.failure) {
        const QString text =
            read.failure->kind == FileReadFailure::Kind::TooLarge
                ? ProfileFileTooLargeMessage()
                : QStringLiteral("Cannot open file \"%1\": %2").arg(path, read.failure->reason);
        dialogs().message(MessageKind::Error, text, MessageButtons::Ok);
        return;
    }
    ProfileFileContent content;
    try {
        // A parse error returns before the model changes, so the current profile stays.
        content = ParseProfileFile(read.bytes);
    } catch (const ProfileFileError& e) {
        dialogs().message(MessageKind::Error, e.message(), MessageButtons::Ok);
        return;
    }
    // The lines that parsed are loaded even when some were skipped; the skipped ones are reported
    // after the views show the new profile.
    model_.LoadProfile(content.lines);
    syncTools();
    refreshViews();
    if (!content.badLines.empty())
        dialogs().message(MessageKind::Warning, SkippedLinesMessage(content.badLines),
                          MessageButtons::Ok);
}

void TfrmExtrusion::closeEvent(QCloseEvent* event)
{
    // The model is closed before the base handler, and the event is not ignored, so the window
    // closes every time.
    model_.Close();
    QWidget::closeEvent(event);
}
