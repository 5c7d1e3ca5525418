/*
 * Builds the Material page of the side panel: a list of the library's materials, a preview with
 * Spin, Assign and UnLink, and collapsible panels for the chosen material's basic, front face,
 * back face, texture and texture-coordinate settings. FillMaterialList refills the list, and
 * FillSettings copies the chosen material into the controls while filling_ is set. Every setting
 * handler passes its change to edit, which writes it into the chosen LibMaterial, notifies the
 * library and emits edited with an undo step name and a key. Drop-down entries map to enum values
 * through the Choice tables: showChoice reads them one way and choiceAt the other. The New,
 * Delete, Assign and UnLink commands go through the scene layer's material functions and report
 * through the dialog service.
 */
#include "editor3d/material_page.h"

#include "editor3d/collapsible_panel.h"
#include "editor3d/material_preview.h"
#include "editor3d/texture_picture.h"
#include "platform/imaging/picture_reader.h"
#include "platform/scene3d/material_editing.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/name_dialog.h"
#include "platform/widgets/named.h"
#include "platform/widgets/spin_edit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace orlanda::scene3d;

namespace {

// One drop-down entry: the caption shown and the enum value it stands for. An entry's position in
// its table is its index in the list.
template <typename E> struct Choice {
    const char* caption;
    E value;
};

// The lists in their entry order, with the value each entry stands for.
constexpr Choice<BlendingMode> kBlending[] = {{"Opaque", BlendingMode::Opaque},
                                              {"Addaptive", BlendingMode::Additive},
                                              {"Transparency", BlendingMode::Transparency}};
constexpr Choice<PolygonMode> kPolygonModes[] = {
    {"Fill", PolygonMode::Fill}, {"Lines", PolygonMode::Lines}, {"Points", PolygonMode::Points}};
constexpr Choice<TextureMapping> kMappings[] = {{"User", TextureMapping::User},
                                                {"Sphere", TextureMapping::Sphere},
                                                {"Object Linear", TextureMapping::ObjectLinear},
                                                {"Eye Linear", TextureMapping::EyeLinear}};
constexpr Choice<TextureMagFilter> kMagFilters[] = {{"Linear", TextureMagFilter::Linear},
                                                    {"Nearest", TextureMagFilter::Nearest}};
// Six entries, so list indexes 0..5 map to minification filters; choiceAt refuses any other index.
constexpr Choice<TextureMinFilter> kMinFilters[] = {
    {"Linear", TextureMinFilter::Linear},
    {"LinearMipmapLinear", TextureMinFilter::LinearMipmapLinear},
    {"LinearMipmapNearest", TextureMinFilter::LinearMipmapNearest},
    {"Nearest", TextureMinFilter::Nearest},
    {"NearestMipmapLinear", TextureMinFilter::NearestMipmapLinear},
    {"NearestMipmapNearest", TextureMinFilter::NearestMipmapNearest}};
constexpr Choice<TextureMode> kTextureModes[] = {{"Blend", TextureMode::Blend},
                                                 {"Decal", TextureMode::Decal},
                                                 {"Modulate", TextureMode::Modulate},
                                                 {"Replace", TextureMode::Replace}};
constexpr Choice<TextureWrap> kWraps[] = {{"Both", TextureWrap::Both},
                                          {"Horizontal", TextureWrap::Horizontal},
                                          {"Vertical", TextureWrap::Vertical},
                                          {"None", TextureWrap::None}};

// The page is as narrow as the side panel: lists and spins give up their wide hints.
void fitNarrow(QWidget* control)
{
    // With the Ignored horizontal policy, the layout may give the control any width down to 44
    // pixels, whatever its size hint asks for. The vertical policy is kept as it was.
    control->setMinimumWidth(44);
    control->setSizePolicy(QSizePolicy::Ignored, control->sizePolicy().verticalPolicy());
}

// A list as narrow as the panel whose drop-down is still as wide as its widest entry.
class ChoiceList : public QComboBox {
public:
    using QComboBox::QComboBox;

