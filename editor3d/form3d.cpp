/*
 * Assembles the 3D project window: a side tab widget with the Create, Edit, Material and Scene
 * Tree pages, a strip of command buttons and view toggles, the scene viewer, and a column of mode
 * and axis buttons. The window owns one scene document and a viewport mouse handler built on it,
 * and the viewer, panels and history all work on that document. Edits from the panels, the mouse,
 * the clipboard commands and the shape editor become undo steps through the history's Record. An
 * undo or redo comes back through showRestoredStep, which refreshes every view. Connections to the
 * transform, light and material panels come after the page builders that create them.
 */
#include "editor3d/form3d.h"

#include "editor3d/collapsible_panel.h"
#include "editor3d/light_panel.h"
#include "editor3d/material_page.h"
#include "editor3d/material_preview.h"
#include "editor3d/property_grid.h"
#include "editor3d/scene_history.h"
#include "editor3d/scene_tree_panel.h"
#include "editor3d/scene_viewer.h"
#include "editor3d/shape_editor.h"
#include "editor3d/transform_panel.h"
#include "editor3d/viewport_mouse.h"
#include "platform/scene3d/extruded_text.h"
#include "platform/scene3d/free_form_mesh.h"
#include "platform/scene3d/mesh_import.h"
#include "platform/scene3d/scene_document.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/flow_layout.h"
#include "platform/widgets/spin_edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace orlanda::scene3d;

// The clipboard format for copied scene objects; paste reads only data offered under this type and
// ignores any other clipboard content.
const QString Tform3d::kObjectMimeType = QStringLiteral("application/x-orlanda3d-object");

namespace {

// One button of the Objects grid: its object name, the primitive kind it adds, its caption and its
// tip. The kind is negative for the four buttons that open the shape editor or the mesh import
// instead.
struct ObjectButton {
    const char* name;
    int kind; // -1: not a primitive
    const char* caption;
    const char* tip;
};

// The "Objects" panel, row by row.
constexpr ObjectButton kObjectButtons[16] = {
    {"AdvGlowButton1", kSpherePrimitive, "Sphere", "Add a sphere"},
    {"AdvGlowButton2", kCubePrimitive, "Cube", "Add a cube"},
    {"AdvGlowButton3", kConePrimitive, "Cone", "Add a cone"},
    {"AdvGlowButton4", kCylinderPrimitive, "Cylinder", "Add a cylinder"},
    {"AdvGlowButton5", kDiskPrimitive, "Disk", "Add a disk"},
    {"AdvGlowButton6", kDodecahedronPrimitive, "Dodeca", "Add a dodecahedron"},
    {"AdvGlowButton7", -1, "Extrude", "Create an extruded shape"},
    {"AdvGlowButton8", kPlanePrimitive, "Plane", "Add a plane"},
    {"AdvGlowButton9", kTubePrimitive, "Tube", "Add a tube"},
    {"AdvGlowButton10", kTorusPrimitive, "Torus", "Add a torus"},
    {"AdvGlowButton11", kArrowPrimitive, "Arrow", "Add an arrow"},
    {"AdvGlowButton12", kTeapotPrimitive, "Teapot", "Add a teapot"},
    {"AdvGlowButton13", kTextPrimitive, "Text", "Add a 3D text"},
    {"AdvGlowButton14", -1, "Pipe", "Create a pipe"},
    {"AdvGlowButton15", -1, "Import", "Import a mesh file"},
    {"AdvGlowButton16", -1, "Revolve", "Create a revolved shape"},
};

// Caption and tip of one mode button; its position in kModeButtons is cast directly to the
// ViewportMouse::Mode it selects, index 0 being Select.
struct ModeButton {
    const char* caption;
    const char* tip;
};

// Reordering these entries changes which mode each button selects, because chooseMode uses the
// index as the mode value.
constexpr ModeButton kModeButtons[8] = {
    {"Select", "Select objects"},
    {"Move", "Move the selected objects"},
    {"Rotate", "Rotate the selected objects"},
    {"Scale", "Scale the selected objects"},
    {"Orbit", "Orbit the camera"},
    {"Zoom", "Zoom the camera"},
    {"Translate", "Translate the camera"},
    {"Pan", "Pan the camera"},
};

// The minimum width is the larger of 52 pixels and the caption's advance plus 16, so a caption 60
// pixels wide gives a 76-pixel button; the minimum height is 36.
QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& caption,
                           const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // Wide enough for the caption where the fonts here are larger ("Translate").
    button->setMinimumSize(std::max(52, button->fontMetrics().horizontalAdvance(caption) + 16), 36);
    return button;
}

