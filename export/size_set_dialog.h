#pragma once
// TfrmSizeSet: the small dialog of the export's "Add size set...": the sizes to add as check
// boxes, the depth, and a progress bar that follows the rendering once OK is pressed. The
// export dialog runs it modally through the dialog service.

#include "export/export_size_set.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QProgressBar;

class TfrmSizeSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSizeSet(const SizeSetChoice& choice, QWidget* parent = nullptr);

    SizeSetChoice Choice() const;
    // Runs on OK with the choice and a progress callback; the dialog closes with OK once it
    // returns. When it throws, the dialog stays open and the error goes to the error box.
    std::function<void(const SizeSetChoice&, const SizeSetProgress&)> OnAccept;

private:
    void OkClick();

    QList<QCheckBox*> sizes_;
    QComboBox* depth_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