    // needed is the widest entry plus both frames plus the scroll bar, when that is visible. For
    // example, entries 180 px wide with a 1 px frame and no scroll bar give 182.
    void showPopup() override
    {
        QAbstractItemView* entries = view();
        const int needed = entries->sizeHintForColumn(0) + 2 * entries->frameWidth() +
                           (entries->verticalScrollBar()->isVisible()
                                ? entries->verticalScrollBar()->sizeHint().width()
                                : 0);
        entries->setMinimumWidth(needed);
        QComboBox::showPopup();
        // A style may still open it at the box's width: it is widened. The box placed it on
        // the screen before the entries' width grew it, so it is put back on the screen last.
        QWidget* popup = entries->window();
        // When the view lives in the box's own window, there is no separate popup window to
        // resize, so the base class's placement stands.
        if (popup == this->window())
            return;
        QRect area = popup->geometry();
        // wider is how far the viewport falls short of the entries. With needed 182, a 1 px frame
        // and a 120 px viewport, the popup grows by 60.
        const int wider = needed - 2 * entries->frameWidth() - entries->viewport()->width();
        if (wider > 0)
            area.setWidth(area.width() + wider);
        // The right edge is pulled in first and the left edge second, so a popup wider than the
        // screen ends up starting at the screen's left edge.
        if (const QScreen* screen = popup->screen()) {
            const QRect available = screen->availableGeometry();
            if (area.right() > available.right())
                area.moveRight(available.right());
            if (area.left() < available.left())
                area.moveLeft(available.left());
        }
        if (area != popup->geometry())
            popup->setGeometry(area);
    }
};

template <typename E, size_t N>
QComboBox* choiceList(QWidget* parent, const QString& name, const QString& caption,
                      const Choice<E> (&table)[N])
{
    // Entries are added in table order, so list index i stands for table[i].value.
    auto* list = new ChoiceList(parent);
    list->setObjectName(name);
    list->setAccessibleName(caption);
    for (const Choice<E>& choice : table)
        list->addItem(QLatin1String(choice.caption));
    fitNarrow(list);
    return list;
}

template <typename E, size_t N>
void showChoice(QComboBox* list, const Choice<E> (&table)[N], E value)
{
    // Selects the entry whose value matches. A value that is not in the table leaves the current
    // entry as it was.
    for (size_t i = 0; i < N; ++i) {
        if (table[i].value == value)
            list->setCurrentIndex(int(i));
    }
}

// The value is written only for an index inside the table. The index -1 of an emptied list leaves
// the material's field untouched and returns false, which the callers do not check.
template <typename E, size_t N> bool choiceAt(const Choice<E> (&table)[N], int index, E& value)
{
    if (index < 0 || index >= int(N))
        return false;
    value = table[index].value;
    return true;
}

SpinEdit* spin(QWidget* parent, const QString& name, const QString& caption, double minimum,
               double maximum, double step, int decimals)
{
    auto* box = new SpinEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setTypingAllowed(false);
    fitNarrow(box);
    return box;
}

// Enter widens the range to twice the value either way, so that offsets and scales can
// pass the starting range; the range never shrinks, so a value of 0 does not lock the box.
void widenOnEnter(SpinEdit* box)
{
    QObject::connect(box, &SpinEdit::enterPressed, box, [box] {
        // The range grows to twice the value and never shrinks. A value of 15 in -20..20 gives a
        // reach of 30 and a range of -30..30; a later value of 5 (reach 10) leaves it at -30..30.
        const double reach = 2 * std::abs(box->value());
        box->setRange(std::min(box->minimum(), -reach), std::max(box->maximum(), reach));
    });
}

// The fourth component is dropped here; the face's Alpha spin shows transparency instead.
QColor colorOf(const QVector4D& v)
{
    return QColor::fromRgbF(std::clamp(v.x(), 0.0f, 1.0f), std::clamp(v.y(), 0.0f, 1.0f),
                            std::clamp(v.z(), 0.0f, 1.0f));
}

// Alpha is always 1, whatever the picked colour carried.
QVector4D opaque(const QColor& c)
{
    return {float(c.redF()), float(c.greenF()), float(c.blueF()), 1.0f};
}

QToolButton* commandButton(QWidget* parent, const QString& name, const QString& caption,
                           const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAccessibleName(caption);
    return button;
}

} // namespace