// Copies the four 3D colour preferences into the document's colour set; used when the document is
// built and again whenever the scene settings are applied.
SceneColors sceneColorsOf(const ProjectPreferences& preferences)
{
    SceneColors colors;
    colors.grid = preferences.gridColor3d;
    colors.gridBold = preferences.gridBoldColor3d;
    colors.selectionBrush = preferences.selBrushColor;
    colors.selectionEdges = preferences.selEdgeColor;
    return colors;
}

// The clipboard takes ownership of the new QMimeData, and the bytes are offered only under
// kObjectMimeType.
void putObjectOnClipboard(const QByteArray& stream)
{
    auto* data = new QMimeData;
    data->setData(Tform3d::kObjectMimeType, stream);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

Tform3d::Tform3d(ProjectHost& host, QWidget* parent)
    : ProjectWindow(parent), host_(host),
      document_(std::make_unique<SceneDocument>(sceneColorsOf(host.Preferences()))),
      mouse_(std::make_unique<ViewportMouse>(*document_))
{
    setObjectName(QStringLiteral("Tform3d"));
    // The history works on the same document; its restored callback refreshes every view after an
    // undo or redo.
    history_ = new SceneHistory(*document_, this);
    history_->restored = [this] { showRestoredStep(); };
    const ProjectPreferences preferences = host_.Preferences();
    mouse_->setIntensities(preferences.mouseIntensities);

    actDelObject = new QAction(QStringLiteral("Delete Object"), this);
    actDelObject->setObjectName(QStringLiteral("actDelObject"));
    // Delete and Ctrl+D are the main window's hot keys, which run these two actions of the
    // active 3D project; a second shortcut here would make the key ambiguous.
    connect(actDelObject, &QAction::triggered, this, &Tform3d::DeleteCommand);
    actDupli = new QAction(QStringLiteral("Duplicate"), this);
    actDupli->setObjectName(QStringLiteral("actDupli"));
    connect(actDupli, &QAction::triggered, this, &Tform3d::DuplicateCommand);
    actRefreshScn = new QAction(QStringLiteral("Refresh Scene"), this);
    actRefreshScn->setObjectName(QStringLiteral("actRefreshScn"));
    connect(actRefreshScn, &QAction::triggered, this, &Tform3d::RefreshScene);
    actRefreshTexture = new QAction(QStringLiteral("Refresh Textures"), this);
    actRefreshTexture->setObjectName(QStringLiteral("actRefreshTexture"));
    connect(actRefreshTexture, &QAction::triggered, this, &Tform3d::RefreshTextures);
    actRenderPrew = new QAction(QStringLiteral("Render Scene"), this);
    actRenderPrew->setObjectName(QStringLiteral("actRenderPrew"));
    connect(actRenderPrew, &QAction::triggered, this, &Tform3d::RenderRequested);
    actSendTo2d = new QAction(QStringLiteral("Send scene to 2D..."), this);
    actSendTo2d->setObjectName(QStringLiteral("actSendTo2d"));
    actSendTo2d->setToolTip(QStringLiteral("Send current scene to advanced 2D Editor..."));
    connect(actSendTo2d, &QAction::triggered, this, &Tform3d::SendRequested);
    // Adding the actions to the window makes it their owner. They must exist before
    // buildCommandStrip runs below, because that method puts each one on a tool button.
    addActions({actDelObject, actDupli, actRefreshScn, actRefreshTexture, actRenderPrew,
                actSendTo2d});

    // Created before the pages and the command strip, since the material page's connection uses it
    // and the strip reads its background.
    scn_ = new SceneViewer(*document_, *mouse_, this);
    connect(scn_, &SceneViewer::statusText, this,
            [this](const QString& text) { host_.ShowStatusText(text); });
    // A click in the view rebuilds the inspector for whatever object is now primary.
    connect(scn_, &SceneViewer::clicked, this, &Tform3d::BuildInspector);

    sidePages_ = new QTabWidget(this);
    sidePages_->setObjectName(QStringLiteral("SidePages"));
    sidePages_->addTab(buildCreatePage(), QStringLiteral("Create"));
    sidePages_->addTab(buildEditPage(), QStringLiteral("Edit"));
    materialPage_ = new MaterialPage(*document_, this);
    materialPage_->texturesChanged = [this] { scn_->RefreshTextures(); };
    connect(materialPage_, &MaterialPage::objectsChanged, scn_, qOverload<>(&QWidget::update));
    sidePages_->addTab(materialPage_, QStringLiteral("Material"));
    treePanel_ = new SceneTreePanel(*document_, this);
    sidePages_->addTab(treePanel_, QStringLiteral("Scene Tree"));
    sidePages_->setFixedWidth(290);
    // Switching tabs refreshes the page just shown; see pageChanged.
    connect(sidePages_, &QTabWidget::currentChanged, this, &Tform3d::pageChanged);
    connect(treePanel_, &SceneTreePanel::selectionChanged, this, &Tform3d::afterSelectionChange);
    connect(treePanel_, &SceneTreePanel::cutRequested, this, &Tform3d::CutObject);
    connect(treePanel_, &SceneTreePanel::copyRequested, this, &Tform3d::CopyObject);
    connect(treePanel_, &SceneTreePanel::pasteRequested, this, &Tform3d::ReadClipboardObject);
    // A delete from the tree goes through DeleteCommand's confirmation and then rebuilds the tree,
    // which DeleteCommand itself does not do.
    connect(treePanel_, &SceneTreePanel::deleteRequested, this, [this] {
        DeleteCommand();
        RebuildSceneTree();
    });

    // Side pages on the left; on the right, the command strip above the viewer and the mode
    // column, with the viewer taking the spare space.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(sidePages_);
    auto* right = new QVBoxLayout;
    right->addWidget(buildCommandStrip());
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(scn_, 1);
    viewRow->addWidget(buildModeStrip());
    right->addLayout(viewRow, 1);
    layout->addLayout(right, 1);

    // The mouse handler reports through callbacks: a drag refreshes the transform panel, a chosen
    // selection is noted in the history, and a finished drag becomes a step with the name the
    // handler passes.
    mouse_->refreshTransformPanel = [this] { RefreshTransformPanel(); };
    mouse_->selectionChosen = [this] { history_->NoteSelection(); };
    mouse_->dragFinished = [this](const QString& step) { history_->Record(step); };
    // Transform and material edits pass a merge key, so consecutive edits sharing a key can become
    // one step; light and tree edits are recorded without one.
    const auto record = [this](const QString& step, const QString& mergeKey) {
        history_->Record(step, mergeKey);
    };
    // These connections need transformPanel_, materialPage_ and lightPanel_, which the page
    // builders above have already created.
    connect(transformPanel_, &TransformPanel::edited, this, record);
    connect(materialPage_, &MaterialPage::edited, this, record);
    connect(lightPanel_, &LightPanel::edited, this,
            [this](const QString& step) { history_->Record(step); });
    connect(treePanel_, &SceneTreePanel::structureEdited, this,
            [this](const QString& step) { history_->Record(step); });
    connect(transformPanel_, &TransformPanel::changed, scn_, qOverload<>(&QWidget::update));

    // Window creation in its order: Select with the axes X and Z, the camera's focal length,
    // the Create page with the panel style, an empty selection, the preferences.
    modeButtons_[0]->setChecked(true);
    axisButtons_[0]->setChecked(true);
    axisButtons_[1]->setChecked(false);
    axisButtons_[2]->setChecked(true);
    sidePages_->setCurrentIndex(0);
    ApplyPanelStyle();
    setProjectFileName(QString());
    ApplySceneSettings(preferences);
    FillMaterialList();
    history_->Reset(); // a new project starts with nothing to undo
}

// Clears the callbacks into this window first, so nothing the history or mouse handler does while
// the remaining members are destroyed calls back into it.
Tform3d::~Tform3d()
{
    mouse_->refreshTransformPanel = nullptr;
    mouse_->selectionChosen = nullptr;
    mouse_->dragFinished = nullptr;
    history_->restored = nullptr;
    // The viewer reaches document and mouse while it goes: let it go first.
    delete scn_;
    scn_ = nullptr;
}

// Lays out the sixteen object buttons in a 4-by-4 grid, button i at row i/4 and column i%4. For
// example, index 9, Torus, lands at row 2, column 1. The transform panel goes below the grid.
QWidget* Tform3d::buildCreatePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("CreatePage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* objects = new CollapsiblePanel(QStringLiteral("Objects"), page);
    objects->setObjectName(QStringLiteral("ObjectsPanel"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 16; ++i) {
        const ObjectButton& spec = kObjectButtons[i];
        QToolButton* button = pictureButton(page, QLatin1String(spec.name),
                                            QLatin1String(spec.caption), QLatin1String(spec.tip));
        grid->addWidget(button, i / 4, i % 4);
        // Primitive kinds add an object directly. The others are told apart by name: button 15
        // imports a mesh, while 7, 14 and 16 open the shared shape editor for a new extrusion,
        // pipe or revolution.
        if (spec.kind >= 0) {
            const int kind = spec.kind;
            connect(button, &QToolButton::clicked, this, [this, kind] { AddPrimitive(kind); });
        } else if (QLatin1String(spec.name) == QLatin1String("AdvGlowButton15")) {
            connect(button, &QToolButton::clicked, this, &Tform3d::askForMeshFile);
        } else {
            const int mode = QLatin1String(spec.name) == QLatin1String("AdvGlowButton7")
                                 ? ShapeEditorModel::kNewExtrusion
                             : QLatin1String(spec.name) == QLatin1String("AdvGlowButton14")
                                 ? ShapeEditorModel::kNewPipe
                                 : ShapeEditorModel::kNewRevolution;
            connect(button, &QToolButton::clicked, this, [this, mode] {
                // When Shared gives null, the click does nothing. The editor is watched before it
                // opens, so its close is recorded as a step.
                if (TfrmExtrusion* editor = TfrmExtrusion::Shared()) {
                    watchShapeEditor(editor);
                    editor->OpenForNewSolid(mode);
                }
            });
        }
    }
    objects->body()->addLayout(grid);
    layout->addWidget(objects);
    // Created here so it sits on the Create page; the constructor's connections to it run only
    // after this method returns.
    transformPanel_ = new TransformPanel(*document_, page);
    layout->addWidget(transformPanel_);
    layout->addStretch();
    return page;
}

// Selection Properties holds the light panel and, whenever BuildInspector makes one, the object
// inspector below it; this panel takes the page's spare height.
QWidget* Tform3d::buildEditPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("EditPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    selectionProperties_ = new CollapsiblePanel(QStringLiteral("Selection Properties"), page);
    selectionProperties_->setObjectName(QStringLiteral("SelectionProperties"));
    selectionProperties_->setMinimumHeight(260);
    lightPanel_ = new LightPanel(*document_, selectionProperties_->bodyWidget());
    selectionProperties_->body()->addWidget(lightPanel_);
    // Choosing a light rebuilds the inspector, which also calls ShowLightPanel again.
    connect(lightPanel_, &LightPanel::lightChosen, this, &Tform3d::BuildInspector);
    layout->addWidget(selectionProperties_, 1);

    auto* light = new CollapsiblePanel(QStringLiteral("Light"), page);
    auto* showLight = new QPushButton(QStringLiteral("Show Light Properties"), page);
    showLight->setObjectName(QStringLiteral("ShowLightProperties"));
    connect(showLight, &QPushButton::clicked, lightPanel_, &LightPanel::ShowLightMenu);
    light->body()->addWidget(showLight);
    layout->addWidget(light);

    auto* camera = new CollapsiblePanel(QStringLiteral("Camera"), page);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Focal Length : "), page));
    focalLength_ = new SpinEdit(page);
    focalLength_->setObjectName(QStringLiteral("FocalLengthEdit"));
    focalLength_->setAccessibleName(QStringLiteral("Focal Length"));
    focalLength_->setRange(0, 200);
    focalLength_->setSingleStep(1);
    focalLength_->setTypingAllowed(false);
    focalLength_->setEnterRule(true);
    // Starts from the camera's value when a camera exists; with no camera, later edits are
    // ignored.
    if (Camera* cam = document_->camera())
        focalLength_->setValue(cam->focalLength());
    connect(focalLength_, &SpinEdit::valueChanged, this, [this](double value) {
        if (Camera* cam = document_->camera())
            cam->setFocalLength(float(value));
    });
    row->addWidget(focalLength_);
    camera->body()->addLayout(row);
    layout->addWidget(camera);

    auto* structure = new CollapsiblePanel(QStringLiteral("Object Structure"), page);
    auto* edit = new QPushButton(QStringLiteral("Edit Structure"), page);
    // Light carriers have nothing to edit. Shapes the editor knows open in it and are recorded
    // when it closes. Extruded text opens the font dialog and records a step only when a font is
    // chosen. Any other object does nothing.
    connect(edit, &QPushButton::clicked, this, [this] {
        SceneObject* primary = document_->Primary();
        if (!primary || SceneDocument::IsLightCarrier(primary))
            return;
        if (ShapeEditorModel::EditModeOf(primary)) {
            if (TfrmExtrusion* editor = TfrmExtrusion::Shared()) {
                watchShapeEditor(editor);
                editor->OpenOnObject(primary);
            }
        } else if (auto* text = qobject_cast<ExtrudedText*>(primary)) {
            if (std::optional<QFont> font = dialogs().chooseFont(text->font())) {
                text->setFont(*font);
                history_->Record(QStringLiteral("Change Font"));
            }
        }
    });
    structure->body()->addWidget(edit);
    layout->addWidget(structure);
    return page;
}

QWidget* Tform3d::buildCommandStrip()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("CommandStrip"));
    // Wraps onto a second row in a narrow window instead of squeezing the captions.
    auto* layout = new FlowLayout(strip);
    layout->setContentsMargins(2, 2, 2, 2);
    // Each action gets a tool button named after it; with setDefaultAction the button's text, tip
    // and enabled state follow the action.
    for (QAction* action :
         {actRefreshScn, actRefreshTexture, actDelObject, actDupli, actRenderPrew, actSendTo2d}) {
        auto* button = new QToolButton(strip);
        button->setDefaultAction(action);
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        button->setAccessibleName(action->text());
        layout->addWidget(button);
    }
    // Both boxes start checked, and a toggle changes the visibility of the document's axes or grid
    // object only when that object exists.
    auto* axes = new QCheckBox(QStringLiteral("Show Axes"), strip);
    axes->setChecked(true);
    connect(axes, &QCheckBox::toggled, this, [this](bool on) {
        if (SceneObject* a = document_->axes())
            a->setVisible(on);
    });
    auto* grid = new QCheckBox(QStringLiteral("Display Grid"), strip);
    grid->setChecked(true);
    connect(grid, &QCheckBox::toggled, this, [this](bool on) {
        if (SceneObject* g = document_->grid())
            g->setVisible(on);
    });
    layout->addWidget(axes);
    layout->addWidget(grid);
    layout->addWidget(new QLabel(QStringLiteral("Background"), strip));
    auto* background = new ColorSwatch(strip);
    background->setObjectName(QStringLiteral("BackgroundColor"));
    background->setAccessibleName(QStringLiteral("Background"));
    background->setToolTip(QStringLiteral("Background"));
    // The swatch starts from the viewer's current background, and a picked colour goes straight to
    // the viewer.
    background->setColor(scn_->background());
    connect(background, &ColorSwatch::colorPicked, scn_, &SceneViewer::setBackground);
    layout->addWidget(background);
    auto* antialiasing = new QComboBox(strip);
    antialiasing->setObjectName(QStringLiteral("AntialiasingList"));
    antialiasing->setAccessibleName(QStringLiteral("Antialiasing"));
    antialiasing->setToolTip(QStringLiteral("Antialiasing"));
    antialiasing->addItems({QStringLiteral("2x"), QStringLiteral("2xHQ"), QStringLiteral("4x"),
                            QStringLiteral("4xHQ"), QStringLiteral("Default"),
                            QStringLiteral("None")});
    // Default is preselected; textActivated fires only on a user's choice, so this line does not
    // call ChooseAntialiasing.
    antialiasing->setCurrentText(QStringLiteral("Default"));
    connect(antialiasing, &QComboBox::textActivated, this, &Tform3d::ChooseAntialiasing);
    layout->addWidget(antialiasing);
    return strip;
}

