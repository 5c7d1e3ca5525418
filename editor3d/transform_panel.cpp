/*
 * Builds the Transformations and Reset panels and moves values between the nine text fields, the
 * three sliders and the document's selected objects. RefreshTransformPanel fills the fields from
 * the primary object while the document's updatingPanel flag is set. ApplyTransformPanel is
 * reached by Return in a field or by a user slider move. It reads all nine fields, writes them
 * into each selected object, then emits changed and an undo step. The reset buttons ask the
 * document first and update the fields only when it reports a change.
 */
#include "editor3d/transform_panel.h"

#include "editor3d/collapsible_panel.h"
#include "platform/scene3d/decimal_text.h"
#include "platform/scene3d/scene_document.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace orlanda::scene3d;

namespace {

// Indexed row * 3 + axis, matching fields_; e.g. index 4 is row 1 (rotation), axis 1,
// "RotationYEdit".
const char* const kFieldNames[9] = {"PositionXEdit", "PositionYEdit", "PositionZEdit",
                                    "RotationXEdit", "RotationYEdit", "RotationZEdit",
                                    "ScaleXEdit",    "ScaleYEdit",    "ScaleZEdit"};
const char* const kAxisNames[3] = {"X", "Y", "Z"};

// Two fixed decimals, e.g. 2.5 shows as "2.50".
QString numberText(float value)
{
    return QString::number(double(value), 'f', 2);
}

// Anything unreadable is 0.
float fieldValue(const QLineEdit* edit)
{
    // value_or(0.0) turns an empty or unparsable field into 0, so a blanked scale field sets that
    // axis's scale to 0.
    return float(ReadDecimalText(edit->text()).value_or(0.0));
}

} // namespace

TransformPanel::TransformPanel(SceneDocument& document, QWidget* parent)
    : QWidget(parent), document_(document)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    transformations_ = new CollapsiblePanel(QStringLiteral("Transformations"), this);
    auto* grid = new QGridLayout;
    const QString captions[3] = {QStringLiteral("Position: "), QStringLiteral("Rotation:"),
                                 QStringLiteral("Scale:")};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(captions[row], this), row, 0);
        for (int axis = 0; axis < 3; ++axis) {
            auto* edit = new QLineEdit(this);
            // Position fields are 0–2, rotation 3–5 and scale 6–8, the layout that showGroup and
            // ApplyTransformPanel rely on.
            const int index = row * 3 + axis;
            edit->setObjectName(QLatin1String(kFieldNames[index]));
            // trimmed() drops the trailing space of "Position: ", giving e.g. "Position X".
            edit->setAccessibleName(captions[row].trimmed() + QLatin1Char(' ') +
                                    QLatin1String(kAxisNames[axis]));
            edit->setValidator(new QDoubleValidator(edit));
            edit->setText(QStringLiteral("0"));
            edit->setMaximumWidth(64);
            // Only Return applies a typed value; editing the text alone changes no object.
            connect(edit, &QLineEdit::returnPressed, this, &TransformPanel::ApplyTransformPanel);
            fields_[size_t(index)] = edit;
            grid->addWidget(edit, row, axis + 1);
        }
    }
    grid->addWidget(new QLabel(QStringLiteral("Rotation Sliders (X,Y,Z): "), this), 3, 0, 1, 4);
    for (int axis = 0; axis < 3; ++axis) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("RotationSlider%1").arg(kAxisNames[axis]));
        slider->setAccessibleName(QStringLiteral("Rotation %1").arg(kAxisNames[axis]));
        // Whole degrees from -360 to 360; QSlider clamps any value outside the range.
        slider->setRange(-360, 360);
        sliders_[size_t(axis)] = slider;
        // A user move copies the integer into the matching rotation field (3 + axis) and applies
        // the whole panel. While a refresh sets updatingPanel, it does nothing.
        connect(slider, &QSlider::valueChanged, this, [this, axis](int value) {
            if (document_.updatingPanel)
                return;
            fields_[size_t(3 + axis)]->setText(QString::number(value));
            ApplyTransformPanel();
        });
        grid->addWidget(slider, 4 + axis, 0, 1, 4);
    }
    transformations_->body()->addLayout(grid);
    layout->addWidget(transformations_);

    reset_ = new CollapsiblePanel(QStringLiteral("Reset"), this);
    // Pointers to the private reset slots, so one loop builds all three buttons.
    const std::pair<QString, void (TransformPanel::*)()> buttons[3] = {
        {QStringLiteral("Reset Transformations"), &TransformPanel::resetTransformations},
        {QStringLiteral("Reset Scale"), &TransformPanel::resetScale},
        {QStringLiteral("Reset Rotations"), &TransformPanel::resetRotations}};
    for (const auto& [caption, slot] : buttons) {
        auto* button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, slot);
        reset_->body()->addWidget(button);
    }
    auto* camera = new QPushButton(QStringLiteral("Reset Camera Position"), this);
    // The camera reset emits changed but no edited, so it makes no undo step.
    connect(camera, &QPushButton::clicked, this, [this] {
        document_.ResetCameraPosition();
        emit changed();
    });
    reset_->body()->addWidget(camera);
    layout->addWidget(reset_);
}