MaterialPage::MaterialPage(SceneDocument& document, QWidget* parent)
    : QWidget(parent), document_(document)
{
    setObjectName(QStringLiteral("MaterialPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The panels sit in a scroll area with no horizontal scroll bar, so the page scrolls
    // vertically only and every control must fit the panel's width, hence fitNarrow.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buildListPanel());
    layout->addWidget(buildPreviewPanel());
    layout->addWidget(buildBasicPanel());
    layout->addWidget(buildFacePanel(0));
    layout->addWidget(buildFacePanel(1));
    layout->addWidget(buildTexturePanel());
    layout->addWidget(buildCoordinatesPanel());
    layout->addStretch();
    scroll->setWidget(content);
    // A library replaced from outside (a project file opened into this window) is listed at
    // once; the page's own commands refill the list themselves.
    connect(&document_.library(), &MaterialLibrary::changed, this, [this] {
        // The list is refilled only when its names differ from the library's. A change made
        // through edit also notifies the library, and since the names stay the same, the current
        // entry is not lost.
        QStringList shown;
        for (int i = 0; i < list_->count(); ++i)
            shown.append(list_->itemText(i));
        if (shown != MaterialListNames(document_.library()))
            FillMaterialList();
    });
}

QWidget* MaterialPage::buildListPanel()
{
    auto* panel = Named(new CollapsiblePanel(QStringLiteral("List of materials"), this),
                        "MaterialListPanel");
    list_ = Named(new QComboBox(panel), "ComboBox1");
    list_->setAccessibleName(QStringLiteral("List of materials"));
    // Getting focus makes the list re-read the chosen material through eventFilter; choosing
    // another entry refreshes the controls through currentIndexChanged.
    list_->installEventFilter(this);
    fitNarrow(list_);
    connect(list_, &QComboBox::currentIndexChanged, this, [this] { FillSettings(); });
    panel->body()->addWidget(list_);
    auto* row = new QHBoxLayout;
    auto* add = Named(new QPushButton(QStringLiteral("New"), panel), "NewMaterialButton");
    auto* remove = Named(new QPushButton(QStringLiteral("Delete"), panel), "DeleteMaterialButton");
    connect(add, &QPushButton::clicked, this, &MaterialPage::NewMaterial);
    connect(remove, &QPushButton::clicked, this, &MaterialPage::DeleteMaterial);
    row->addWidget(add);
    row->addWidget(remove);
    panel->body()->addLayout(row);
    return panel;
}

QWidget* MaterialPage::buildPreviewPanel()
{
    auto* panel = Named(new CollapsiblePanel(QStringLiteral("Material Preview"), this),
                        "MaterialPreviewPanel");
    // The preview reads the library itself; FillSettings tells it which material name to show.
    preview_ = new MaterialPreview(document_.library(), panel);
    preview_->setFixedHeight(150);
    panel->body()->addWidget(preview_);
    auto* row = new QHBoxLayout;
    spin_ = commandButton(panel, QStringLiteral("SpinButton"), QStringLiteral("Spin"),
                          QStringLiteral("Spin"));
    spin_->setCheckable(true);
    // Spin is a toggle: checked starts the preview spinning and unchecked stops it.
    connect(spin_, &QToolButton::toggled, preview_, &MaterialPreview::SetSpinning);
    auto* assign = commandButton(panel, QStringLiteral("AssignButton"), QStringLiteral("Assign"),
                                 QStringLiteral("Assign Material To Selection"));
    connect(assign, &QToolButton::clicked, this, &MaterialPage::AssignMaterial);
    auto* unlink = commandButton(panel, QStringLiteral("UnLinkButton"), QStringLiteral("UnLink"),
                                 QStringLiteral("Unlink Material"));
    connect(unlink, &QToolButton::clicked, this, &MaterialPage::UnlinkMaterial);
    row->addWidget(spin_);
    row->addWidget(assign);
    row->addWidget(unlink);
    row->addStretch();
    panel->body()->addLayout(row);
    return panel;
}

QWidget* MaterialPage::buildBasicPanel()
{
    auto* panel = Named(new CollapsiblePanel(QStringLiteral("Basic"), this), "BasicPanel");
    auto* form = new QFormLayout;
    blending_ = choiceList(panel, QStringLiteral("BlendingMode"), QStringLiteral("Blending Mode"),
                           kBlending);
    connect(blending_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // choiceAt writes the blending mode only for an index inside kBlending.
        edit([&](LibMaterial& m) { choiceAt(kBlending, index, m.material.blendingMode); });
    });
    form->addRow(QStringLiteral("Blending Mode : "), blending_);
    panel->body()->addLayout(form);
    noLighting_ = Named(new QCheckBox(QStringLiteral("No Lighting"), panel), "NoLighting");
    ignoreFog_ = Named(new QCheckBox(QStringLiteral("Ignore Fog"), panel), "IgnoreFog");
    connect(noLighting_, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](LibMaterial& m) { m.material.noLighting = on; }); });
    connect(ignoreFog_, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](LibMaterial& m) { m.material.ignoreFog = on; }); });
    panel->body()->addWidget(noLighting_);
    panel->body()->addWidget(ignoreFog_);
    return panel;
}