// Eight checkable mode buttons named AdvGlowButton28 to 35, then three axis buttons named 36 to
// 38, each axis button writing its state to the mouse handler's matching flag.
QWidget* Tform3d::buildModeStrip()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("ModeStrip"));
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < 8; ++i) {
        QToolButton* button = pictureButton(strip, QStringLiteral("AdvGlowButton%1").arg(28 + i),
                                            QLatin1String(kModeButtons[i].caption),
                                            QLatin1String(kModeButtons[i].tip));
        // Connected to clicked rather than toggled, so the setChecked calls in chooseMode do not
        // call chooseMode again.
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this,
                [this, i](bool checked) { chooseMode(i, checked); });
        modeButtons_[size_t(i)] = button;
        layout->addWidget(button);
    }
    layout->addSpacing(8);
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        QToolButton* button = pictureButton(strip, QStringLiteral("AdvGlowButton%1").arg(36 + i),
                                            QLatin1String(axes[i]), QLatin1String(axes[i]));
        button->setToolTip(QStringLiteral("Constrain manipulators to %1").arg(axes[i]));
        button->setCheckable(true);
        // Unlike clicked, toggled also fires for the constructor's setChecked calls that change a
        // button's state, which is how the initial X and Z flags reach the mouse handler.
        connect(button, &QToolButton::toggled, this, [this, i](bool on) {
            (i == 0 ? mouse_->axisX : i == 1 ? mouse_->axisY : mouse_->axisZ) = on;
        });
        axisButtons_[size_t(i)] = button;
        layout->addWidget(button);
    }
    layout->addStretch();
    return strip;
}

