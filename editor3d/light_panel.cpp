/*
 * Shows and edits the light carried by the document's primary object, and lists the scene's lights
 * in a pop-up menu. ShowLightPanel takes the first child of the primary object as the light, fills
 * the name box, the three colour swatches and the Shining box from it, and shows the panel. Each
 * control's handler writes straight into that light and emits edited with an undo step name; with
 * no light selected it does nothing. ShowLightMenu rebuilds the menu on every call, and choosing
 * an entry makes the chosen light's parent the primary object, then emits lightChosen.
 */
#include "editor3d/light_panel.h"

#include "platform/scene3d/light_source.h"
#include "platform/scene3d/scene_document.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/named.h"

#include <QCheckBox>
#include <QCursor>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using namespace orlanda::scene3d;

namespace {

// Clamps red, green and blue to 0..1 for the swatch and drops the fourth component; for example,
// (1.4, 0.5, -0.2, w) shows as (1, 0.5, 0).
QColor colorOf(const QVector4D& v)
{
    return QColor::fromRgbF(std::clamp(v.x(), 0.0f, 1.0f), std::clamp(v.y(), 0.0f, 1.0f),
                            std::clamp(v.z(), 0.0f, 1.0f));
}

// The accessible name and tooltip come from the caption with its outer spaces and colons removed.
// "Specular Color : " trims to "Specular Color :", loses the colon, and trims again to "Specular
// Color".
ColorSwatch* swatch(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = Named(new ColorSwatch(parent), name);
    button->setAccessibleName(caption.trimmed().remove(QLatin1Char(':')).trimmed());
    button->setToolTip(button->accessibleName());
    return button;
}

} // namespace

LightPanel::LightPanel(SceneDocument& document, QWidget* parent)
    : QWidget(parent), document_(document)
{
    setObjectName(QStringLiteral("LightPanel"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(2, 2, 2, 2);
    name_ = Named(new QLineEdit(this), "LightNameEdit");
    name_->setToolTip(QStringLiteral("Enter Light Name"));
    name_->setAccessibleName(QStringLiteral("Light Name"));
    form->addRow(QStringLiteral("Light Name : "), name_);
    specular_ = swatch(this, "LightSpecular", QStringLiteral("Specular Color : "));
    diffuse_ = swatch(this, "LightDiffuse", QStringLiteral("Diffuse Color : "));
    ambient_ = swatch(this, "LightAmbient", QStringLiteral("Ambient Color : "));
    form->addRow(QStringLiteral("Specular Color : "), specular_);
    form->addRow(QStringLiteral("Diffuse Color : "), diffuse_);
    form->addRow(QStringLiteral("Ambient Color : "), ambient_);
    shining_ = Named(new QCheckBox(QStringLiteral("Shining"), this), "LightShining");
    form->addRow(shining_);
    menu_ = Named(new QMenu(this), "LightMenu");

    // light_ is a QPointer, so a light deleted elsewhere reads as null and every handler skips it.
    // The rename is applied on Enter only, not on each keystroke.
    connect(name_, &QLineEdit::returnPressed, this, [this] {
        if (light_) {
            light_->setName(name_->text());
            emit edited(QStringLiteral("Rename Light"));
        }
    });
    // A picked colour is written with a fourth component of 1, which replaces whatever value the
    // light held there.
    auto colour = [](const QColor& c) {
        return QVector4D(float(c.redF()), float(c.greenF()), float(c.blueF()), 1.0f);
    };
    connect(specular_, &ColorSwatch::colorPicked, this, [this, colour](const QColor& c) {
        if (light_) {
            light_->setSpecular(colour(c));
            emit edited(QStringLiteral("Light Specular Color"));
        }
    });
    connect(diffuse_, &ColorSwatch::colorPicked, this, [this, colour](const QColor& c) {
        if (light_) {
            light_->setDiffuse(colour(c));
            emit edited(QStringLiteral("Light Diffuse Color"));
        }
    });
    connect(ambient_, &ColorSwatch::colorPicked, this, [this, colour](const QColor& c) {
        if (light_) {
            light_->setAmbient(colour(c));
            emit edited(QStringLiteral("Light Ambient Color"));
        }
    });
    // clicked, not toggled: filling the box from the light must not write back.
    connect(shining_, &QCheckBox::clicked, this, [this](bool on) {
        if (light_) {
            light_->setShining(on);
            emit edited(QStringLiteral("Light Shining"));
        }
    });
    // The panel stays hidden until ShowLightPanel finds a light to show.
    hide();
}

bool LightPanel::ShowLightPanel()
{
    // The light is cleared before the test, so a primary object without a light leaves no stale
    // light for the handlers to write into.
    light_ = nullptr;
    hide();
    SceneObject* primary = document_.Primary();
    if (!SceneDocument::IsLightCarrier(primary))
        return false;
    // The cast relies on IsLightCarrier having passed for primary: the carrier's first child is
    // taken to be its LightSource.
    light_ = static_cast<LightSource*>(primary->child(0));
    name_->setText(light_->name());
    specular_->setColor(colorOf(light_->specular()));
    diffuse_->setColor(colorOf(light_->diffuse()));
    ambient_->setColor(colorOf(light_->ambient()));
    shining_->setChecked(light_->isShining());
    show();
    return true;
}

void LightPanel::ShowLightMenu()
{
    menu_->clear();
    for (LightSource* light : document_.scene().lights()) {
        const QString name = light->name();
        QAction* item = menu_->addAction(name);
        item->setToolTip(name);
        item->setStatusTip(name);
        // The entry keeps the name, not the light. The choice is looked up again when the entry
        // fires, so a light removed in the meantime is simply not found.
        connect(item, &QAction::triggered, this, [this, name] { chooseLight(name); });
    }
    menu_->popup(QCursor::pos());
}

void LightPanel::chooseLight(const QString& name)
{
    SceneObject* light = document_.FindObjectByName(name);
    // Anything found under that name that is not a light, or that has no parent, is ignored,
    // because the parent (the carrier) is what becomes primary.
    if (!light || light->kind() != ObjectKind::LightSource || !light->parentObject())
        return;
    document_.SetPrimary(light->parentObject());
    emit lightChosen();
}