QWidget* MaterialPage::buildFacePanel(int side)
{
    // Side 0 builds the front-face panel; any other side builds the back one.
    const bool front = side == 0;
    auto* panel = new CollapsiblePanel(
        front ? QStringLiteral("Front Properties") : QStringLiteral("Back Properties"), this);
    const QString prefix = front ? QStringLiteral("Front") : QStringLiteral("Back");
    panel->setObjectName(prefix + QStringLiteral("Properties"));
    // faceOf captures side by value and is copied into every handler of this panel, so each
    // handler edits the face it was built for.
    auto faceOf = [side](LibMaterial& m) -> FaceProperties& {
        return side == 0 ? m.material.front : m.material.back;
    };
    FaceControls& c = faces_[size_t(side)];
    auto* form = new QFormLayout;
    struct ColourRow {
        const char* caption;
        const char* name;
        // The two member pointers let one loop build the four colour rows: one names the
        // FaceControls slot, the other the FaceProperties colour that its swatch edits.
        ColorSwatch* FaceControls::*control;
        QVector4D FaceProperties::*colour;
    };
    const ColourRow rows[4] = {
        {"Ambient: ", "Ambient", &FaceControls::ambient, &FaceProperties::ambient},
        {"Diffuse: ", "Diffuse", &FaceControls::diffuse, &FaceProperties::diffuse},
        {"Specular: ", "Specular", &FaceControls::specular, &FaceProperties::specular},
        {"Emission: ", "Emission", &FaceControls::emission, &FaceProperties::emission},
    };
    for (const ColourRow& row : rows) {
        auto* swatch = new ColorSwatch(panel);
        swatch->setObjectName(prefix + QLatin1String(row.name));
        swatch->setAccessibleName(prefix + QLatin1Char(' ') + QLatin1String(row.name));
        swatch->setToolTip(swatch->accessibleName());
        // Stores the swatch in the matching FaceControls slot, where fillFace finds it.
        c.*row.control = swatch;
        const auto colour = row.colour;
        // Picking sets red, green and blue and makes the colour opaque.
        connect(swatch, &ColorSwatch::colorPicked, this, [this, faceOf, colour](const QColor& q) {
            edit([&](LibMaterial& m) { faceOf(m).*colour = opaque(q); });
        });
        form->addRow(QLatin1String(row.caption), swatch);
    }
    c.polygonMode = choiceList(panel, prefix + QStringLiteral("PolygonMode"),
                               prefix + QStringLiteral(" Polygon Mode"), kPolygonModes);
    connect(c.polygonMode, &QComboBox::currentIndexChanged, this, [this, faceOf](int index) {
        edit([&](LibMaterial& m) { choiceAt(kPolygonModes, index, faceOf(m).polygonMode); });
    });
    form->addRow(QStringLiteral("Polygon Mode : "), c.polygonMode);
    c.shininess = spin(panel, prefix + QStringLiteral("Shininess"),
                       prefix + QStringLiteral(" Shininess"), 0, kMaxShininess, 1, 0);
    connect(c.shininess, &SpinEdit::valueChanged, this, [this, faceOf](double value) {
        // The spin shows whole numbers from 0 to kMaxShininess; its value is rounded to the
        // nearest integer before setShininess.
        edit([&](LibMaterial& m) { faceOf(m).setShininess(int(std::nearbyint(value))); });
    });
    form->addRow(QStringLiteral("Shininess : "), c.shininess);
    c.alpha = spin(panel, prefix + QStringLiteral("Alpha"), prefix + QStringLiteral(" Alpha"), 0,
                   1, 0.05, 2);
    connect(c.alpha, &SpinEdit::valueChanged, this, [this, faceOf](double value) {
        // Alpha is stored as the fourth component of the diffuse colour and clamped to 0..1, the
        // same range the spin keeps.
        edit([&](LibMaterial& m) { faceOf(m).diffuse.setW(float(std::clamp(value, 0.0, 1.0))); });
    });
    form->addRow(QStringLiteral("Alpha : "), c.alpha);
    panel->body()->addLayout(form);
    return panel;
}