void Tform3d::chooseMode(int index, bool checked)
{
    // Exactly one mode is down; releasing the one that was down leaves Select down.
    for (int i = 0; i < 8; ++i) {
        if (i != index)
            modeButtons_[size_t(i)]->setChecked(false);
    }
    if (!checked)
        modeButtons_[0]->setChecked(true);
    // Example: clicking Rotate (index 2) down gives mode 2. Clicking it again while down unchecks
    // it, so Select is checked and the mode becomes 0.
    const int down = checked ? index : 0;
    mouse_->mode = ViewportMouse::Mode(down);
}

ObjectInspector* Tform3d::Inspector() const
{
    return inspector_;
}

// A step is recorded only when the document made an object; the view repaints either way, and the
// caller gets the new object or null.
SceneObject* Tform3d::AddPrimitive(int kind)
{
    SceneObject* added = document_->AddPrimitive(kind);
    if (added)
        history_->Record(QStringLiteral("Add ") + added->name());
    scn_->update();
    return added;
}

SceneObject* Tform3d::FindObjectByName(const QString& name) const
{
    return document_->FindObjectByName(name);
}

void Tform3d::HighlightSelection()
{
    document_->HighlightSelection();
}

void Tform3d::RestoreSelectionMaterials()
{
    document_->RestoreSelectionMaterials();
}

