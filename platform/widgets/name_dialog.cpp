/*
 * Builds the one-line name dialog: a label and a line edit in a row, above right-aligned OK and
 * Cancel buttons that accept and reject it. The text accessors read and write the edit directly.
 */
#include "platform/widgets/name_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDialogName::TfrmDialogName(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDialogName"));
    setWindowTitle(QStringLiteral("Name"));
    resize(317, 104);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    label_ = new QLabel(QStringLiteral("Name of material : "), this);
    label_->setObjectName(QStringLiteral("Label1"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("Edit1"));
    // As the label's buddy, the edit takes focus from a mnemonic that setLabelText may put in the
    // label.
    label_->setBuddy(edit_);
    row->addWidget(label_);
    // A stretch of 1 gives the edit all the width the label leaves.
    row->addWidget(edit_, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    // The default button takes Enter from the edit; Cancel is not auto-default, so focusing it
    // does not move Enter to it.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog is hidden at this point, so this makes the edit the window's focus widget when
    // the dialog is shown.
    edit_->setFocus();
}

void TfrmDialogName::setLabelText(const QString& text)
{
    label_->setText(text);
}

QString TfrmDialogName::text() const
{
    return edit_->text();
}

void TfrmDialogName::setText(const QString& text)
{
    edit_->setText(text);
    // With the filled-in text selected, typing replaces it at once.
    edit_->selectAll();
}