QWidget* MaterialPage::buildTexturePanel()
{
    auto* panel = Named(new CollapsiblePanel(QStringLiteral("Texture"), this), "TexturePanel");
    auto* form = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    textureFile_ = Named(new QLineEdit(panel), "TextureFileName");
    textureFile_->setAccessibleName(QStringLiteral("Texture Filename"));
    // Enter in the file box loads the named file at once, through the same LoadTexture that
    // browsing uses.
    connect(textureFile_, &QLineEdit::returnPressed, this, &MaterialPage::LoadTexture);
    auto* browse = commandButton(panel, QStringLiteral("TextureBrowseButton"),
                                 QStringLiteral("..."),
                                 QStringLiteral("Load a texture picture"));
    browse->setAccessibleName(browse->toolTip());
    connect(browse, &QToolButton::clicked, this, &MaterialPage::browseTexture);
    fileRow->addWidget(textureFile_, 1);
    fileRow->addWidget(browse);
    form->addRow(QStringLiteral("Texture Filename : "), fileRow);
    textureEnabled_ = Named(new QCheckBox(QStringLiteral("Texture Enabled"), panel),
                            "TextureEnabled");
    // Unlike the other handlers, this one checks filling_ and the chosen material itself. The
    // preview repaint and the texturesChanged call after edit would otherwise run while the
    // controls are being filled, or with no material.
    connect(textureEnabled_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_ || !ChosenMaterial())
            return;
        edit([&](LibMaterial& m) { m.material.texture.disabled = !on; });
        preview_->update();
        // texturesChanged is an optional callback; when it is unset, only the preview is
        // repainted.
        if (texturesChanged)
            texturesChanged();
    });
    form->addRow(textureEnabled_);
    brightness_ = spin(panel, QStringLiteral("TextureBrightness"), QStringLiteral("Brightness"), 0,
                       2, 0.05, 2);
    connect(brightness_, &SpinEdit::valueChanged, this, [this](double value) {
        edit([&](LibMaterial& m) { m.material.texture.imageBrightness = float(value); });
    });
    form->addRow(QStringLiteral("Brightness : "), brightness_);
    // Gamma runs from 0 to 20 in steps of 0.2, with one decimal.
    gamma_ = spin(panel, QStringLiteral("TextureGamma"), QStringLiteral("Gama"), 0, 20, 0.2, 1);
    connect(gamma_, &SpinEdit::valueChanged, this, [this](double value) {
        edit([&](LibMaterial& m) { m.material.texture.imageGamma = float(value); });
    });
    form->addRow(QStringLiteral("Gama : "), gamma_);
    mapping_ = choiceList(panel, QStringLiteral("MappingMode"), QStringLiteral("Mapping Mode"),
                          kMappings);
    connect(mapping_, &QComboBox::currentIndexChanged, this, [this](int index) {
        edit([&](LibMaterial& m) { choiceAt(kMappings, index, m.material.texture.mappingMode); });
    });
    form->addRow(QStringLiteral("Mapping Mode: "), mapping_);
    magFilter_ = choiceList(panel, QStringLiteral("MagFilter"), QStringLiteral("Mag. Filter"),
                            kMagFilters);
    connect(magFilter_, &QComboBox::currentIndexChanged, this, [this](int index) {
        edit([&](LibMaterial& m) { choiceAt(kMagFilters, index, m.material.texture.magFilter); });
    });
    form->addRow(QStringLiteral("Mag. Filter: "), magFilter_);
    minFilter_ = choiceList(panel, QStringLiteral("MinFilter"), QStringLiteral("Min. Filter"),
                            kMinFilters);
    connect(minFilter_, &QComboBox::currentIndexChanged, this, [this](int index) {
        edit([&](LibMaterial& m) { choiceAt(kMinFilters, index, m.material.texture.minFilter); });
    });
    form->addRow(QStringLiteral("Min. Filter: "), minFilter_);
    textureMode_ = choiceList(panel, QStringLiteral("TextureMode"), QStringLiteral("Texture Mode"),
                              kTextureModes);
    connect(textureMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        edit([&](LibMaterial& m) {
            choiceAt(kTextureModes, index, m.material.texture.textureMode);
        });
    });
    form->addRow(QStringLiteral("Texture Mode:"), textureMode_);
    panel->body()->addLayout(form);
    return panel;
}