void Tform3d::SelectAllTopLevel()
{
    document_->SelectAllTopLevel();
}

void Tform3d::RefreshTransformPanel()
{
    transformPanel_->RefreshTransformPanel();
}

void Tform3d::ApplyTransformPanel()
{
    transformPanel_->ApplyTransformPanel();
}

// Deletes the old inspector and calls ShowLightPanel. A new inspector is then made only for a
// primary object that is neither internal nor a light carrier; otherwise the method returns with
// no inspector built.
void Tform3d::BuildInspector()
{
    history_->NoteSelection();
    delete inspector_;
    ShowLightPanel();
    SceneObject* primary = document_->Primary();
    if (!primary || document_->IsInternalObject(primary) || SceneDocument::IsLightCarrier(primary))
        return;
    inspector_ = new ObjectInspector(primary, selectionProperties_->bodyWidget());
    selectionProperties_->body()->addWidget(inspector_);
    connect(inspector_, &ObjectInspector::propertyEdited, scn_, qOverload<>(&QWidget::update));
    // Consecutive edits of one property of one object are one step.
    connect(inspector_, &ObjectInspector::propertyEdited, this,
            [this, name = primary->name()](const QString& property) {
                history_->Record(QStringLiteral("Edit ") + property,
                                 QStringLiteral("property/%1/%2").arg(name, property));
            });
}

