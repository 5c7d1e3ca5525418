/*
 * Shows a dialog that picks which sizes of a size set to add and at what depth, then reports
 * progress while the caller renders them. The constructor builds one check box per entry of
 * SizeSetSizes and one depth row per entry of Depths, both in order. Choice maps checked boxes and
 * the combo row back to values through that shared order. OkClick refuses an empty choice, runs
 * OnAccept with a progress callback while the dialog is disabled, and accepts only if OnAccept
 * returns.
 */
#include "export/size_set_dialog.h"

#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Combo rows are added in this order, so a row index maps back to a depth through this array;
// Choice clamps the index to 0..2 to match its three entries.
const ExportDepth Depths[] = {ExportDepth::Colors256, ExportDepth::Bits24, ExportDepth::Bits32};

} // namespace

TfrmSizeSet::TfrmSizeSet(const SizeSetChoice& choice, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSizeSet"));
    setWindowTitle(QStringLiteral("Add size set"));
    auto* layout = new QVBoxLayout(this);

    auto* group = new QGroupBox(QStringLiteral("Sizes"), this);
    auto* grid = new QGridLayout(group);
    const QList<int>& offered = SizeSetSizes();
    for (int i = 0; i < offered.size(); ++i) {
        const int size = offered[i];
        auto* box = new QCheckBox(QStringLiteral("%1x%1").arg(size), group);
        box->setObjectName(QStringLiteral("Size%1Check").arg(size));
        box->setChecked(choice.sizes.contains(size));
        // Fills columns of five rows: index 7 lands at row 2, column 1.
        grid->addWidget(box, i % 5, i / 5);
        // sizes_ keeps the order of SizeSetSizes, which Choice uses to turn a checked box back
        // into its size.
        sizes_ << box;
    }
    layout->addWidget(group);

    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(new QLabel(QStringLiteral("Depth:"), this));
    depth_ = Named(new QComboBox(this), "DepthCombo");
    depth_->setAccessibleName(QStringLiteral("Depth"));
    for (ExportDepth depth : Depths) {
        depth_->addItem(DepthLabelText(PixelKindOf(depth)));
        if (depth == choice.depth)
            depth_->setCurrentIndex(depth_->count() - 1);
    }
    depthRow->addWidget(depth_, 1);
    layout->addLayout(depthRow);

    progress_ = Named(new QProgressBar(this), "SizeSetProgress");
    // An empty bar until OkClick sets the range to the number of chosen sizes.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setAccessibleName(QStringLiteral("Progress"));
    layout->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), "OkButton");
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Guarded([this] { OkClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

SizeSetChoice TfrmSizeSet::Choice() const
{
    SizeSetChoice choice;
    choice.sizes.clear();
    for (int i = 0; i < sizes_.size(); ++i) {
        if (sizes_[i]->isChecked())
            choice.sizes << SizeSetSizes()[i];
    }
    // qBound keeps an index of -1 (no current row) or past the end from reading outside Depths.
    choice.depth = Depths[qBound(0, depth_->currentIndex(), 2)];
    return choice;
}

void TfrmSizeSet::OkClick()
{
    const SizeSetChoice choice = Choice();
    // Nothing checked: the user is told and the dialog stays open.
    if (choice.sizes.isEmpty()) {
        dialogs().inform(QStringLiteral("Please, check at least one size."));
        return;
    }
    if (OnAccept) {
        // Disabling the dialog stops a second OK or a Cancel while OnAccept runs.
        setEnabled(false);
        // With three sizes the range is 0..3 and each callback sets how many are done.
        progress_->setRange(0, int(choice.sizes.size()));
        progress_->setValue(0);
        // Painted at once: the rendering keeps the event loop from running until it is done.
        const auto progress = [this](int done, int) {
            progress_->setValue(done);
            progress_->repaint();
        };
        try {
            OnAccept(choice, progress);
        } catch (...) {
            setEnabled(true);
            progress_->setValue(0);
            throw;
        }
        setEnabled(true);
    }
    accept();
}