QWidget* MaterialPage::buildCoordinatesPanel()
{
    auto* panel = Named(new CollapsiblePanel(QStringLiteral("Texture Coordinates"), this),
                        "TextureCoordinatesPanel");
    auto* form = new QFormLayout;
    wrap_ = choiceList(panel, QStringLiteral("TextureWrap"), QStringLiteral("Texture Wrap"), kWraps);
    connect(wrap_, &QComboBox::currentIndexChanged, this, [this](int index) {
        edit([&](LibMaterial& m) { choiceAt(kWraps, index, m.material.texture.textureWrap); });
    });
    form->addRow(QStringLiteral("Texture Wrap"), wrap_);
    const char* axes[3] = {"X", "Y", "Z"};
    auto* offsets = new QHBoxLayout;
    auto* scales = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // Offsets start at -20..20 in steps of 0.08, and scales at 0..100 in whole steps;
        // widenOnEnter lets both go further.
        offset_[size_t(i)] = spin(panel, QStringLiteral("TextureOffset%1").arg(axes[i]),
                                  QStringLiteral("Texture Offset %1").arg(axes[i]), -20, 20, 0.08, 2);
        scale_[size_t(i)] = spin(panel, QStringLiteral("TextureScale%1").arg(axes[i]),
                                 QStringLiteral("Texture Scale %1").arg(axes[i]), 0, 100, 1, 0);
        widenOnEnter(offset_[size_t(i)]);
        widenOnEnter(scale_[size_t(i)]);
        // i is captured by value, so each spin writes its own axis of the offset or scale.
        connect(offset_[size_t(i)], &SpinEdit::valueChanged, this, [this, i](double value) {
            edit([&](LibMaterial& m) { m.textureOffset[i] = float(value); });
        });
        connect(scale_[size_t(i)], &SpinEdit::valueChanged, this, [this, i](double value) {
            edit([&](LibMaterial& m) { m.textureScale[i] = float(value); });
        });
        offsets->addWidget(offset_[size_t(i)]);
        scales->addWidget(scale_[size_t(i)]);
    }
    form->addRow(QStringLiteral("Texture Offset"), offsets);
    form->addRow(QStringLiteral("Texture Scale"), scales);
    panel->body()->addLayout(form);
    return panel;
}