void Tform3d::RebuildSceneTree()
{
    treePanel_->RebuildSceneTree();
}

void Tform3d::FillMaterialList()
{
    materialPage_->FillMaterialList();
}

void Tform3d::ShowLightPanel()
{
    lightPanel_->ShowLightPanel();
}

// Asks first, since reloading textures can take a while; declining leaves the textures as they
// are.
void Tform3d::RefreshTextures()
{
    if (!dialogs().confirm(QStringLiteral(
            "Are you sure to refresh scene textures?This action can take a few seconds.")))
        return;
    scn_->RefreshTextures();
}

void Tform3d::ChooseAntialiasing(const QString& entry)
{
    // "2x" and "4x" (with their HQ forms) choose their sample counts, "Default" the
    // viewer's 4x and "None" none.
    int samples = 4;
    if (entry.startsWith(QLatin1String("2x")))
        samples = 2;
    else if (entry == QLatin1String("None"))
        samples = 0;
    // Example: 4xHQ keeps 4 and 2xHQ gives 2; RefreshScene then re-creates the drawing surface.
    scn_->setAntialiasing(samples);
    RefreshScene();
}

// Shared by the constructor and ApplyPreferences. Mouse intensities are not set here; the
// constructor and ApplyPreferences set them separately.
void Tform3d::ApplySceneSettings(const ProjectPreferences& preferences)
{
    scn_->setFaceCulling(preferences.faceCulling);
    document_->ApplyColors(sceneColorsOf(preferences));
    scn_->update();
}