// Sets the three fields of one group (first 0 position, 3 rotation, 6 scale) to the same text; the
// sliders are left alone.
void TransformPanel::showGroup(int first, const QString& text)
{
    for (int i = first; i < first + 3; ++i)
        fields_[size_t(i)]->setText(text);
}

void TransformPanel::RefreshTransformPanel()
{
    // Slider moves caused by the refresh must not write back into the objects.
    const QScopedValueRollback updating(document_.updatingPanel, true);
    // With no primary object all nine fields read 0, scale included, and the sliders keep their
    // positions.
    SceneObject* object = document_.Primary();
    if (!object) {
        for (QLineEdit* edit : fields_)
            edit->setText(QStringLiteral("0"));
    } else {
        // The angles feed both the fields and the sliders, rounded to whole degrees; e.g. 12.6
        // shows "12.60" and puts the slider at 13.
        const QVector3D angles = object->rotationAngles();
        const QVector3D values[3] = {object->position(), angles, object->scale()};
        for (int row = 0; row < 3; ++row) {
            for (int axis = 0; axis < 3; ++axis)
                fields_[size_t(row * 3 + axis)]->setText(numberText(values[row][axis]));
        }
        for (int axis = 0; axis < 3; ++axis)
            sliders_[size_t(axis)]->setValue(int(std::lround(angles[axis])));
    }
}

void TransformPanel::ApplyTransformPanel()
{
    // Returns at once while updatingPanel is set, so values a refresh or a drag puts in the fields
    // are not written back.
    if (document_.updatingPanel)
        return;
    const QStringList names = document_.Selection();
    auto value = [this](int index) { return fieldValue(fields_[size_t(index)]); };
    // Every selected object gets the same rotation and scale. A name that finds no object stops
    // the loop, so later objects stay unchanged.
    for (const QString& name : names) {
        SceneObject* object = document_.FindObjectByName(name);
        if (!object)
            break;
        // Position is written only for zero or one selected names, so a multi-selection keeps each
        // object's own place instead of stacking them on one point.
        if (names.size() <= 1)
            object->setPosition({value(0), value(1), value(2)});
        // Fields 3, 4 and 5 go to pitch, turn and roll in that order.
        object->setPitchAngle(value(3));
        object->setTurnAngle(value(4));
        object->setRollAngle(value(5));
        object->setScale({value(6), value(7), value(8)});
    }
    emit changed();
    // The merge key joins the sender's address in hex with the selected names, e.g.
    // "transform/1a2b/Box/Cone". Repeated edits from one control on the same objects can then
    // merge into one undo step. Without a sender, as in a direct call, the address part is "0".
    const QObject* control = sender();
    emit edited(QStringLiteral("Transform"),
                QStringLiteral("transform/%1/%2")
                    .arg(QString::number(quintptr(control), 16), names.join(QLatin1Char('/'))));
}

void TransformPanel::resetTransformations()
{
    // Without a change reported by the document there are no field updates, no signals and no undo
    // step.
    if (!document_.ResetTransformations())
        return;
    // Position and rotation show 0 and scale shows 1; unlike resetRotations, this leaves the
    // sliders where they were.
    showGroup(0, QStringLiteral("0"));
    showGroup(6, QStringLiteral("1"));
    showGroup(3, QStringLiteral("0"));
    emit changed();
    emit edited(QStringLiteral("Reset Transformations"), QString());
}

void TransformPanel::resetScale()
{
    if (!document_.ResetScale())
        return;
    showGroup(6, QStringLiteral("1"));
    emit changed();
    emit edited(QStringLiteral("Reset Scale"), QString());
}

void TransformPanel::resetRotations()
{
    if (!document_.ResetRotations())
        return;
    showGroup(3, QStringLiteral("0"));
    {
        // The sliders are zeroed under updatingPanel, so their valueChanged handler does not apply
        // the panel again.
        const QScopedValueRollback updating(document_.updatingPanel, true);
        for (QSlider* slider : sliders_)
            slider->setValue(0);
    }
    emit changed();
    emit edited(QStringLiteral("Reset Rotations"), QString());
}