void MaterialPage::FillMaterialList()
{
    // The names come from the scene layer's function of the same name, which is why the call is
    // qualified.
    const QStringList names = orlanda::scene3d::FillMaterialList(document_);
    {
        // Signals are blocked while the list is cleared and refilled, so FillSettings runs once
        // afterwards and not once per step.
        const QSignalBlocker quiet(list_);
        list_->clear();
        list_->addItems(names);
        // The first entry is chosen, or none when the library has no materials.
        list_->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    FillSettings();
}

LibMaterial* MaterialPage::ChosenMaterial() const
{
    // An empty list (index -1) gives no material; otherwise the material is found by the entry's
    // text.
    if (list_->currentIndex() < 0)
        return nullptr;
    return document_.library().materialByName(list_->currentText());
}

void MaterialPage::fillFace(int side, const FaceProperties& face)
{
    const FaceControls& c = faces_[size_t(side)];
    c.ambient->setColor(colorOf(face.ambient));
    c.diffuse->setColor(colorOf(face.diffuse));
    c.specular->setColor(colorOf(face.specular));
    c.emission->setColor(colorOf(face.emission));
    showChoice(c.polygonMode, kPolygonModes, face.polygonMode);
    c.shininess->setValue(face.shininess);
    // Each setter here fires its control's signal, and edit ignores those signals because the
    // caller has set filling_.
    c.alpha->setValue(face.alpha());
}

void MaterialPage::FillSettings()
{
    // The preview is told first, with an empty name when no entry is chosen, so it follows the
    // list even when no material is found.
    preview_->ShowMaterial(list_->currentIndex() < 0 ? QString() : list_->currentText());
    const LibMaterial* chosen = ChosenMaterial();
    if (!chosen)
        return;
    // Setting the controls must not write back into the material.
    filling_ = true;
    const Material& m = chosen->material;
    showChoice(blending_, kBlending, m.blendingMode);
    noLighting_->setChecked(m.noLighting);
    ignoreFog_->setChecked(m.ignoreFog);
    fillFace(0, m.front);
    fillFace(1, m.back);
    textureEnabled_->setChecked(!m.texture.disabled);
    brightness_->setValue(m.texture.imageBrightness);
    gamma_->setValue(m.texture.imageGamma);
    showChoice(mapping_, kMappings, m.texture.mappingMode);
    showChoice(magFilter_, kMagFilters, m.texture.magFilter);
    showChoice(minFilter_, kMinFilters, m.texture.minFilter);
    showChoice(textureMode_, kTextureModes, m.texture.textureMode);
    showChoice(wrap_, kWraps, m.texture.textureWrap);
    for (int i = 0; i < 3; ++i) {
        offset_[size_t(i)]->setValue(chosen->textureOffset[i]);
        scale_[size_t(i)]->setValue(chosen->textureScale[i]);
    }
    // Cleared only at the end, after the last control is set, so that no setter above writes back.
    filling_ = false;
}

void MaterialPage::edit(const std::function<void(LibMaterial&)>& change)
{
    // Each change first checks for filling and for a chosen material, then applies the change and
    // notifies the library. That notice reaches the preview and the constructor's changed handler,
    // which finds the same names and keeps the list.
    if (filling_)
        return;
    LibMaterial* chosen = ChosenMaterial();
    if (!chosen)
        return;
    change(*chosen);
    document_.library().notifyChange();
    const QObject* control = sender();
    // The key joins the material's name with the sending control's address in hex, for example
    // "material/Steel/<hex>", so each control on each material gets its own key.
    emit edited(QStringLiteral("Edit Material"),
                QStringLiteral("material/%1/%2")
                    .arg(chosen->name, QString::number(quintptr(control), 16)));
}

bool MaterialPage::eventFilter(QObject* watched, QEvent* event)
{
    // Focusing the list re-reads the chosen material, so changes made to it elsewhere show. The
    // event is then passed on unchanged.
    if (watched == list_ && event->type() == QEvent::FocusIn)
        FillSettings();
    return QWidget::eventFilter(watched, event);
}

void MaterialPage::browseTexture()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Texture");
    request.filter = PictureOpenFilter();
    const std::optional<FileDialogResult> chosen = dialogs().openFile(request);
    // Cancelling, or an empty file name, leaves the box and the texture as they were.
    if (!chosen || chosen->fileName.isEmpty())
        return;
    textureFile_->setText(chosen->fileName);
    LoadTexture();
}