void Tform3d::ApplyPreferences(const ProjectPreferences& preferences)
{
    mouse_->setIntensities(preferences.mouseIntensities);
    ApplySceneSettings(preferences);
}

// findChildren searches all descendants, so every collapsible panel on every page gets a black
// collapse button.
void Tform3d::ApplyPanelStyle()
{
    for (CollapsiblePanel* panel : findChildren<CollapsiblePanel*>())
        panel->styleButton(Qt::black);
}

void Tform3d::askForMeshFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Import Mesh");
    request.filter =
        QStringLiteral("Mesh files|*.") + meshFileExtensions().join(QStringLiteral(" *."));
    const std::optional<FileDialogResult> chosen = dialogs().openFile(request);
    if (chosen && !chosen->fileName.isEmpty())
        ImportMesh(chosen->fileName);
}

// The object is added before the file is read; if the document returns no mesh object, the method
// returns without recording a step.
void Tform3d::ImportMesh(const QString& fileName)
{
    SceneObject* added = document_->AddMeshObject(fileName);
    auto* mesh = qobject_cast<FreeFormMesh*>(added);
    if (!mesh)
        return;
    // Held as a QPointer because events processed while the file loads can remove the viewer.
    QPointer<SceneViewer> viewer = scn_;
    MeshImportLimits limits;
    // Repaints only: input must not reach the window while the helper runs.
    limits.whileWaiting = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The wait cursor is restored on both the success and the error path, and a MeshImportError is
    // shown to the user instead of leaving the method.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        mesh->loadFromFile(fileName, limits);
        QApplication::restoreOverrideCursor();
    } catch (const MeshImportError& error) {
        QApplication::restoreOverrideCursor();
        ShowApplicationError(error.message());
    }
    // A failed read leaves the empty object, which undo takes away.
    history_->Record(QStringLiteral("Import ") + mesh->name());
    if (viewer)
        viewer->update();
}

// Copying records no step, since the scene does not change; the tree is still rebuilt.
void Tform3d::CopyObject()
{
    SceneObject* primary = document_->Primary();
    if (!primary)
        return;
    putObjectOnClipboard(document_->CopyObject(primary));
    RebuildSceneTree();
}

void Tform3d::CutObject()
{
    SceneObject* primary = document_->Primary();
    if (!primary)
        return;
    putObjectOnClipboard(document_->CutObject(primary));
    history_->Record(QStringLiteral("Cut"));
    RebuildSceneTree();
    scn_->update();
}

// Only data offered under kObjectMimeType is pasted; without it, nothing changes and no step is
// recorded.
void Tform3d::ReadClipboardObject()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kObjectMimeType))
        return;
    if (!document_->PasteObject(data->data(kObjectMimeType)))
        return; // damaged or foreign data adds nothing
    history_->Record(QStringLiteral("Paste"));
    RebuildSceneTree();
    scn_->update();
}

