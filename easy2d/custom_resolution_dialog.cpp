/*
 * Builds a dialog with two spin edits, Width and Height, each limited to 2 to 100 and starting at
 * 64, laid out in a form with an OK button and a Close button. OK is the default button and
 * accepts the dialog; Close rejects it. After the dialog is accepted, callers read ChosenWidth and
 * ChosenHeight, which round the edits' values to whole pixels.
 */
#include "easy2d/custom_resolution_dialog.h"

#include "platform/widgets/named.h"
#include "platform/widgets/spin_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <cmath>

namespace {

SpinEdit* SizeEdit(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* edit = Named(new SpinEdit(parent), name);
    // An icon image needs two pixels at least each way.
    edit->setRange(2, 100);
    edit->setSingleStep(1);
    edit->setValue(64);
    edit->setAccessibleName(accessibleName);
    return edit;
}

} // namespace

TfrmCustomResolution::TfrmCustomResolution(QWidget* parent)
    : QDialog(parent), width_(SizeEdit(this, "WidthEdit", QStringLiteral("Width"))),
      height_(SizeEdit(this, "HeightEdit", QStringLiteral("Height")))
{
    setObjectName(QStringLiteral("frmCustomResolution"));
    setWindowTitle(QStringLiteral("Custom Resolution"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Width : "), width_);
    form->addRow(QStringLiteral("Height : "), height_);
    auto* buttons = new QHBoxLayout;
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), "OkButton");
    auto* close = Named(new QPushButton(QStringLiteral("Close"), this), "CloseButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    form->addRow(buttons);
}

int TfrmCustomResolution::ChosenWidth() const
{
    // std::lround rounds to the nearest integer, with halves going away from zero: 63.5 becomes
    // 64.
    return int(std::lround(width_->value()));
}

int TfrmCustomResolution::ChosenHeight() const
{
    return int(std::lround(height_->value()));
}