void MaterialPage::LoadTexture()
{
    LibMaterial* chosen = ChosenMaterial();
    if (!chosen)
        return;
    const QString fileName = textureFile_->text();
    // If ReadTexturePicture throws, the lines after it are skipped: the texture is kept, the
    // library is not notified and no undo step is emitted.
    Guarded([&] {
        QImage picture = ReadTexturePicture(fileName);
        chosen->material.texture.image = std::move(picture);
        document_.library().notifyChange();
        emit edited(QStringLiteral("Load Texture"), QString());
    });
}

void MaterialPage::NewMaterial()
{
    // An invalid name shows the error, then the dialog again with an empty name. Only Cancel or a
    // successful add leaves the loop.
    for (;;) {
        TfrmDialogName dialog(this);
        dialog.setLabelText(QStringLiteral("Material Name"));
        dialog.setText(QString());
        if (dialogs().runDialog(dialog) != QDialog::Accepted)
            return;
        QString name;
        try {
            // AddListMaterial returns the name actually stored, and that is the name searched for
            // in the refilled list.
            name = AddListMaterial(document_, dialog.text());
        } catch (const MaterialCommandError& error) {
            dialogs().inform(error.message());
            continue;
        }
        FillMaterialList();
        {
            // Signals are blocked while the new entry is selected, so FillSettings runs only once,
            // after the list gets focus.
            const QSignalBlocker quiet(list_);
            list_->setCurrentIndex(list_->findText(name));
        }
        list_->setFocus();
        FillSettings();
        emit edited(QStringLiteral("New Material"), QString());
        return;
    }
}

void MaterialPage::DeleteMaterial()
{
    if (!ChosenMaterial())
        return;
    if (!dialogs().confirm(QStringLiteral("Do you really would like to delete current material ?")))
        return;
    // Deletes by list position, which follows the order FillMaterialList laid the names out in.
    DeleteListMaterial(document_, list_->currentIndex());
    FillMaterialList();
    emit objectsChanged();
    emit edited(QStringLiteral("Delete Material"), QString());
}

void MaterialPage::AssignMaterial()
{
    try {
        // The current index, -1 included, goes to the scene layer as it is. An error is shown to
        // the user and no signal or undo step follows.
        orlanda::scene3d::AssignMaterial(document_, list_->currentIndex());
    } catch (const MaterialCommandError& error) {
        dialogs().inform(error.message());
        return;
    }
    emit objectsChanged();
    emit edited(QStringLiteral("Assign Material"), QString());
}

void MaterialPage::UnlinkMaterial()
{
    if (list_->currentIndex() < 0)
        return;
    // Signals and an undo step follow only when at least one object was unlinked; a count of 0
    // changes nothing.
    if (orlanda::scene3d::UnlinkMaterial(document_, list_->currentText()) > 0) {
        emit objectsChanged();
        emit edited(QStringLiteral("Unlink Material"), QString());
    }
}