// Nothing happens without a selection or unless the answer is Yes, so No and Cancel both keep the
// objects. The inspector is rebuilt afterwards, since it may have shown a deleted object.
void Tform3d::DeleteCommand()
{
    if (document_->Selection().isEmpty())
        return;
    if (dialogs().message(MessageKind::Confirmation, QStringLiteral("Delete selected object ? "),
                          MessageButtons::YesNoCancel) != DialogAnswer::Yes)
        return;
    document_->DeleteSelection();
    history_->Record(QStringLiteral("Delete"));
    BuildInspector();
    scn_->update();
}

// Duplicates each selected object through the clipboard, one at a time: make it primary, copy, let
// events run, paste. The names are taken before the loop, so the list does not change while the
// loop resets the primary object.
void Tform3d::DuplicateCommand()
{
    QPointer<Tform3d> self = this;
    const QStringList names = document_->Selection();
    {
        // One step for all the copies.
        const SceneHistory::Hold hold(*history_);
        for (const QString& name : names) {
            document_->SetPrimary(document_->FindObjectByName(name));
            if (!document_->Primary())
                continue; // gone meanwhile: nothing to copy, and no stale clipboard to paste
            CopyObject();
            QCoreApplication::processEvents();
            // Processing events can close this window, so the guard is checked before any member
            // is touched again.
            if (!self)
                return;
            ReadClipboardObject();
        }
    }
    // The copies are left unselected. The Duplicate step is recorded after the hold ends, so the
    // whole loop appears as one step.
    document_->ClearSelection();
    history_->Record(QStringLiteral("Duplicate"));
    scn_->update();
}

// Each processEvents is followed by a check that the window still exists, because events run while
// it processes can close it.
void Tform3d::RefreshScene()
{
    // Re-creating the drawing surface: shrink the viewer and let it fill its area again.
    QPointer<Tform3d> self = this;
    scn_->update();
    QCoreApplication::processEvents();
    if (!self)
        return;
    // Example: a 700-pixel viewer is pinned at 690 and then released between 64 and the maximum,
    // so the layout widens it again; qMax keeps the width at least 1.
    scn_->setFixedWidth(qMax(1, scn_->width() - 10));
    QCoreApplication::processEvents();
    if (!self)
        return;
    scn_->setMinimumWidth(64);
    scn_->setMaximumWidth(QWIDGETSIZE_MAX);
    QCoreApplication::processEvents();
    if (!self)
        return;
    materialPage_->preview()->update();
    QCoreApplication::processEvents();
}

// Chooses by tab caption, so these strings must match the captions given in the constructor; the
// Create page refreshes nothing.
void Tform3d::pageChanged(int index)
{
    const QString caption = sidePages_->tabText(index);
    if (caption == QLatin1String("Edit"))
        BuildInspector();
    else if (caption == QLatin1String("Material"))
        FillMaterialList();
    else if (caption == QLatin1String("Scene Tree"))
        RebuildSceneTree();
}

// A selection made in the tree is noted in the history, and the transform panel and view follow
// it.
void Tform3d::afterSelectionChange()
{
    history_->NoteSelection();
    RefreshTransformPanel();
    scn_->update();
}

// Exposes the history's stack; it lives as long as the history, which is a child of this window.
QUndoStack* Tform3d::UndoStack() const
{
    return &history_->Stack();
}

void Tform3d::watchShapeEditor(TfrmExtrusion* editor)
{
    // What the shape editor made or changed becomes one step when it closes.
    editor->installEventFilter(this);
}

// Once the shared shape editor is watched, every hide of it records one Edit Structure step; all
// events still pass on to the base filter.
bool Tform3d::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == TfrmExtrusion::Shared())
        history_->Record(QStringLiteral("Edit Structure"));
    return ProjectWindow::eventFilter(watched, event);
}

// A replaced scene starts a fresh history, so undo cannot step back into the scene that was
// dropped.
void Tform3d::SceneReplaced()
{
    history_->Reset();
}

// Runs after an undo or redo. It refills the material list and keeps the chosen entry if its name
// still exists, then rebuilds the inspector, tree and transform panel from the restored document.
void Tform3d::showRestoredStep()
{
    // The Material page keeps its chosen entry where it still exists.
    const QString chosen = materialPage_->materialList()->currentText();
    FillMaterialList();
    const int index = materialPage_->materialList()->findText(chosen);
    if (index >= 0)
        materialPage_->materialList()->setCurrentIndex(index);
    BuildInspector();
    RebuildSceneTree();
    RefreshTransformPanel();
    scn_->update();
}
